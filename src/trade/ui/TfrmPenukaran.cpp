/*
 * The window for entering an exchange, with a customer or with a supplier depending on its
 * configuration. Its header holds the return (date, employee, optional source invoice, party, BS
 * warehouse) and the replacement (tick, date, standard warehouse); below are the grid of returned
 * lines, the grid of replacement lines and the totals. All data lives in the TExchangeDocument
 * m_doc. NewExchange and LoadExchange copy it into the widgets, the pickers and line checks call
 * it after each edit, and save() writes the widgets back before m_doc.Save(). ShowPenukaran checks
 * the document may be opened, creates the window through the given factory and runs it on a new or
 * loaded exchange.
 */
#include "trade/ui/TfrmPenukaran.h"

#include "access/HakAkses.h"
#include "access/TUser.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "framework/TDataBarangTransaksi.h"
#include "framework/ui/MenuWindow.h"
#include "framework/ui/TDocumentLineGrid.h"
#include "framework/ui/TKwLookupEdit.h"
#include "framework/ui/TfrmCariBarang.h"
#include "framework/ui/TfrmCariBarangTransaksi.h"
#include "master/MasterRecords.h"
#include "master/ui/TfrmDataGudang.h"
#include "master/ui/TfrmDataKaryawan.h"
#include "master/ui/TfrmDataPelanggan.h"
#include "master/ui/TfrmDataSupplier.h"
#include "outgoing/OutgoingLines.h"
#include "outgoing/TDataKeluar.h"
#include "outgoing/ui/OutgoingFields.h"
#include "outgoing/ui/TfrmDataKeluar.h"
#include "purchasing/TDataTerima.h"
#include "purchasing/ui/TfrmDataTerima.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"
#include "util/ui/KwComponents.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace OutgoingFields;

namespace {

QLineEdit* TotalField(QWidget* parent, const QString& name)
{
    // A read-only field aligned right for the three totals.
    QLineEdit* e = ReadOnly(parent, name);
    e->setAlignment(Qt::AlignRight);
    return e;
}

} // namespace

TfrmPenukaran::TfrmPenukaran(const TExchangeConfig& config, QWidget* parent)
    : TfrmTransaksi(parent), m_doc(config)
{
    QVBoxLayout* layout =
        SetUpDocumentWindow(QString(), config.def.caption, config.def.menuAction, QSize(1000, 700));
    // The document is set to a new exchange before the grids below are bound to its Returned() and
    // Replacement() datasets.
    m_doc.New();

    lblNomor = new QLabel(pnlTrans);
    lblNomor->setObjectName("lblNomor");
    lblNomor->setVisible(false);
    QFont bold = lblNomor->font();
    bold.setBold(true);
    lblNomor->setFont(bold);
    layout->addWidget(lblNomor);
    layout->addWidget(buildHeader());

    auto* grpBS = new QGroupBox("Barang BS yang Dikembalikan", pnlTrans);
    auto* bsLayout = new QVBoxLayout(grpBS);
    dbgBS = new TDocumentLineGrid(m_doc.Returned(), lineColumns("Nama Barang BS yg Dikembalikan"), grpBS);
    dbgBS->setObjectName("dbgBS");
    // The grid calls pickItem with the keyword typed in the code cell; the lambda hands it to the
    // matching picker.
    dbgBS->pickItem = [this](const QString& k) { pickReturned(k); };
    bsLayout->addWidget(dbgBS);
    layout->addWidget(grpBS, 1);

    grpPenukaran = new QGroupBox("Barang Standard Penukar", pnlTrans);
    grpPenukaran->setObjectName("grpPenukaran");
    auto* stdLayout = new QVBoxLayout(grpPenukaran);
    dbgStandard =
        new TDocumentLineGrid(m_doc.Replacement(), lineColumns("Nama Barang Standard Penukar"), grpPenukaran);
    dbgStandard->setObjectName("dbgStandard");
    dbgStandard->pickItem = [this](const QString& k) { pickReplacement(k); };
    stdLayout->addWidget(dbgStandard);
    layout->addWidget(grpPenukaran, 1);

    auto* summary = new QWidget(pnlTrans);
    auto* sumLayout = new QHBoxLayout(summary);
    sumLayout->setContentsMargins(0, 0, 0, 0);
    auto* notes = new QFormLayout;
    edtCatatan = new QLineEdit(summary);
    edtCatatan->setObjectName("edtCatatan");
    notes->addRow("Catatan", edtCatatan);
    auto* hint = new QLabel("* CTRL + ENTER untuk pindah ke baris bawahnya ", summary);
    notes->addRow(hint);
    sumLayout->addLayout(notes, 2);
    auto* totals = new QFormLayout;
    edtTotalBS = TotalField(summary, "edtTotalBS");
    edtTotalStandard = TotalField(summary, "edtTotalStandard");
    edtSelisih = TotalField(summary, "edtSelisih");
    totals->addRow("Total BS", edtTotalBS);
    totals->addRow("Total Standard", edtTotalStandard);
    totals->addRow("Selisih", edtSelisih);
    sumLayout->addLayout(totals, 1);
    layout->addWidget(summary);

    // A quantity or price typed is stored (its total computed) and checked once the cell is left.
    auto checkLater = [this](void (TfrmPenukaran::*check)()) {
        // The check runs from a zero-delay timer, after the grid has finished handling the change,
        // and inside RunAction.
        return [this, check] {
            QTimer::singleShot(0, this,
                               [this, check] { RunAction(this, [this, check] { (this->*check)(); }); });
        };
    };
    connect(dbgBS, &TDocumentLineGrid::linesChanged, this, checkLater(&TfrmPenukaran::checkReturned));
    connect(dbgStandard, &TDocumentLineGrid::linesChanged, this,
            checkLater(&TfrmPenukaran::checkReplacement));
    for (TKwDataset* lines : {m_doc.Returned(), m_doc.Replacement()})
        connect(lines, &TKwDataset::fieldChanged, this, [this, lines](int field) {
            // Field indexes outside the dataset are ignored. Names are compared in lower case, so
            // only the quantity and price columns start lineTyped.
            if (field < 0 || field >= lines->fieldCount())
                return;
            const QString name = lines->field(field)->fieldName().toLower();
            if (name == "qty" || name == "harga")
                RunAction(this, [this, lines] { lineTyped(lines); });
        });
    // Saving a new exchange clears the window for the next one; a stored one closes it.
    _OnClearForm->SetHandler([this] {
        // The message comes before the reset, and focus returns to the return date for the next
        // entry.
        ShowInfo("Data telah disimpan.");
        NewExchange();
        dtpPengembalian->setFocus();
    });
}

QVector<TKwColumn> TfrmPenukaran::lineColumns(const QString& nameCaption) const
{
    // Builds a grid column; readOnly stops typing into it, which suits the name, unit and total
    // shown from the item.
    auto col = [](const QString& field, const QString& title, int width, bool readOnly = false) {
        TKwColumn c(field, title, width);
        c.readOnly = readOnly;
        return c;
    };
    QVector<TKwColumn> columns{col("kodebarang", "Kode Barang", 110),
                               col("namabarang", nameCaption, 260, true), col("satuan", "Satuan", 80, true),
                               col("qty", "Qty", 80)};
    // The customer's exchange keeps its prices out of sight; the supplier's are typed.
    if (m_doc.Config().supplier)
        columns << col("harga", "Harga", 100) << col("total", "Total", 110, true);
    else
        columns << TKwColumn::Hidden("harga") << TKwColumn::Hidden("total");
    columns << col("memo", "Memo", 200);
    return columns;
}

QWidget* TfrmPenukaran::buildHeader()
{
    const TExchangeConfig& c = m_doc.Config();
    auto* header = new QWidget(pnlTrans);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);

    auto* grpKembali = new QGroupBox("Data Pengembalian", header);
    auto* form = new QFormLayout(grpKembali);
    dtpPengembalian = DateField(grpKembali, "dtpPengembalian");
    edtKaryawan = Lookup(grpKembali, "edtKaryawan");
    chkFaktur = new QCheckBox("No Faktur", grpKembali);
    chkFaktur->setObjectName("chkFaktur");
    edtFaktur = Lookup(grpKembali, "edtFaktur");
    edtParty = Lookup(grpKembali, "edtParty");
    edtGudangBS = Lookup(grpKembali, "edtGudangBS");
    form->addRow("Tgl Pengembalian", dtpPengembalian);
    form->addRow("Karyawan", edtKaryawan);
    // The "No Faktur" tick is the row label, and toggling it decides whether the exchange follows
    // a source document.
    form->addRow(chkFaktur, edtFaktur);
    form->addRow(c.partyCaption, edtParty);
    form->addRow("Gudang BS", edtGudangBS);
    row->addWidget(grpKembali, 1);

    auto* grpTukar = new QGroupBox("Data Penukaran", header);
    auto* tukar = new QFormLayout(grpTukar);
    chkPenukaran = new QCheckBox("Tgl Penukaran", grpTukar);
    chkPenukaran->setObjectName("chkPenukaran");
    dtpPenukaran = DateField(grpTukar, "dtpPenukaran");
    edtGudangStandard = Lookup(grpTukar, "edtGudangStandard");
    lblGudangStandard = new QLabel("Gudang Standard", grpTukar);
    tukar->addRow(chkPenukaran, dtpPenukaran);
    tukar->addRow(lblGudangStandard, edtGudangStandard);
    row->addWidget(grpTukar, 1);

    connect(chkFaktur, &QCheckBox::toggled, this,
            [this](bool on) { RunAction(this, [=] { sourceTicked(on); }); });
    connect(chkPenukaran, &QCheckBox::toggled, this,
            [this](bool on) { RunAction(this, [=] { replacementTicked(on); }); });
    // Every lookup's search runs inside RunAction, like the two ticks above.
    edtFaktur->OnSearch = [this] { RunAction(this, [this] { chooseSource(); }); };
    edtParty->OnSearch = [this] { RunAction(this, [this] { chooseParty(); }); };
    edtKaryawan->OnSearch = [this] { RunAction(this, [this] { chooseEmployee(); }); };
    edtGudangBS->OnSearch = [this] { RunAction(this, [this] { chooseWarehouse(edtGudangBS, true); }); };
    edtGudangStandard->OnSearch = [this] {
        RunAction(this, [this] { chooseWarehouse(edtGudangStandard, false); });
    };
    return header;
}

void TfrmPenukaran::focusAfter(TKwLookupEdit* field)
{
    // Chosen: the clerk goes on with the next field.
    field->button()->setFocus();
    // Focusing the lookup's button and then moving to the next child puts focus on the widget
    // after the whole lookup, not on its inner edit.
    focusNextPrevChild(true);
}

void TfrmPenukaran::showWarehouse(TKwLookupEdit* field, const QVariant& idgudang)
{
    field->clear();
    // A null id or an id of 0 leaves the field empty. Otherwise the warehouse name is read by its
    // integer id, because the id goes into the SQL through QString::number.
    if (!idgudang.isNull() && idgudang.toLongLong() != 0)
        field->setKey(idgudang, KwDB->GetString("SELECT asalgudang FROM gudang WHERE idgudang=" +
                                                QString::number(idgudang.toLongLong())));
}

void TfrmPenukaran::refreshTotals()
{
    const TExchangeDocument::Totals t = m_doc.ComputeTotals();
    auto shown = [this](Decimal v) {
        // A supplier's totals are amounts with 2 decimals; a customer's, whose prices stay hidden,
        // go through OutgoingLines::ShownQty.
        return m_doc.Config().supplier ? FormatDecimal(v, 2) : OutgoingLines::ShownQty(v);
    };
    edtTotalBS->setText(shown(t.bs));
    edtTotalStandard->setText(shown(t.standard));
    edtSelisih->setText(shown(t.selisih));
}

void TfrmPenukaran::NewExchange()
{
    m_doc.New();
    lblNomor->setVisible(false);
    const QDate today = KwDB->ServerTime().date();
    dtpPengembalian->setDate(today);
    dtpPenukaran->setDate(today);
    {
        // The blockers stop setChecked from running sourceTicked and replacementTicked, which
        // would clear the source of the fresh document; replacementTicked(false) is called on
        // purpose further down.
        const QSignalBlocker b1(chkFaktur), b2(chkPenukaran);
        chkFaktur->setChecked(true);
        chkPenukaran->setChecked(false);
    }
    for (TKwLookupEdit* e : {edtFaktur, edtParty, edtGudangBS, edtGudangStandard, edtKaryawan})
        e->clear();
    edtFaktur->setEnabled(true);
    edtParty->setEnabled(true);
    edtCatatan->clear();
    // The employee defaults to the logged-in user's employee when the user has one and it can be
    // read; otherwise the field stays empty.
    if (TUser.IdKaryawan != 0) {
        TDataKaryawan k;
        if (BacaKaryawan(TUser.IdKaryawan, k))
            edtKaryawan->setKey(k.idkaryawan, k.nama);
    }
    // These are enabled again because a replacement loaded by LoadExchange disables them.
    for (QWidget* w : std::initializer_list<QWidget*>{dtpPengembalian, edtKaryawan, chkFaktur, edtGudangBS,
                                                      chkPenukaran, dbgBS})
        w->setEnabled(true);
    replacementTicked(false);
    refreshTotals();
}

void TfrmPenukaran::LoadExchange(const QString& number, TExchangeDocument::Mode mode)
{
    m_doc.LoadFor(number, mode);
    const TExchangeConfig& c = m_doc.Config();
    // An exchange with a source takes its party from that source, so the party field is locked
    // while the source is shown.
    const bool hasSource = !m_doc.Source().isEmpty();
    {
        // The blockers keep the ticks from running sourceTicked or replacementTicked, which would
        // change the document just loaded.
        const QSignalBlocker b1(chkFaktur), b2(chkPenukaran);
        chkFaktur->setChecked(hasSource);
        chkPenukaran->setChecked(m_doc.Replacing());
    }
    edtFaktur->clear();
    if (hasSource)
        edtFaktur->setKey(m_doc.Source(), m_doc.SourceShown());
    edtFaktur->setEnabled(hasSource);
    edtParty->setKey(m_doc.Value(c.partyColumn), m_doc.PartyName());
    edtParty->setEnabled(!hasSource);
    dtpPengembalian->setDate(m_doc.Value("tglpengembalian").toDate());
    dtpPenukaran->setDate(m_doc.Value("tglpenukaran").toDate());
    edtCatatan->setText(m_doc.Value("catatan").toString());
    TDataKaryawan k;
    edtKaryawan->clear();
    if (BacaKaryawan(m_doc.Value("idkaryawan"), k))
        edtKaryawan->setKey(k.idkaryawan, k.nama);
    showWarehouse(edtGudangBS, m_doc.Value("idgudangbs"));
    showWarehouse(edtGudangStandard, m_doc.Value("idgudangstandart"));
    replacementTicked(m_doc.Replacing());
    const bool replacing = mode == TExchangeDocument::Mode::Replacement;
    lblNomor->setText("No Penukaran : " + number);
    // The number label is shown only when the replacement is being recorded.
    lblNomor->setVisible(replacing);
    // Recording the replacement leaves the return as it was booked.
    for (QWidget* w : std::initializer_list<QWidget*>{dtpPengembalian, edtKaryawan, chkFaktur, edtFaktur,
                                                      edtParty, edtGudangBS, chkPenukaran, dbgBS})
        if (replacing)
            w->setEnabled(false);
    // Of the date fields, only the exchange date stays editable while a replacement is recorded.
    if (replacing)
        dtpPenukaran->setEnabled(true);
    refreshTotals();
}

void TfrmPenukaran::sourceTicked(bool on)
{
    // Ticking on only enables the source field. Ticking off clears the source in the document and
    // frees the party for a manual choice.
    edtFaktur->setEnabled(on);
    if (on)
        return;
    edtFaktur->clear();
    edtParty->clear();
    edtParty->setEnabled(true);
    m_doc.ClearSource();
    refreshTotals();
}

void TfrmPenukaran::replacementTicked(bool on)
{
    // The document learns the choice first; the replacement date, warehouse and lines are shown
    // only while it is on.
    m_doc.SetReplacing(on);
    dtpPenukaran->setEnabled(on);
    lblGudangStandard->setVisible(on);
    edtGudangStandard->setVisible(on);
    grpPenukaran->setVisible(on);
}

void TfrmPenukaran::chooseSource()
{
    const TExchangeConfig& c = m_doc.Config();
    QString number, shown;
    if (c.supplier) {
        TDataTerima d;
        // A supplier exchange takes only posted receipts; it keeps nofaktur as the key and shows
        // nonota.
        if (CariTerima(edtFaktur->text(), d, {"bl.posting = 1"}))
            number = d.nofaktur, shown = d.nonota;
    } else {
        TDataKeluar d;
        // A customer exchange takes only posted outgoing documents: the key is nonota, and
        // nofaktur is shown unless empty, when nonota is shown.
        if (PickKeluar(edtFaktur->text(), d, {"j.posting = 1"}))
            number = d.nonota, shown = d.nofaktur.isEmpty() ? d.nonota : d.nofaktur;
    }
    // An empty number means the search was cancelled, so nothing changes.
    if (number.isEmpty())
        return;
    // SetSource returns the party's name; the party id is then read from the document under the
    // configured party column.
    const QString party = m_doc.SetSource(number);
    edtFaktur->setKey(number, shown);
    edtParty->setKey(m_doc.Value(c.partyColumn), party);
    edtParty->setEnabled(false);
    refreshTotals();
    focusAfter(edtFaktur);
}

void TfrmPenukaran::chooseParty()
{
    const TExchangeConfig& c = m_doc.Config();
    QVariant id;
    QString name;
    if (c.supplier) {
        TDataSupplier d;
        if (CariSupplier(edtParty->text(), d))
            id = d.idsupplier, name = d.nama;
    } else {
        TDataPelanggan d;
        if (CariPelanggan(edtParty->text(), d))
            id = d.idpelanggan, name = d.nama;
    }
    // A null id means no party was chosen.
    if (id.isNull())
        return;
    m_doc.SetParty(id);
    edtParty->setKey(id, name);
    focusAfter(edtParty);
}

void TfrmPenukaran::chooseEmployee()
{
    TDataKaryawan d;
    // A cancelled search or a chosen row without an id leaves the field unchanged.
    if (!CariKaryawan(edtKaryawan->text(), d) || d.idkaryawan.isNull())
        return;
    edtKaryawan->setKey(d.idkaryawan, d.nama);
    focusAfter(edtKaryawan);
}

void TfrmPenukaran::chooseWarehouse(TKwLookupEdit* field, bool bs)
{
    TDataGudang d;
    if (!CariGudang(field->text(), d) || d.idgudang.isNull())
        return;
    // Another warehouse empties the lines booked in it.
    if (field->key().toString() != d.idgudang.toString()) {
        if (bs)
            m_doc.SetBSWarehouse(d.idgudang);
        else
            m_doc.SetStandardWarehouse(d.idgudang);
    }
    field->setKey(d.idgudang, d.asalgudang);
    refreshTotals();
    focusAfter(field);
}

void TfrmPenukaran::pickReturned(const QString& keyword)
{
    const TExchangeConfig& c = m_doc.Config();
    TKwDataset* ds = m_doc.Returned();
    // The required fields are checked in this order: BS warehouse, party, employee, then the
    // source when ticked. The first one missing stops the pick.
    CheckRequired(edtGudangBS->edit(), "Gudang BS", edtGudangBS->key().isNull());
    CheckRequired(edtParty->edit(), c.partyCaption, edtParty->key().isNull());
    CheckRequired(edtKaryawan->edit(), "Karyawan", edtKaryawan->key().isNull());
    if (chkFaktur->isChecked())
        CheckRequired(edtFaktur->edit(), c.sourceCaption, edtFaktur->key().isNull());
    // The employee is written to the document before the item search.
    m_doc.SetValue("idkaryawan", edtKaryawan->key());
    QString code;
    // Without a source the clerk is told so, and the item is searched with the document's own
    // returned-item SQL; with a source, only lines of that source can be picked.
    if (m_doc.Source().isEmpty()) {
        ShowInfo(c.withoutSource);
        TDataBarang item;
        CariBarang(keyword, m_doc.ReturnedPickerSQL(), item);
        code = item.kodebarang;
        if (code.isEmpty())
            ShowInfo("kodebarang null");
    } else {
        TDataBarangTransaksi line;
        CariBarangTransaksi(keyword, c.sourceTable, m_doc.SourcePickerSQL(), line);
        code = line.kodebarang;
    }
    // With no item chosen, a row still being inserted is cancelled, so no empty line stays in the
    // grid.
    if (code.isEmpty()) {
        if (ds->state() == TKwDataset::dsInsert)
            ds->cancel();
        return;
    }
    // The document fills the current returned line from the code; the totals follow.
    m_doc.FillReturned(code);
    refreshTotals();
}

void TfrmPenukaran::pickReplacement(const QString& keyword)
{
    TKwDataset* ds = m_doc.Replacement();
    // Picking a replacement needs only the standard warehouse and the employee.
    CheckRequired(edtGudangStandard->edit(), "Gudang Standard", edtGudangStandard->key().isNull());
    CheckRequired(edtKaryawan->edit(), "Karyawan", edtKaryawan->key().isNull());
    TDataBarang item;
    CariBarang(keyword, m_doc.ReplacementPickerSQL(), item);
    if (item.kodebarang.isEmpty()) {
        ShowInfo("kodebarang null");
        // As with returned lines, an empty pick cancels the row being inserted.
        if (ds->state() == TKwDataset::dsInsert)
            ds->cancel();
        return;
    }
    m_doc.FillReplacement(item.kodebarang);
    refreshTotals();
}

void TfrmPenukaran::checkReturned()
{
    TKwDataset* ds = m_doc.Returned();
    // m_checking blocks re-entry while a check runs; showing a warning or moving focus can raise
    // linesChanged again. An empty returned grid is not checked.
    if (m_checking || !isVisible() || ds->isEmpty())
        return;
    m_checking = true;
    // Done resets m_checking whenever the method leaves, also when CheckReturned throws.
    struct Done
    {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_checking};
    const QString message = m_doc.CheckReturned();
    refreshTotals();
    if (message.isEmpty())
        return;
    ShowWarning(message);
    dbgBS->setFocus();
    // Focus goes to the qty cell of the current returned line, so the clerk can fix the quantity
    // the warning is about.
    dbgBS->setCurrentIndex(dbgBS->gridModel()->index(ds->recNo(), dbgBS->columnOfField("qty")));
}

void TfrmPenukaran::lineTyped(TKwDataset* lines)
{
    // The line stays being edited (the editor of the next cell may be open already): its total
    // and the limit are applied in place, the warning and the totals follow.
    if (m_checking || !isVisible())
        return;
    m_checking = true;
    struct Done
    {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_checking};
    // The document applies the line's total and its limit at once; only the message is kept for
    // the deferred step.
    const QString message = m_doc.LineChanged(*lines);
    // The totals and the warning run on a zero-delay timer, after the grid has finished with the
    // edit. The warning always points to the qty cell of the current returned line, even for
    // replacement lines.
    QTimer::singleShot(0, this, [this, message] {
        refreshTotals();
        if (message.isEmpty())
            return;
        ShowWarning(message);
        TKwDataset* ds = m_doc.Returned();
        dbgBS->setFocus();
        dbgBS->setCurrentIndex(dbgBS->gridModel()->index(ds->recNo(), dbgBS->columnOfField("qty")));
    });
}

void TfrmPenukaran::checkReplacement()
{
    if (m_checking || !isVisible())
        return;
    // Unlike checkReturned, this check sets no guard and shows no message; it only lets the
    // document check its replacement lines and refreshes the totals.
    m_doc.CheckReplacement();
    refreshTotals();
}

void TfrmPenukaran::save()
{
    const TExchangeConfig& c = m_doc.Config();
    // Saving needs the party, employee and BS warehouse, plus the source and standard warehouse
    // when their ticks are on.
    CheckRequired(edtParty->edit(), c.partyCaption, edtParty->key().isNull());
    CheckRequired(edtKaryawan->edit(), "Karyawan", edtKaryawan->key().isNull());
    CheckRequired(edtGudangBS->edit(), "Gudang BS", edtGudangBS->key().isNull());
    if (chkFaktur->isChecked())
        CheckRequired(edtFaktur->edit(), c.sourceCaption, edtFaktur->key().isNull());
    if (chkPenukaran->isChecked())
        CheckRequired(edtGudangStandard->edit(), "Gudang Standard", edtGudangStandard->key().isNull());
    // Pending grid edits are posted first, so a line still being typed is saved too.
    dbgBS->lines()->checkBrowseMode();
    dbgStandard->lines()->checkBrowseMode();
    m_doc.SetValue("tglpengembalian", dtpPengembalian->date());
    m_doc.SetValue("tglpenukaran", dtpPenukaran->date());
    m_doc.SetValue("idkaryawan", edtKaryawan->key());
    m_doc.SetValue("idgudangbs", edtGudangBS->key());
    // Without a replacement the standard warehouse is stored as null, whatever the hidden field
    // holds.
    m_doc.SetValue("idgudangstandart", chkPenukaran->isChecked() ? edtGudangStandard->key() : QVariant());
    m_doc.SetValue("catatan", edtCatatan->text());
    m_doc.SetReplacing(chkPenukaran->isChecked());
    // The party is written only without a source; with one, SetSource set it earlier.
    if (m_doc.Source().isEmpty())
        m_doc.SetParty(edtParty->key());
    m_doc.Save();
}

void TfrmPenukaran::btnSimpanClick()
{
    // A new exchange gets no after-save message here, because the _OnClearForm handler set in the
    // constructor shows one; a loaded exchange gets its message here.
    if (m_doc.CurrentMode() == TExchangeDocument::Mode::New) {
        _OnAfterSaved->SetHandler(nullptr);
    } else {
        _OnAfterSaved->SetHandler([] { ShowInfo("Data telah disimpan."); });
    }
    RunSave([this] { save(); });
}

bool ShowPenukaran(const TExchangeConfig& config, const QString& number, TExchangeDocument::Mode mode,
                   QAction* refresh, const std::function<TfrmPenukaran*()>& create)
{
    // When the register's rights refuse the document, no window is made and false is returned.
    if (!MayOpenDocument(config.def.menuId, number))
        return false;
    // The window is owned here and deleted when ShowPenukaran returns.
    std::unique_ptr<TfrmPenukaran> window(create());
    return window->ExecDocument(refresh, [&]() -> QWidget* {
        // An empty number always starts a new exchange, whatever the mode. The widget returned
        // gets first focus: the exchange date for a replacement, otherwise the return date.
        if (number.isEmpty())
            window->NewExchange();
        else
            window->LoadExchange(number, mode);
        return mode == TExchangeDocument::Mode::Replacement ? static_cast<QWidget*>(window->dtpPenukaran)
                                                            : window->dtpPengembalian;
    });
}

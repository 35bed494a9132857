/*
 * Builds and runs the goods-receipt entry window over a TTerimaDocument that holds the header
 * values and the line dataset. The constructor builds the header boxes, the line grid and the
 * summary, and hooks the grid to this window for item picking, units and a quantity check.
 * NewReceipt or LoadReceipt must run before the window is shown, since the order mode they set
 * decides which columns, amounts and pickers apply. On save, gather copies the fields into the
 * document, the missing-field check picks a widget to focus, and the document is saved; the
 * after-save handler may then print the note.
 */
#include "purchasing/ui/TfrmTerimaBarang.h"

#include "access/HakAkses.h"
#include "access/TUser.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "db/TypeUnit.h"
#include "framework/ui/KwGridFooter.h"
#include "framework/ui/MenuWindow.h"
#include "framework/ui/TKwLookupEdit.h"
#include "framework/ui/TfrmCariBarang.h"
#include "master/MasterRecords.h"
#include "master/ui/TfrmDataGudang.h"
#include "master/ui/TfrmDataKaryawan.h"
#include "master/ui/TfrmDataSupplier.h"
#include "master/ui/TfrmDataTermin.h"
#include "printing/ui/KwReportDesignerWindow.h"
#include "printing/ui/KwReportPreview.h"
#include "printing/ui/KwReports.h"
#include "purchasing/ui/TfrmDataOrder.h"
#include "trade/DueDate.h"
#include "trade/ui/TTradeLineGrid.h"
#include "trade/ui/TTradeSummary.h"
#include "util/KwFunctions.h"
#include "util/ui/KwComponents.h"
#include "util/ui/KwInputs.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const int MenuTerima = 19;

// The price columns that order mode hides (the amounts come from the order).
const QStringList PriceFields = {"hargabeli",      "diskpersen", "disknominal", "disknilai", "diskabc",
                                 "diskabcnominal", "disktotal",  "subtotal",    "hargajual"};

// Starts from the shared receipt line columns, puts the two read-only order quantity columns at
// positions 2 and 3, and puts the selling price just before the last column.
QVector<TKwColumn> ReceiptColumns()
{
    QVector<TKwColumn> columns = TradeLineColumns(TradeDocument::Terima);
    TKwColumn ordered("qtykurang", "Qty Order", 90), open("qtyorder", "Qty Kurang", 90),
        selling("hargajual", "Harga Jual", 90);
    ordered.readOnly = open.readOnly = true;
    columns.insert(2, open);
    // Inserting "ordered" at 2 after "open" pushes "open" to 3, so the ordered column comes first.
    columns.insert(2, ordered);
    columns.insert(columns.size() - 1, selling);
    return columns;
}

// A date field that shows the month by name and opens a calendar on demand.
QDateEdit* DateField(QWidget* parent, const QString& name)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setDisplayFormat("dd MMMM yyyy");
    d->setCalendarPopup(true);
    SetDateField(d);
    return d;
}

TKwLookupEdit* Lookup(QWidget* parent, const QString& name)
{
    auto* l = new TKwLookupEdit(parent);
    l->setObjectName(name);
    return l;
}

QLineEdit* ReadOnly(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

} // namespace

// The document is emptied before the grid is built, because the grid is bound to the document's
// line dataset.
TfrmTerimaBarang::TfrmTerimaBarang(QWidget* parent) : TfrmTransaksi(parent)
{
    QVBoxLayout* layout =
        SetUpDocumentWindow("frmTerimaBarang", "Penerimaan", "_PenerimaanBarang", QSize(1320, 640));
    m_doc.New();

    layout->addWidget(buildHeader());
    dbgLines = new TTradeLineGrid(&m_doc.Lines(), pnlTrans, ReceiptColumns());
    // The grid calls back here to pick an item, to list the units of an item, and before a field's
    // recalculation so that order quantities can be checked.
    dbgLines->pickItem = [this](const QString& k) { pickLine(k); };
    dbgLines->unitsOf = [this](const QString& k) { return unitsOf(k); };
    dbgLines->beforeRecalc = [this](const QString& field) { checkOrderQuantity(field); };
    layout->addWidget(dbgLines, 1);
    layout->addWidget(dbgLines->createFooter(pnlTrans));
    pnlSummary = new TTradeSummary(&m_doc, pnlTrans);
    layout->addWidget(pnlSummary);
    pnlSummary->AttachTotal(pnlTitle);
    // Every change to the lines refreshes the totals in the summary.
    connect(dbgLines, &TDocumentLineGrid::linesChanged, pnlSummary, &TTradeSummary::Refresh);

    chkCetakNota = new QCheckBox("Cetak Nota", pnlButton);
    chkCetakNota->setObjectName("chkCetakNota");
    static_cast<QHBoxLayout*>(pnlButton->layout())->insertWidget(0, chkCetakNota);

    // The save message comes first; printing only happens with "Cetak Nota" ticked, and a print
    // failure shows as a warning while the saved receipt stands.
    _OnAfterSaved->SetHandler([this] {
        ShowInfo("Data telah disimpan.");
        if (!chkCetakNota->isChecked())
            return;
        try {
            PrintNota(dkTerima, m_doc.Number(), 0);
        } catch (const std::exception& e) {
            ShowWarning(QStringLiteral("Tidak bisa mencetak nota\r\nPesan kesalahan : ") +
                        QString::fromUtf8(e.what()));
        }
    });
}

QWidget* TfrmTerimaBarang::buildHeader()
{
    auto* header = new QWidget(pnlTrans);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);

    auto* terima = new QGroupBox("Data Penerimaan", header);
    auto* left = new QFormLayout(terima);
    chkOrder = new QCheckBox("No. Order", terima);
    chkOrder->setObjectName("chkOrder");
    edtOrder = Lookup(terima, "edtOrder");
    chkSuratJalan = new QCheckBox("No. Surat Jalan", terima);
    chkSuratJalan->setObjectName("chkSuratJalan");
    edtSuratJalan = new QLineEdit(terima);
    edtSuratJalan->setObjectName("edtSuratJalan");
    SetTextLimit(edtSuratJalan, 30);
    dtpTanggal = DateField(terima, "dtpTanggal");
    edtKaryawan = Lookup(terima, "edtKaryawan");
    edtGudang = Lookup(terima, "edtGudang");
    left->addRow(chkOrder, edtOrder);
    left->addRow(chkSuratJalan, edtSuratJalan);
    left->addRow("Tanggal Terima", dtpTanggal);
    left->addRow("Karyawan", edtKaryawan);
    left->addRow("Gudang", edtGudang);
    row->addWidget(terima);

    auto* supplier = new QGroupBox("Data Supplier  ", header);
    auto* right = new QFormLayout(supplier);
    edtSupplier = Lookup(supplier, "edtSupplier");
    edtAlamat = ReadOnly(supplier, "edtAlamat");
    edtTelp = ReadOnly(supplier, "edtTelp");
    edtTermin = Lookup(supplier, "edtTermin");
    dtpJatuhTempo = DateField(supplier, "dtpJatuhTempo");
    right->addRow("Supplier", edtSupplier);
    right->addRow("Alamat", edtAlamat);
    right->addRow("Telp", edtTelp);
    right->addRow("Termin", edtTermin);
    right->addRow("Jatuh Tempo", dtpJatuhTempo);
    row->addWidget(supplier);

    // Each lookup runs through RunAction, so an error inside a picker is handled there and does
    // not escape the signal handler.
    edtOrder->OnSearch = [this] { RunAction(this, [this] { chooseOrder(); }); };
    edtSupplier->OnSearch = [this] { RunAction(this, [this] { chooseSupplier(); }); };
    edtTermin->OnSearch = [this] { RunAction(this, [this] { chooseTerms(); }); };
    edtKaryawan->OnSearch = [this] {
        RunAction(this, [this] {
            TDataKaryawan d;
            // A pick is taken only when it yields a non-null id; focus then moves past the field.
            if (CariKaryawan(edtKaryawan->text(), d) && !d.idkaryawan.isNull()) {
                edtKaryawan->setKey(d.idkaryawan, d.nama);
                focusAfter(edtKaryawan);
            }
        });
    };
    edtGudang->OnSearch = [this] {
        RunAction(this, [this] {
            TDataGudang d;
            if (CariGudang(edtGudang->text(), d) && !d.idgudang.isNull()) {
                edtGudang->setKey(d.idgudang, d.asalgudang);
                focusAfter(edtGudang);
            }
        });
    };
    connect(chkOrder, &QCheckBox::toggled, this,
            [this](bool on) { RunAction(this, [this, on] { SetOrderMode(on); }); });
    // Unticking the delivery-note box also clears its number, so gather never stores a stale one.
    connect(chkSuratJalan, &QCheckBox::toggled, this, [this](bool on) {
        edtSuratJalan->setEnabled(on);
        if (!on)
            edtSuratJalan->clear();
    });
    return header;
}

// Focuses the lookup's button and then moves to the next widget, so focus lands on whatever
// follows the whole lookup.
void TfrmTerimaBarang::focusAfter(TKwLookupEdit* field)
{
    field->button()->setFocus();
    focusNextPrevChild(true);
}

// Called both by code and by the tick box. When the box disagrees with on, ticking it fires
// toggled, which calls back here with a matching state, so the body runs exactly once.
void TfrmTerimaBarang::SetOrderMode(bool on)
{
    if (chkOrder->isChecked() != on) {
        chkOrder->setChecked(on); // comes back here through the box
        return;
    }
    m_doc.SetOrderMode(on);
    // The order number can be chosen only on a new receipt in order mode; a stored receipt keeps
    // its order.
    edtOrder->setEnabled(on && m_doc.IsNew());
    if (!on)
        edtOrder->clear();
    // Order mode hides every price column and the summary amounts and shows the ordered and open
    // quantities; free mode does the reverse.
    dbgLines->ShowFields(PriceFields, !on);
    dbgLines->ShowFields({"qtyorder", "qtykurang"}, on);
    pnlSummary->SetAmountsVisible(!on);
}

void TfrmTerimaBarang::chooseOrder()
{
    TDataOrder order;
    // Only posted orders not yet fully received are offered.
    if (CariOrder(edtOrder->text(), QStringList{"ob.diterimapenuh = 0 AND ob.posting = 1"}, order)) {
        edtOrder->setKey(order.noorder, order.noorder);
        edtSupplier->setKey(order.idsupplier, order.namasuplier);
        edtAlamat->setText(order.alamatsup);
        edtTelp->setText(order.telpsupplier);
    }
    // Chosen or not, the lines become the open lines of the order in the field.
    m_doc.SetValue("noorder", edtOrder->key());
    m_doc.LoadOpenLines();
    dbgLines->refreshFooter();
    pnlSummary->Refresh();
    // The focus moves on only when an order was actually chosen.
    if (!order.noorder.isEmpty())
        focusAfter(edtOrder);
}

void TfrmTerimaBarang::showSupplier(const QVariant& idsupplier)
{
    // Reads name, address and phone of one supplier by id; a null id becomes 0 in the query.
    const QVariantMap s = GetRow("SELECT nama, alamat, telp FROM supplier WHERE idsupplier=" +
                                 QString::number(idsupplier.toLongLong()));
    edtSupplier->setKey(idsupplier, s.value("nama").toString());
    edtAlamat->setText(s.value("alamat").toString());
    edtTelp->setText(s.value("telp").toString());
}

void TfrmTerimaBarang::chooseSupplier()
{
    TDataSupplier d;
    if (!CariSupplier(edtSupplier->text(), d) || d.idsupplier.isNull())
        return;
    edtSupplier->setKey(d.idsupplier, d.nama);
    edtAlamat->setText(d.alamat);
    edtTelp->setText(d.telp);
    focusAfter(edtSupplier);
}

void TfrmTerimaBarang::chooseTerms()
{
    TDataTermin d;
    if (!CariTermin(edtTermin->text(), d) || d.idtermin.isNull())
        return;
    edtTermin->setKey(d.idtermin, d.termin);
    // The due date is the receipt date shifted by the term's days, months and years, so it follows
    // the receipt date at the moment the term is picked.
    dtpJatuhTempo->setDate(DueDate(dtpTanggal->date(), d.hari.toInt(), d.bulan.toInt(), d.tahun.toInt()));
    focusAfter(edtTermin);
}

QVector<TDocumentUnit> TfrmTerimaBarang::unitsOf(const QString& kodebarang)
{
    // Works on the grid's current line, the one whose unit is being chosen.
    TKwDataset& ds = *m_doc.Lines().lines();
    if (m_doc.OrderMode()) // the order line's unit and no other
        return {{ds["idsatuan"].asInteger(), ds["satuan"].asString(), Decimal(1)}};
    QVector<TDocumentUnit> units;
    for (const QVariantMap& u : GetRows(m_doc.UnitsSQL(kodebarang)))
        units.append({u.value("idsatuan").toInt(), u.value("satuan").toString(),
                      Decimal::fromVariant(u.value("jumlahasli"))});
    return units;
}

void TfrmTerimaBarang::checkOrderQuantity(const QString& field)
{
    // Acts only in order mode and only when "qty" (in any letter case) is recalculated.
    if (!m_doc.OrderMode() || field.compare("qty", Qt::CaseInsensitive) != 0)
        return;
    TKwDataset& ds = *m_doc.Lines().lines();
    const Decimal qty = Decimal::fromVariant(ds["qty"].value());
    const Decimal open = Decimal::fromVariant(ds["qtyorder"].value());
    // A quantity is accepted when above zero and at most the open quantity; with 10 open, 10
    // passes while 0 or 12 warn and reset the line's quantity to 0.
    if (qty > Decimal() && qty <= open)
        return;
    ShowWarning(TTerimaDocument::MsgQtyOrder);
    // The dataset is put into edit mode first if needed, so the reset quantity can be written.
    if (!ds.isEditing())
        ds.edit();
    ds["qty"].setValue("0");
}

void TfrmTerimaBarang::pickLine(const QString& keyword)
{
    TKwDataset* ds = m_doc.Lines().lines();
    // A supplier has to be filled before any item is picked.
    CheckRequired(edtSupplier->edit(), "Supplier", edtSupplier->key().isNull());
    TDataBarang item;
    // In order mode the typed keyword is ignored and the picker lists the order's open lines; in
    // free mode the keyword searches all goods, grouped by item code.
    if (m_doc.OrderMode())
        CariBarang(QString(), m_doc.OpenLinePickerSQL(), item);
    else
        CariBarang(keyword, " group by kodebarang", item);
    if (item.kodebarang.isEmpty()) {
        // With nothing picked, a line just inserted for the pick is dropped again so no blank line
        // remains.
        if (ds->state() == TKwDataset::dsInsert)
            ds->cancel();
        return;
    }
    // An empty grid gets a line to fill first.
    if (ds->isEmpty())
        ds->append();
    if (m_doc.OrderMode())
        m_doc.FillLineFromOrder(item.kodebarang);
    else
        m_doc.FillLineFromItem(item);
}

void TfrmTerimaBarang::NewReceipt()
{
    m_doc.New();
    const QDate today = KwDB->ServerTime().date();
    dtpTanggal->setDate(today);
    dtpJatuhTempo->setDate(today);
    chkSuratJalan->setChecked(true);
    edtSuratJalan->setEnabled(true);
    chkOrder->setEnabled(true);
    // setChecked only signals on a change, so SetOrderMode is called as well to make sure order
    // mode is applied even if the box was already ticked.
    chkOrder->setChecked(true);
    SetOrderMode(true);
    TDataKaryawan self;
    // The employee is preset only when the user has an employee id that can be read.
    if (TUser.IdKaryawan > 0 && BacaKaryawan(TUser.IdKaryawan, self))
        edtKaryawan->setKey(self.idkaryawan, self.nama);
    dbgLines->refreshFooter();
    pnlSummary->Reload();
}

void TfrmTerimaBarang::LoadReceipt(const QString& number)
{
    m_doc.Load(number);
    auto value = [this](const char* c) { return m_doc.Value(c); };
    auto id = [&value](const char* c) { return QString::number(value(c).toLongLong()); };
    chkOrder->setChecked(true);
    SetOrderMode(true);
    // A stored receipt stays in order mode with its order fixed, so both the tick box and the
    // order field are disabled.
    chkOrder->setEnabled(false); // a stored receipt is changed against its order
    edtOrder->setKey(value("noorder"), value("noorder").toString());
    edtOrder->setEnabled(false);
    // The delivery-note tick follows whether a number is stored; a null number leaves it unticked
    // and the field disabled.
    const bool suratJalan = !value("nosuratjalan").isNull();
    chkSuratJalan->setChecked(suratJalan);
    edtSuratJalan->setEnabled(suratJalan);
    edtSuratJalan->setText(value("nosuratjalan").toString());
    dtpTanggal->setDate(value("tanggal").toDate());
    // The due date is stored as a date-time, and only its date part is shown.
    dtpJatuhTempo->setDate(value("jatuhtempo").toDateTime().date());
    // Names are read by id for display; the key keeps the stored id.
    edtKaryawan->setKey(value("idkaryawan"),
                        KwDB->GetString("SELECT nama FROM karyawan WHERE idkaryawan=" + id("idkaryawan")));
    edtGudang->setKey(value("idgudang"),
                      KwDB->GetString("SELECT asalgudang FROM gudang WHERE idgudang=" + id("idgudang")));
    edtTermin->setKey(value("idtermin"),
                      KwDB->GetString("SELECT termin FROM termin WHERE idtermin=" + id("idtermin")));
    showSupplier(value("idsupplier"));
    dbgLines->refreshFooter();
    pnlSummary->Reload();
}

// Hides saving, turns cancel into "Tutup", disables every header box and the summary, and removes
// the grid's item picker so that no line can change.
void TfrmTerimaBarang::SetReadOnly()
{
    SetViewOnly(true);
    btnSimpan->setVisible(false);
    btnBatal->setText("Tutup");
    for (QWidget* w : pnlTrans->findChildren<QGroupBox*>())
        w->setEnabled(false);
    dbgLines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgLines->pickItem = nullptr;
    pnlSummary->setEnabled(false);
    chkCetakNota->setVisible(false);
}

void TfrmTerimaBarang::gather()
{
    // The order number is stored only in order mode; free mode stores a null one.
    m_doc.SetValue("noorder", m_doc.OrderMode() ? edtOrder->key() : QVariant());
    // An unticked delivery note is stored as an empty string.
    m_doc.SetValue("nosuratjalan", chkSuratJalan->isChecked() ? edtSuratJalan->text() : QString());
    m_doc.SetValue("tanggal", dtpTanggal->date());
    // The due date is stored as a date-time at midnight.
    m_doc.SetValue("jatuhtempo", QDateTime(dtpJatuhTempo->date(), QTime(0, 0)));
    m_doc.SetValue("idsupplier", edtSupplier->key());
    m_doc.SetValue("idkaryawan", edtKaryawan->key());
    m_doc.SetValue("idgudang", edtGudang->key());
    m_doc.SetValue("idtermin", edtTermin->key());
}

void TfrmTerimaBarang::save()
{
    // The fields are copied first, so the missing-field check sees what is on screen.
    gather();
    const QString missing = m_doc.MissingField();
    const QMap<QString, QWidget*> fields = {{"Supplier", edtSupplier->edit()},
                                            {"Karyawan", edtKaryawan->edit()},
                                            {"Termin Pembayaran", edtTermin->edit()},
                                            {"Gudang", edtGudang->edit()}};
    // A missing caption is mapped to its widget, which CheckRequired is given for focus; a caption
    // not in the map gives a null widget.
    if (!missing.isEmpty())
        CheckRequired(fields.value(missing), missing, true);
    // Any line still being edited in the grid is posted before the document is saved.
    dbgLines->lines()->checkBrowseMode();
    m_doc.Save();
}

void TfrmTerimaBarang::btnSimpanClick()
{
    RunSave([this] { save(); });
}

bool ShowTerimaBarang(const QString& number, QAction* refresh, QWidget* opener, bool viewOnly)
{
    Q_UNUSED(opener);
    if (!MayOpenDocument(MenuTerima, number, viewOnly))
        return false;
    TfrmTerimaBarang window;
    // A receipt deleted meanwhile is told, and the window does not open.
    return window.ExecDocument(refresh, [&]() -> QWidget* {
        if (number.isEmpty())
            window.NewReceipt();
        else
            window.LoadReceipt(number);
        if (viewOnly)
            window.SetReadOnly();
        if (window.chkOrder->isEnabled())
            return window.chkOrder;
        return window.edtSuratJalan;
    });
}

/*
 * Implements the purchase-order entry window. m_doc holds the header values and the line dataset,
 * and m_mentah is a separate dataset over the raw-material working table. The header widgets only
 * hold choices: gather copies them into m_doc just before saving, and LoadOrder copies stored
 * values back out. Choosing delivery to a supplier, or a production order, changes which fields
 * apply, and switching delivery empties both line tables. ShowOrder checks rights, builds the
 * window modally and fills it through NewOrder or LoadOrder; closing the window drops two working
 * tables.
 */
#include "purchasing/ui/TfrmOrder.h"

#include "access/HakAkses.h"
#include "access/TUser.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "db/TypeUnit.h"
#include "framework/ui/KwGridFooter.h"
#include "framework/ui/MenuWindow.h"
#include "framework/ui/TDocumentLineGrid.h"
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
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Menu id passed to MayOpenDocument for rights on orders.
const int MenuOrder = 26;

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

// Offers one unit per item, the row UnitsSQL returns, with Decimal(1) as its third value. An item
// with no such row gets no units at all.
QVector<TDocumentUnit> BaseUnit(const QString& kodebarang)
{
    QVector<TDocumentUnit> units;
    const QVariantMap row = GetRow(TOrderBeliDocument::UnitsSQL(kodebarang));
    if (!row.isEmpty())
        units.append({row.value("idsatuan").toInt(), row.value("satuan").toString(), Decimal(1)});
    return units;
}

// First value of the query as a string; LoadOrder uses it to show names for stored ids.
QString NameOf(const QString& sql)
{
    return KwDB->GetString(sql);
}

} // namespace

TfrmOrder::TfrmOrder(QWidget* parent) : TfrmTransaksi(parent)
{
    QVBoxLayout* layout = SetUpDocumentWindow("frmOrder", "Order Pembelian", "_Order", QSize(1250, 680));
    // m_doc.New runs first; the raw-material dataset is then opened over the working table named
    // by TOrderBeliDocument::RawMaterials().
    m_doc.New();
    m_mentah = std::make_unique<TKwDataset>();
    m_mentah->setSQL("select * from " + TOrderBeliDocument::RawMaterials().workingTable);
    // Updates go straight to the working table, each row found by nourut.
    m_mentah->setUpdateTable(TOrderBeliDocument::RawMaterials().workingTable);
    m_mentah->setKeyFields({"nourut"});
    m_mentah->open();

    layout->addWidget(buildHeader());
    layout->addWidget(buildLines(), 1);
    // The summary reads its totals from m_doc and refreshes whenever the line grid reports a
    // change; AttachTotal also shows the total in the title panel.
    pnlSummary = new TTradeSummary(&m_doc, pnlTrans);
    layout->addWidget(pnlSummary);
    pnlSummary->AttachTotal(pnlTitle);
    connect(dbgLines, &TDocumentLineGrid::linesChanged, pnlSummary, &TTradeSummary::Refresh);

    chkCetakNota = new QCheckBox("Cetak Nota", pnlButton);
    chkCetakNota->setObjectName("chkCetakNota");
    // pnlButton must have a horizontal box layout; the check box goes first, left of the buttons.
    static_cast<QHBoxLayout*>(pnlButton->layout())->insertWidget(0, chkCetakNota);

    // The nota prints only when Cetak Nota is ticked. A print failure is shown as a warning and
    // leaves the saved order as it is.
    _OnAfterSaved->SetHandler([this] {
        ShowInfo("Berhasil disimpan");
        if (!chkCetakNota->isChecked())
            return;
        try {
            PrintNota(dkOrderBeli, m_doc.Number(), 0);
        } catch (const std::exception& e) {
            ShowWarning(QStringLiteral("Tidak bisa mencetak nota\r\nPesan kesalahan : ") +
                        QString::fromUtf8(e.what()));
        }
    });
    // The window leaves its working tables behind empty.
    connect(this, &QDialog::finished, this, [] {
        // Runs on every close, saved or cancelled, because QDialog::finished is emitted for both.
        RunAction(nullptr, [] {
            ExecSQL("DROP TABLE IF EXISTS `orderbelimentahtemp`;");
            ExecSQL("DROP TABLE IF EXISTS `orderbelitemp`;");
        });
    });
}

TfrmOrder::~TfrmOrder() = default;

QWidget* TfrmOrder::buildHeader()
{
    auto* header = new QWidget(pnlTrans);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);

    auto* grpData = new QGroupBox("Data Order Pembelian", header);
    auto* dataForm = new QFormLayout(grpData);
    dtpTanggal = DateField(grpData, "dtpTanggal");
    edtSupplier = Lookup(grpData, "edtSupplier");
    edtAlamat = ReadOnly(grpData, "edtAlamat");
    edtTermin = Lookup(grpData, "edtTermin");
    dtpJatuhTempo = DateField(grpData, "dtpJatuhTempo");
    dataForm->addRow("Tanggal", dtpTanggal);
    dataForm->addRow("Supplier", edtSupplier);
    dataForm->addRow("Alamat", edtAlamat);
    dataForm->addRow("Termin", edtTermin);
    dataForm->addRow("Jatuh Tempo", dtpJatuhTempo);
    row->addWidget(grpData, 3);

    auto* jenis = new QGroupBox("Jenis Order", header);
    auto* jenisForm = new QFormLayout(jenis);
    edtGudang = Lookup(jenis, "edtGudang");
    chkProduksi = new QCheckBox("Order Produksi Barang Jadi", jenis);
    chkProduksi->setObjectName("chkProduksi");
    rbGudang = new QRadioButton("Dikirim Ke Gudang", jenis);
    rbGudang->setObjectName("rbGudang");
    rbSupplier = new QRadioButton("Dikirim Ke Supplier", jenis);
    rbSupplier->setObjectName("rbSupplier");
    // Delivery to a warehouse is the default; deliveryChanged(false) at the end sets the matching
    // field states and kirimke.
    rbGudang->setChecked(true);
    edtSupplierTerima = Lookup(jenis, "edtSupplierTerima");
    edtAlamatTerima = ReadOnly(jenis, "edtAlamatTerima");
    auto* radios = new QHBoxLayout;
    radios->addWidget(rbGudang);
    radios->addWidget(rbSupplier);
    jenisForm->addRow(radios);
    jenisForm->addRow("Gudang", edtGudang);
    jenisForm->addRow(chkProduksi);
    jenisForm->addRow("Supplier", edtSupplierTerima);
    jenisForm->addRow("Alamat", edtAlamatTerima);
    row->addWidget(jenis, 3);

    auto* karyawan = new QGroupBox("Data Karyawan", header);
    auto* karyawanForm = new QFormLayout(karyawan);
    edtKaryawan1 = Lookup(karyawan, "edtKaryawan1");
    chkKaryawan2 = new QCheckBox("Karyawan 2", karyawan);
    chkKaryawan2->setObjectName("chkKaryawan2");
    edtKaryawan2 = Lookup(karyawan, "edtKaryawan2");
    chkKaryawan3 = new QCheckBox("Karyawan 3", karyawan);
    chkKaryawan3->setObjectName("chkKaryawan3");
    edtKaryawan3 = Lookup(karyawan, "edtKaryawan3");
    karyawanForm->addRow("Karyawan 1", edtKaryawan1);
    karyawanForm->addRow(chkKaryawan2, edtKaryawan2);
    karyawanForm->addRow(chkKaryawan3, edtKaryawan3);
    row->addWidget(karyawan, 2);

    edtSupplier->OnSearch = [this] { RunAction(this, [this] { chooseSupplier(edtSupplier, edtAlamat); }); };
    edtSupplierTerima->OnSearch = [this] {
        RunAction(this, [this] { chooseSupplier(edtSupplierTerima, edtAlamatTerima); });
    };
    edtTermin->OnSearch = [this] { RunAction(this, [this] { chooseTerms(); }); };
    edtGudang->OnSearch = [this] {
        RunAction(this, [this] {
            TDataGudang d;
            // A lookup that succeeds with a null id is treated as no choice.
            if (CariGudang(edtGudang->text(), d) && !d.idgudang.isNull()) {
                edtGudang->setKey(d.idgudang, d.asalgudang);
                focusAfter(edtGudang);
            }
        });
    };
    // e is captured by value, so each lambda searches into its own field.
    for (TKwLookupEdit* e : {edtKaryawan1, edtKaryawan2, edtKaryawan3})
        e->OnSearch = [this, e] { RunAction(this, [this, e] { chooseEmployee(e); }); };
    edtKaryawan2->setEnabled(false);
    edtKaryawan3->setEnabled(false);
    // Unticking the second employee clears it and also unticks the third, which depends on it.
    connect(chkKaryawan2, &QCheckBox::toggled, this, [this](bool on) {
        edtKaryawan2->setEnabled(on);
        if (!on) {
            edtKaryawan2->clear();
            chkKaryawan3->setChecked(false);
        }
    });
    // The setChecked(false) inside re-enters this handler with on false, which disables and clears
    // the third field.
    connect(chkKaryawan3, &QCheckBox::toggled, this, [this](bool on) {
        if (on && !chkKaryawan2->isChecked()) {
            chkKaryawan3->setChecked(false); // the third only after the second
            return;
        }
        edtKaryawan3->setEnabled(on);
        if (!on)
            edtKaryawan3->clear();
    });
    connect(rbSupplier, &QRadioButton::toggled, this, [this](bool on) { deliveryChanged(on); });
    connect(chkProduksi, &QCheckBox::toggled, this, [this](bool on) { productionChanged(on); });
    // No lines exist yet and the window is hidden, so this only sets field states and kirimke,
    // without asking or emptying anything.
    deliveryChanged(false);
    return header;
}

QWidget* TfrmOrder::buildLines()
{
    auto* box = new QWidget(pnlTrans);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);

    // Raw-material grid, shown only for production orders through productionChanged.
    grpMentah = new QGroupBox("Barang Mentah", box);
    grpMentah->setObjectName("grpMentah");
    auto* mentahLayout = new QVBoxLayout(grpMentah);
    TKwColumn nama("namabarang", "Nama Barang Mentah", 220);
    nama.readOnly = true;
    dbgMentah = new TDocumentLineGrid(m_mentah.get(),
                                      {{"kodebarang", "Kode", 100},
                                       nama,
                                       {"qty", "Qty", 80},
                                       {"satuan", "Satuan", 80},
                                       {"memo", "Memo", 200}},
                                      grpMentah);
    dbgMentah->setObjectName("dbgMentah");
    dbgMentah->pickItem = [this](const QString& k) { pickRawMaterial(k); };
    dbgMentah->unitsOf = BaseUnit;
    // New raw-material lines start at qty 0.
    dbgMentah->onNewLine = [](TKwDataset& d) { d["qty"].setValue("0"); };
    dbgMentah->setMaximumHeight(130);
    mentahLayout->addWidget(dbgMentah);
    layout->addWidget(grpMentah);
    grpMentah->setVisible(false);

    // The main grid edits m_doc's line dataset directly. Its footer is refreshed explicitly after
    // loads and truncations.
    dbgLines = new TTradeLineGrid(&m_doc.Lines(), box);
    dbgLines->pickItem = [this](const QString& k) { pickLine(k); };
    dbgLines->unitsOf = BaseUnit;
    layout->addWidget(dbgLines, 1);
    layout->addWidget(dbgLines->createFooter(box));
    return box;
}

void TfrmOrder::chooseSupplier(TKwLookupEdit* field, QLineEdit* address)
{
    TDataSupplier d;
    // A null id counts as no choice; the address is filled together with the key.
    if (!CariSupplier(field->text(), d) || d.idsupplier.isNull())
        return;
    field->setKey(d.idsupplier, d.nama);
    address->setText(d.alamat);
    focusAfter(field);
}

void TfrmOrder::chooseTerms()
{
    TDataTermin d;
    if (!CariTermin(edtTermin->text(), d) || d.idtermin.isNull())
        return;
    edtTermin->setKey(d.idtermin, d.termin);
    // The due date comes from the order date plus the term's days, months and years, so the date
    // must be set before the term. Nothing here recomputes it when the date changes later.
    dtpJatuhTempo->setDate(DueDate(dtpTanggal->date(), d.hari.toInt(), d.bulan.toInt(), d.tahun.toInt()));
    focusAfter(edtTermin);
}

void TfrmOrder::chooseEmployee(TKwLookupEdit* field)
{
    TDataKaryawan d;
    if (CariKaryawan(field->text(), d) && !d.idkaryawan.isNull()) {
        field->setKey(d.idkaryawan, d.nama);
        focusAfter(field);
    }
}

void TfrmOrder::focusAfter(TKwLookupEdit* field)
{
    // Chosen: the clerk goes on with the next field.
    field->button()->setFocus();
    // Focus goes to the lookup's button first, so moving to the next child starts from this field.
    focusNextPrevChild(true);
}

void TfrmOrder::deliveryChanged(bool toSupplier)
{
    // m_switching marks radio changes made by code, such as reverting a refused switch or
    // LoadOrder, so they skip the prompt and the clearing.
    if (m_switching)
        return;
    // Lines in either table count. The prompt appears only while the window is visible, so setup
    // before showing never asks.
    const bool hasLines = !m_doc.Lines().lines()->isEmpty() || !m_mentah->isEmpty();
    if (hasLines && isVisible()) {
        // On refusal the other radio is checked back. For example, refusing a switch to supplier
        // rechecks rbGudang, which fires rbSupplier's toggled(false); m_switching stops that call
        // here.
        if (!ShowConfirm("Tindakan ini akan menghapus detail. Yakin akan melanjutkan?")) {
            m_switching = true;
            (toSupplier ? rbGudang : rbSupplier)->setChecked(true);
            m_switching = false;
            return;
        }
        // Pending edits are cancelled before each working table is truncated and reopened, so
        // nothing unsaved is posted into the emptied tables.
        RunAction(this, [this] {
            m_mentah->cancel();
            ExecSQL("TRUNCATE " + TOrderBeliDocument::RawMaterials().workingTable);
            m_mentah->refresh();
            m_doc.Lines().lines()->cancel();
            ExecSQL("TRUNCATE " + m_doc.Lines().tableName());
            m_doc.Lines().Open();
        });
        dbgLines->refreshFooter();
        pnlSummary->Refresh();
    }
    edtGudang->setEnabled(!toSupplier);
    edtSupplierTerima->setEnabled(toSupplier);
    if (toSupplier)
        edtGudang->clear();
    else {
        edtSupplierTerima->clear();
        edtAlamatTerima->clear();
    }
    // kirimke holds "supplier" or "gudang".
    m_doc.SetValue("kirimke", toSupplier ? "supplier" : "gudang");
}

void TfrmOrder::productionChanged(bool on)
{
    // Production orders deliver to a warehouse. Turning production on checks rbGudang, which can
    // prompt and clear lines through deliveryChanged, and locks rbSupplier.
    grpMentah->setVisible(on);
    if (on)
        rbGudang->setChecked(true);
    rbSupplier->setEnabled(!on);
}

void TfrmOrder::requireSupplier()
{
    // Item pickers call this first, so no item is searched before a supplier is chosen.
    CheckRequired(edtSupplier->edit(), "Supplier", edtSupplier->key().isNull());
}

void TfrmOrder::pickLine(const QString& keyword)
{
    TKwDataset* ds = m_doc.Lines().lines();
    requireSupplier();
    m_doc.SetValue("kirimke", rbSupplier->isChecked() ? "supplier" : "gudang");
    TDataBarang item;
    // CariBarang signals no choice with an empty kodebarang. A line still being inserted is then
    // cancelled, so no blank row stays.
    CariBarang(keyword, " AND " + m_doc.ItemGroupCondition() + " group by kodebarang", item);
    if (item.kodebarang.isEmpty()) {
        if (ds->state() == TKwDataset::dsInsert)
            ds->cancel();
        return;
    }
    // An empty grid gets a row first so FillLineFromItem has a row to fill; otherwise it fills the
    // current row.
    if (ds->isEmpty())
        ds->append();
    m_doc.FillLineFromItem(item);
}

void TfrmOrder::pickRawMaterial(const QString& keyword)
{
    requireSupplier();
    TDataBarang item;
    CariBarang(keyword, " AND " + TOrderBeliDocument::RawMaterialGroupCondition() + " group by kodebarang",
               item);
    if (item.kodebarang.isEmpty()) {
        if (m_mentah->state() == TKwDataset::dsInsert)
            m_mentah->cancel();
        return;
    }
    if (m_mentah->isEmpty())
        m_mentah->append();
    // The chosen material is written into the current row and posted at once with qty 0, to be
    // typed in afterwards.
    if (!m_mentah->isEditing())
        m_mentah->edit();
    (*m_mentah)["kodebarang"].setValue(item.kodebarang);
    (*m_mentah)["namabarang"].setValue(item.nama);
    (*m_mentah)["idsatuan"].setValue(item.idsatuan);
    (*m_mentah)["satuan"].setValue(item.satuan);
    (*m_mentah)["qty"].setValue("0");
    m_mentah->post();
}

void TfrmOrder::NewOrder()
{
    // Resets the document and rereads the raw-material table. Both dates default to the server's
    // today, and the logged-in user's employee, when there is one, becomes Karyawan 1.
    m_doc.New();
    m_mentah->refresh();
    m_doc.SetValue("kirimke", "gudang");
    const QDate today = KwDB->ServerTime().date();
    dtpTanggal->setDate(today);
    dtpJatuhTempo->setDate(today);
    TDataKaryawan self;
    if (TUser.IdKaryawan > 0 && BacaKaryawan(TUser.IdKaryawan, self))
        edtKaryawan1->setKey(self.idkaryawan, self.nama);
    showDocument();
}

void TfrmOrder::LoadOrder(const QString& number)
{
    m_doc.Load(number);
    m_mentah->refresh();
    const QString s = "SELECT nama FROM supplier WHERE idsupplier=";
    auto key = [this](const char* c) { return m_doc.Value(c); };
    // Ids are turned into numbers before going into the SQL; a null id becomes 0, which finds no
    // row and shows an empty name.
    auto id = [&key](const char* c) { return QString::number(key(c).toLongLong()); };
    dtpTanggal->setDate(key("tanggal").toDate());
    edtSupplier->setKey(key("idsupplier"), NameOf(s + id("idsupplier")));
    edtAlamat->setText(NameOf("SELECT alamat FROM supplier WHERE idsupplier=" + id("idsupplier")));
    edtTermin->setKey(key("idtermin"), NameOf("SELECT termin FROM termin WHERE idtermin=" + id("idtermin")));
    // The due date is recomputed from the order date and term, not read from the document.
    dtpJatuhTempo->setDate(DueDateOnTerms(dtpTanggal->date(), key("idtermin")));
    // Keeps the radio change from prompting or clearing the lines just loaded.
    m_switching = true;
    (m_doc.DeliversToSupplier() ? rbSupplier : rbGudang)->setChecked(true);
    m_switching = false;
    edtGudang->setEnabled(!m_doc.DeliversToSupplier());
    edtSupplierTerima->setEnabled(m_doc.DeliversToSupplier());
    if (!key("idgudang").isNull())
        edtGudang->setKey(key("idgudang"),
                          NameOf("SELECT asalgudang FROM gudang WHERE idgudang=" + id("idgudang")));
    if (!key("idsupplier_terima").isNull()) {
        edtSupplierTerima->setKey(key("idsupplier_terima"), NameOf(s + id("idsupplier_terima")));
        edtAlamatTerima->setText(
            NameOf("SELECT alamat FROM supplier WHERE idsupplier=" + id("idsupplier_terima")));
    }
    // productionChanged does not read m_switching, but the rbGudang check it makes reaches
    // deliveryChanged, which does.
    m_switching = true;
    chkProduksi->setChecked(m_doc.IsProduction());
    m_switching = false;
    const QString k = "SELECT nama FROM karyawan WHERE idkaryawan=";
    edtKaryawan1->setKey(key("idkaryawan1"), NameOf(k + id("idkaryawan1")));
    // The boxes are checked before the keys are set so the fields are enabled. A third employee
    // without a second is unticked again by chkKaryawan3's handler.
    chkKaryawan2->setChecked(!key("idkaryawan2").isNull());
    if (!key("idkaryawan2").isNull())
        edtKaryawan2->setKey(key("idkaryawan2"), NameOf(k + id("idkaryawan2")));
    chkKaryawan3->setChecked(!key("idkaryawan3").isNull());
    if (!key("idkaryawan3").isNull())
        edtKaryawan3->setKey(key("idkaryawan3"), NameOf(k + id("idkaryawan3")));
    showDocument();
}

void TfrmOrder::showDocument()
{
    dbgLines->refreshFooter();
    pnlSummary->Reload();
}

void TfrmOrder::SetReadOnly()
{
    SetViewOnly(true);
    btnSimpan->setVisible(false);
    btnBatal->setText("Tutup");
    // All group boxes are disabled, along with grid editing, item picking and the summary.
    for (QWidget* w : pnlTrans->findChildren<QGroupBox*>())
        w->setEnabled(false);
    dbgLines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgLines->pickItem = nullptr;
    pnlSummary->setEnabled(false);
    chkCetakNota->setVisible(false);
}

void TfrmOrder::gather()
{
    // Dates keep the picked day but take the server's current time of day.
    m_doc.SetValue("tanggal", QDateTime(dtpTanggal->date(), KwDB->ServerTime().time()));
    m_doc.SetValue("jatuhtempo", QDateTime(dtpJatuhTempo->date(), KwDB->ServerTime().time()));
    m_doc.SetValue("idsupplier", edtSupplier->key());
    m_doc.SetValue("idtermin", edtTermin->key());
    m_doc.SetValue("kirimke", rbSupplier->isChecked() ? "supplier" : "gudang");
    // Only the field matching the delivery choice is stored; the other is set to null.
    m_doc.SetValue("idgudang", rbSupplier->isChecked() ? QVariant() : edtGudang->key());
    m_doc.SetValue("idsupplier_terima", rbSupplier->isChecked() ? edtSupplierTerima->key() : QVariant());
    m_doc.SetValue("idkaryawan1", edtKaryawan1->key());
    // Unticked employees are stored as null even if their fields still hold a key.
    m_doc.SetValue("idkaryawan2", chkKaryawan2->isChecked() ? edtKaryawan2->key() : QVariant());
    m_doc.SetValue("idkaryawan3", chkKaryawan3->isChecked() ? edtKaryawan3->key() : QVariant());
    m_doc.SetValue("produksi", chkProduksi->isChecked() ? 1 : 0);
}

void TfrmOrder::save()
{
    gather();
    // MissingField names an empty required field. "Supplier" maps to whichever supplier lookup is
    // empty, and other names map to their widget for CheckRequired.
    const QString missing = m_doc.MissingField();
    const QMap<QString, QWidget*> fields = {{"Termin Pembayaran", edtTermin->edit()},
                                            {"Karyawan", edtKaryawan1->edit()},
                                            {"Gudang", edtGudang->edit()}};
    if (missing == "Supplier")
        CheckRequired((edtSupplier->key().isNull() ? edtSupplier : edtSupplierTerima)->edit(), missing, true);
    else if (!missing.isEmpty())
        CheckRequired(fields.value(missing), missing, true);
    // Pending edits in both datasets are posted before Save writes the document.
    dbgLines->lines()->checkBrowseMode();
    m_mentah->checkBrowseMode();
    m_doc.Save();
}

void TfrmOrder::btnSimpanClick()
{
    RunSave([this] { save(); });
}

bool ShowOrder(const QString& number, QAction* refresh, QWidget* opener, bool viewOnly)
{
    Q_UNUSED(opener);
    // Rights on the order menu are checked before any window is built, for new, existing and
    // view-only alike.
    if (!MayOpenDocument(MenuOrder, number, viewOnly))
        return false;
    TfrmOrder window;
    // The setup lambda fills the window as new or loaded, optionally read-only, and returns the
    // date field as the widget to start on.
    return window.ExecDocument(refresh, [&]() -> QWidget* {
        if (number.isEmpty())
            window.NewOrder();
        else
            window.LoadOrder(number);
        if (viewOnly)
            window.SetReadOnly();
        return window.dtpTanggal;
    });
}

/*
 * Drives the stock transfer entry window: a header with date, employee, source and destination
 * warehouses and a memo, above a line grid bound to the lines of a TMutasiStokDocument. Choosing
 * the source sets the document's source warehouse, and the document supplies the item picker SQL,
 * fills each line from the picked item and checks each quantity. Quantity checks are queued
 * through lineTyped so that they run once the grid has finished with its editor. save() validates
 * the header, writes it into the document and saves, and the after-save handler confirms the save
 * and may print the slip.
 */
#include "stock/ui/TfrmMutasiBarang.h"

#include "access/HakAkses.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "db/TypeUnit.h"
#include "framework/ui/KwDatasetModel.h"
#include "framework/ui/MenuWindow.h"
#include "framework/ui/TDocumentLineGrid.h"
#include "framework/ui/TKwLookupEdit.h"
#include "framework/ui/TfrmCariBarang.h"
#include "master/MasterRecords.h"
#include "master/ui/TfrmDataGudang.h"
#include "master/ui/TfrmDataKaryawan.h"
#include "outgoing/ui/OutgoingFields.h"
#include "printing/ui/KwReportDesignerWindow.h"
#include "printing/ui/KwReportPreview.h"
#include "printing/ui/KwReports.h"
#include "trade/TradeLineTable.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"
#include "util/ui/KwComponents.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

const char* const TfrmMutasiBarang::MsgSourceChange = "Data akan dihapus jika Gudang Asal berbeda.";

namespace {

const int MenuMutasi = 17;

// Builds a grid column; readOnly marks columns the clerk cannot type into.
TKwColumn Col(const QString& field, const QString& title, int width, bool readOnly = false)
{
    TKwColumn c(field, title, width);
    c.readOnly = readOnly;
    return c;
}

// The units a line may be counted in: the item's base unit and its conversions.
QVector<TDocumentUnit> UnitsOf(const QString& kodebarang)
{
    QVector<TDocumentUnit> units;
    // Each row gives a unit id, its name and jumlahasli read as a Decimal. The result is what the
    // grid offers as the line's unit choices.
    for (const QVariantMap& row : GetRows(OutgoingUnitsSQL(kodebarang)))
        units.append({row.value("idsatuan").toInt(), row.value("satuan").toString(),
                      Decimal::fromVariant(row.value("jumlahasli"))});
    return units;
}

} // namespace

TfrmMutasiBarang::TfrmMutasiBarang(QWidget* parent) : TfrmTransaksi(parent)
{
    QVBoxLayout* layout =
        SetUpDocumentWindow("frmMutasiBarang", "Mutasi Barang", "_MutasiStok", QSize(860, 600));
    // The document is started before the grid is bound to its lines dataset.
    m_doc.New();

    layout->addWidget(buildHeader());

    dbgLines =
        new TDocumentLineGrid(m_doc.Lines(),
                              {Col("kodebarang", "Kode Barang", 110),
                               Col("namabarang", "Nama Barang", 260, true), Col("qty", "Qty Mutasi", 100),
                               Col("qtyada", "Qty Tersedia", 100, true), Col("satuan", "Satuan", 90)},
                              pnlTrans);
    // The grid's item search goes through pickLine, which requires a source warehouse first.
    dbgLines->pickItem = [this](const QString& keyword) { pickLine(keyword); };
    dbgLines->unitsOf = UnitsOf;
    layout->addWidget(dbgLines, 1);
    // Every stored change of a line (its unit, a line removed) and every typed quantity is
    // checked against what the source holds.
    connect(dbgLines, &TDocumentLineGrid::linesChanged, this, [this] { lineTyped(-1); });
    connect(m_doc.Lines(), &TKwDataset::fieldChanged, this, &TfrmMutasiBarang::lineTyped);

    chkCetakNota = new QCheckBox("Cetak Nota", pnlButton);
    chkCetakNota->setObjectName("chkCetakNota");
    // The print box goes in front of the existing buttons.
    static_cast<QHBoxLayout*>(pnlButton->layout())->insertWidget(0, chkCetakNota);

    _OnAfterSaved->SetHandler([this] {
        ShowInfo("Data telah disimpan.");
        printAfterSave();
    });
}

QWidget* TfrmMutasiBarang::buildHeader()
{
    auto* group = new QGroupBox("Data Mutasi", pnlTrans);
    auto* form = new QFormLayout(group);
    dtpTanggal = OutgoingFields::DateField(group, "dtpTanggal");
    edtKaryawan = OutgoingFields::Lookup(group, "edtKaryawan");
    edtAsal = OutgoingFields::Lookup(group, "edtAsal");
    edtTujuan = OutgoingFields::Lookup(group, "edtTujuan");
    mmoMemo = new QPlainTextEdit(group);
    mmoMemo->setObjectName("mmoMemo");
    mmoMemo->setTabChangesFocus(true);
    mmoMemo->setMaximumHeight(54);
    form->addRow("Tanggal Mutasi", dtpTanggal);
    form->addRow("Karyawan", edtKaryawan);
    form->addRow("Asal Gudang", edtAsal);
    form->addRow("Tujuan Gudang", edtTujuan);
    form->addRow("Memo", mmoMemo);
    // Each search runs inside RunAction.
    edtKaryawan->OnSearch = [this] { RunAction(this, [this] { chooseEmployee(); }); };
    edtAsal->OnSearch = [this] { RunAction(this, [this] { chooseSource(); }); };
    edtTujuan->OnSearch = [this] { RunAction(this, [this] { chooseDestination(); }); };
    connect(dtpTanggal, &QDateEdit::editingFinished, this,
            [this] { RunAction(this, [this] { dateChanged(); }); });
    return group;
}

void TfrmMutasiBarang::focusAfter(TKwLookupEdit* field)
{
    // Chosen: the clerk goes on with the next field.
    field->button()->setFocus();
    // Focus goes to the field's own button first, so that moving to the next child leaves this
    // field.
    focusNextPrevChild(true);
}

void TfrmMutasiBarang::chooseEmployee()
{
    TDataKaryawan d;
    // A cancelled search, or one that yields a null id, keeps the current employee.
    if (!CariKaryawan(edtKaryawan->text(), d) || d.idkaryawan.isNull())
        return;
    edtKaryawan->setKey(d.idkaryawan, d.nama);
    focusAfter(edtKaryawan);
}

void TfrmMutasiBarang::chooseSource()
{
    // A pending line edit is posted first so that ItemLineCount counts it.
    m_doc.Lines()->checkBrowseMode();
    if (m_doc.ItemLineCount() > 0)
        ShowWarning(MsgSourceChange);
    TDataGudang d;
    if (!CariGudang(edtAsal->text(), d) || d.idgudang.isNull())
        return;
    m_doc.SetSource(d.idgudang);
    edtAsal->setKey(d.idgudang, d.asalgudang);
    focusAfter(edtAsal);
}

void TfrmMutasiBarang::chooseDestination()
{
    TDataGudang d;
    if (!CariGudang(edtTujuan->text(), d) || d.idgudang.isNull())
        return;
    // The destination is compared by integer id with the source; choosing the same warehouse shows
    // a message and sends the clerk back to the text.
    if (!m_doc.Source().isNull() && d.idgudang.toInt() == m_doc.Source().toInt()) {
        ShowInfo(TMutasiStokDocument::MsgSameWarehouse);
        edtTujuan->edit()->setFocus();
        return;
    }
    m_doc.SetDestination(d.idgudang);
    edtTujuan->setKey(d.idgudang, d.asalgudang);
    focusAfter(edtTujuan);
}

void TfrmMutasiBarang::dateChanged()
{
    // Nothing happens while the picker still shows the document's date.
    if (dtpTanggal->date() == m_doc.Date())
        return;
    // SetDate returns a message when it corrects something, and an empty string when it does not;
    // only a non-empty message is shown.
    const QString corrected = m_doc.SetDate(dtpTanggal->date());
    if (!corrected.isEmpty())
        ShowInfo(corrected);
}

void TfrmMutasiBarang::pickLine(const QString& keyword)
{
    TKwDataset* ds = m_doc.Lines();
    // Cancels only a line still being inserted, so a stored line is never removed here.
    auto dropNewLine = [ds] {
        if (ds->state() == TKwDataset::dsInsert)
            ds->cancel();
    };
    // Without a source the blank new line is dropped before the missing "Gudang Asal" is reported.
    if (edtAsal->key().isNull())
        dropNewLine();
    CheckRequired(edtAsal->edit(), "Gudang Asal", edtAsal->key().isNull());
    TDataBarang item;
    CariBarang(keyword, m_doc.ItemPickerSQL(), item);
    if (item.kodebarang.isEmpty())
        return dropNewLine();
    // In an empty dataset a line is appended so that the item has a row to fill.
    if (ds->isEmpty())
        ds->append();
    m_doc.FillLineFromItem(item);
    focusQty();
}

void TfrmMutasiBarang::lineTyped(int field)
{
    // A quantity typed (or a line stored): checked once the view is done with its editor.
    TKwDataset* ds = m_doc.Lines();
    // Field indexes at or past fieldCount are ignored, and so is every call while a check is
    // already queued. With several quick changes, only one check is therefore pending.
    if (field >= ds->fieldCount() || m_checkQueued)
        return;
    // -1 passes through; a real field passes only when it is named qty, in any letter case.
    if (field >= 0 && ds->field(field)->fieldName().toLower() != "qty")
        return;
    m_checkQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The flag is reset only after the check has run, so changes made by the check itself
            // do not queue another one.
            RunAction(this, [this] { checkQty(); });
            m_checkQueued = false;
        },
        Qt::QueuedConnection);
}

void TfrmMutasiBarang::checkQty()
{
    // A hidden window, for example after it has closed, is not checked.
    if (!isVisible())
        return;
    // The check reads the lines again: the cursor stays on its cell.
    const int column = dbgLines->currentIndex().column();
    const bool focused = dbgLines->hasFocus();
    const QString message = m_doc.CheckLineQty();
    if (message.isEmpty()) {
        // The current cell is restored on the current record in the same column, and focus is
        // restored only if the grid had it.
        if (column >= 0)
            dbgLines->setCurrentIndex(dbgLines->gridModel()->index(m_doc.Lines()->recNo(), column));
        if (focused)
            dbgLines->setFocus();
        return;
    }
    // The message explains the correction, and the clerk is put back on the quantity.
    ShowInfo(message);
    focusQty();
}

void TfrmMutasiBarang::focusQty()
{
    // The clerk types the quantity (again).
    dbgLines->setFocus();
    // Selects the qty column on the current record's row.
    dbgLines->setCurrentIndex(
        dbgLines->gridModel()->index(m_doc.Lines()->recNo(), dbgLines->columnOfField("qty")));
}

void TfrmMutasiBarang::NewMutasi()
{
    m_doc.New();
    dtpTanggal->setDate(m_doc.Date());
    for (TKwLookupEdit* e : {edtKaryawan, edtAsal, edtTujuan})
        e->clear();
    TDataKaryawan self;
    // The logged-in user's employee is filled in only when IdKaryawan is positive and the record
    // can be read.
    if (TUser.IdKaryawan > 0 && BacaKaryawan(TUser.IdKaryawan, self))
        edtKaryawan->setKey(self.idkaryawan, self.nama);
    mmoMemo->clear();
}

void TfrmMutasiBarang::LoadMutasi(const QString& number)
{
    m_doc.Load(number);
    dtpTanggal->setDate(m_doc.Date());
    auto name = [](const QString& sql, const QVariant& id) {
        // The id is formatted as a number before it is appended to the SQL.
        return KwDB->GetString(sql + QString::number(id.toLongLong()));
    };
    const QVariant karyawan = m_doc.Value("idkaryawan");
    edtKaryawan->clear();
    // A stored transfer without an employee leaves the lookup empty.
    if (!karyawan.isNull())
        edtKaryawan->setKey(karyawan, name("SELECT nama FROM karyawan WHERE idkaryawan=", karyawan));
    edtAsal->setKey(m_doc.Source(), name("SELECT asalgudang FROM gudang WHERE idgudang=", m_doc.Source()));
    edtTujuan->setKey(m_doc.Destination(),
                      name("SELECT asalgudang FROM gudang WHERE idgudang=", m_doc.Destination()));
    mmoMemo->setPlainText(m_doc.Value("memo").toString());
}

void TfrmMutasiBarang::printAfterSave()
{
    // Runs only when "Cetak Nota" is ticked. A print failure only warns, because the document is
    // already saved.
    if (!chkCetakNota->isChecked())
        return;
    try {
        PrintNota(dkMutasi, m_doc.Number(), 0);
    } catch (const std::exception& e) {
        ShowWarning(QStringLiteral("Tidak bisa mencetak nota\r\nPesan kesalahan : ") +
                    QString::fromUtf8(e.what()));
    }
}

void TfrmMutasiBarang::save()
{
    // Applies a typed date that has not been left yet before anything else is checked.
    dateChanged();
    CheckRequired(edtKaryawan->edit(), "Karyawan", edtKaryawan->key().isNull());
    CheckRequired(edtAsal->edit(), "Gudang Asal", edtAsal->key().isNull());
    CheckRequired(edtTujuan->edit(), "Gudang Tujuan", edtTujuan->key().isNull());
    // The two warehouses are compared again here, because they may have been loaded or typed
    // without passing through chooseDestination; EAbort stops the save.
    if (edtAsal->key().toInt() == edtTujuan->key().toInt()) {
        ShowInfo(TMutasiStokDocument::MsgSameWarehouse);
        edtTujuan->edit()->setFocus();
        throw EAbort();
    }
    // Pending line edits are posted before the header values are written and the document is
    // saved.
    m_doc.Lines()->checkBrowseMode();
    m_doc.SetValue("tanggal", dtpTanggal->date());
    m_doc.SetValue("idkaryawan", edtKaryawan->key());
    m_doc.SetValue("memo", mmoMemo->toPlainText());
    m_doc.Save();
}

void TfrmMutasiBarang::btnSimpanClick()
{
    // RunSave wraps save().
    RunSave([this] { save(); });
}

bool ShowMutasiBarang(const QString& number, QAction* refresh, QWidget* opener)
{
    Q_UNUSED(opener);
    // MayOpenDocument decides, from menu entry 17 and whether a number is given, whether the
    // window may open.
    if (!MayOpenDocument(MenuMutasi, number))
        return false;
    TfrmMutasiBarang window;
    // The lambda fills the window with a new or a stored transfer and returns the date picker to
    // ExecDocument.
    return window.ExecDocument(refresh, [&]() -> QWidget* {
        if (number.isEmpty())
            window.NewMutasi();
        else
            window.LoadMutasi(number);
        return window.dtpTanggal;
    });
}

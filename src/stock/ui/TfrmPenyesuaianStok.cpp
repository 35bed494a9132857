/*
 * Drives the stock adjustment entry window: a header with date, employee, adjustment type and
 * memo, a line grid of counted stock per item and warehouse, and a read-only total. The data lives
 * in a TStokTakingDocument: picking an item fills a line, the warehouse ellipsis sets the line's
 * warehouse, and typed counts or prices queue a RecalcLine, after which the total is refreshed.
 * The event filter and dateLeft together watch the date: leaving the date picker with a new date
 * asks before the lines are emptied. save() runs that date step first, then the required checks,
 * then writes the header and saves.
 */
#include "stock/ui/TfrmPenyesuaianStok.h"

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
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"
#include "util/ui/KwComponents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

const char* const TfrmPenyesuaianStok::MsgDateChange =
    "Data detail akan dikosongkan jika tanggal berubah. Lanjutkan?";

namespace {

const int MenuPenyesuaian = 16;

// Columns sharing a group, such as "Qty", appear under one heading. readOnly keeps the clerk from
// typing into a column.
TKwColumn Col(const QString& field, const QString& title, int width, const QString& group = QString(),
              bool readOnly = false)
{
    TKwColumn c(field, title, width);
    c.group = group;
    c.readOnly = readOnly;
    return c;
}

QVector<TKwColumn> LineColumns()
{
    // Of the three Qty columns, only Sekarang can be edited; Sebelum and Adjust are read-only.
    return {Col("kodebarang", "Kode", 100),
            Col("namabarang", "Nama Barang", 220, QString(), true),
            Col("asalgudang", "Penyimpanan", 140),
            Col("sekarang", "Sekarang", 80, "Qty"),
            Col("sebelum", "Sebelum", 80, "Qty", true),
            Col("qty", "Adjust", 80, "Qty", true),
            Col("satuan", "Satuan", 70, QString(), true),
            Col("harga", "Harga Jual", 100),
            Col("memo", "Memo", 160)};
}

} // namespace

TfrmPenyesuaianStok::TfrmPenyesuaianStok(QWidget* parent) : TfrmTransaksi(parent)
{
    QVBoxLayout* layout =
        SetUpDocumentWindow("frmPenyesuaianStok", "Penyesuaian Stok", "_PenyesuaianStok", QSize(1000, 620));
    // The document is started before the grid is bound to its lines dataset.
    m_doc.New();

    layout->addWidget(buildHeader());

    dbgLines = new TDocumentLineGrid(m_doc.Lines(), LineColumns(), pnlTrans);
    dbgLines->pickItem = [this](const QString& keyword) { pickLine(keyword); };
    // The ellipsis on the Penyesuaian column opens the warehouse picker for the current line.
    dbgLines->SetEllipsis("asalgudang", [this] { chooseWarehouse(); });
    // A line stays without a warehouse until its item is picked.
    dbgLines->onNewLine = [](TKwDataset& d) { d["idgudang"].setValue(0); };
    layout->addWidget(dbgLines, 1);
    // Any stored change to the lines refreshes the total.
    connect(dbgLines, &TDocumentLineGrid::linesChanged, this, [this] { refreshTotal(); });
    connect(m_doc.Lines(), &TKwDataset::fieldChanged, this, &TfrmPenyesuaianStok::lineTyped);

    auto* totalRow = new QHBoxLayout;
    totalRow->addStretch(1);
    totalRow->addWidget(new QLabel("Total", pnlTrans));
    edtTotal = new QLineEdit(pnlTrans);
    edtTotal->setObjectName("edtTotal");
    edtTotal->setReadOnly(true);
    // The total cannot be typed into or tabbed onto.
    edtTotal->setFocusPolicy(Qt::NoFocus);
    edtTotal->setAlignment(Qt::AlignRight);
    edtTotal->setMinimumWidth(160);
    totalRow->addWidget(edtTotal);
    layout->addLayout(totalRow);

    chkCetakNota = new QCheckBox("Cetak Nota", pnlButton);
    chkCetakNota->setObjectName("chkCetakNota");
    static_cast<QHBoxLayout*>(pnlButton->layout())->insertWidget(0, chkCetakNota);

    _OnAfterSaved->SetHandler([this] {
        ShowInfo("Data telah disimpan.");
        printAfterSave();
    });
}

QWidget* TfrmPenyesuaianStok::buildHeader()
{
    auto* group = new QGroupBox("Data Penyesuaian", pnlTrans);
    auto* form = new QFormLayout(group);
    dtpTanggal = OutgoingFields::DateField(group, "dtpTanggal");
    // Lets eventFilter see the picker's focus events.
    dtpTanggal->installEventFilter(this);
    edtKaryawan = OutgoingFields::Lookup(group, "edtKaryawan");
    cmbTipe = new QComboBox(group);
    cmbTipe->setObjectName("cmbTipe");
    mmoMemo = new QPlainTextEdit(group);
    mmoMemo->setObjectName("mmoMemo");
    mmoMemo->setTabChangesFocus(true);
    mmoMemo->setMaximumHeight(54);
    form->addRow("Tanggal", dtpTanggal);
    form->addRow("Karyawan", edtKaryawan);
    form->addRow("Tipe", cmbTipe);
    form->addRow("Memo", mmoMemo);
    edtKaryawan->OnSearch = [this] { RunAction(this, [this] { chooseEmployee(); }); };
    connect(dtpTanggal, &QDateEdit::editingFinished, this,
            [this] { RunAction(this, [this] { dateLeft(); }); });
    // Fills the type box when the header is built.
    readTypes();
    return group;
}

void TfrmPenyesuaianStok::readTypes()
{
    cmbTipe->clear();
    for (const QVariantMap& row : GetRows("SELECT id, tipe FROM stoktaking_tipe ORDER BY id"))
        cmbTipe->addItem(row.value("tipe").toString(), row.value("id"));
    // An empty stoktaking_tipe table leaves no selection, which the "Tipe" check in save() then
    // rejects.
    cmbTipe->setCurrentIndex(cmbTipe->count() > 0 ? 0 : -1);
}

bool TfrmPenyesuaianStok::eventFilter(QObject* watched, QEvent* event)
{
    // The date the picker had when it received the focus: leaving it with another one asks
    // before the lines are emptied.
    if (watched == dtpTanggal && event->type() == QEvent::FocusIn && !m_askingDate)
        m_dateOnFocus = dtpTanggal->date();
    return TfrmTransaksi::eventFilter(watched, event);
}

void TfrmPenyesuaianStok::dateLeft()
{
    const QDate date = dtpTanggal->date();
    // The guard stops the editingFinished fired while the confirmation is open from asking a
    // second time.
    if (m_askingDate || date == m_doc.Date())
        return;
    m_askingDate = true;
    // Done resets m_askingDate on every exit, including the EAbort thrown below.
    struct Done
    {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_askingDate};
    // A pending line edit is posted first so that ItemLineCount counts it.
    m_doc.Lines()->checkBrowseMode();
    if (m_doc.ItemLineCount() > 0) {
        if (!ShowConfirm(MsgDateChange)) {
            // Declining puts the document's date back in the picker and stops with EAbort. The
            // lines stay as they were.
            dtpTanggal->setDate(m_doc.Date());
            m_dateOnFocus = m_doc.Date();
            dtpTanggal->setFocus();
            throw EAbort();
        }
        // The lines are emptied before the new date is set.
        m_doc.ClearLines();
    }
    m_doc.SetDate(date);
    m_dateOnFocus = date;
    refreshTotal();
}

void TfrmPenyesuaianStok::chooseEmployee()
{
    TDataKaryawan d;
    if (!CariKaryawan(edtKaryawan->text(), d) || d.idkaryawan.isNull())
        return;
    edtKaryawan->setKey(d.idkaryawan, d.nama);
    // Chosen: the clerk goes on with the next field.
    edtKaryawan->button()->setFocus();
    focusNextPrevChild(true);
}

void TfrmPenyesuaianStok::pickLine(const QString& keyword)
{
    TKwDataset* ds = m_doc.Lines();
    TDataBarang item;
    CariBarang(keyword, m_doc.ItemPickerSQL(), item);
    // A search that finds nothing drops a line still being inserted.
    if (item.kodebarang.isEmpty()) {
        if (ds->state() == TKwDataset::dsInsert)
            ds->cancel();
        return;
    }
    if (ds->isEmpty())
        ds->append();
    try {
        // FillLineFromItem may throw EKwError. The error is rethrown after the cleanup below, so
        // the caller still sees it.
        m_doc.FillLineFromItem(item);
    } catch (const EKwError&) {
        // The item is on another line in that warehouse: a line just started goes again.
        if (ds->state() == TKwDataset::dsInsert && (*ds)["kodebarang"].asString().isEmpty())
            ds->cancel();
        throw;
    }
    refreshTotal();
    // A line of an item kept in no warehouse waits for its warehouse, any other for its count.
    focusColumn((*ds)["asalgudang"].asString().isEmpty() ? "asalgudang" : "sekarang");
}

// Runs only on a line that has an item. A cancelled warehouse search discards the line's pending
// edits.
void TfrmPenyesuaianStok::chooseWarehouse()
{
    TKwDataset* ds = m_doc.Lines();
    if (ds->isEmpty() || (*ds)["kodebarang"].asString().isEmpty())
        return;
    TDataGudang d;
    if (!CariGudang((*ds)["asalgudang"].asString(), d) || d.idgudang.isNull()) {
        if (ds->isEditing())
            ds->cancel();
        return;
    }
    // The document stores both the id and the name of the warehouse on the current line.
    m_doc.SetLineWarehouse(d.idgudang, d.asalgudang);
    refreshTotal();
    focusColumn("sekarang");
}

void TfrmPenyesuaianStok::lineTyped(int field)
{
    // A count or price typed: the difference follows once the view is done with its editor.
    TKwDataset* ds = m_doc.Lines();
    // Negative or out-of-range field indexes are ignored, and so is every change while a
    // recalculation is already queued.
    if (field < 0 || field >= ds->fieldCount() || m_recalcQueued)
        return;
    const QString name = ds->field(field)->fieldName().toLower();
    if (name != "sekarang" && name != "harga")
        return;
    m_recalcQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The flag is reset before the recalculation, so a field changed by RecalcLine can
            // queue one more pass.
            m_recalcQueued = false;
            RunAction(this, [this] {
                TKwDataset* lines = m_doc.Lines();
                // A line without an item is not recalculated, but the total is still refreshed.
                if (!lines->isEmpty() && !(*lines)["kodebarang"].asString().isEmpty())
                    m_doc.RecalcLine();
            });
            refreshTotal();
        },
        Qt::QueuedConnection);
}

void TfrmPenyesuaianStok::focusColumn(const QString& field)
{
    dbgLines->setFocus();
    dbgLines->setCurrentIndex(
        dbgLines->gridModel()->index(m_doc.Lines()->recNo(), dbgLines->columnOfField(field)));
}

void TfrmPenyesuaianStok::refreshTotal()
{
    // The document's total is shown with two decimal places.
    edtTotal->setText(FormatDecimal(m_doc.Total(), 2));
}

void TfrmPenyesuaianStok::NewPenyesuaian()
{
    m_doc.New();
    dtpTanggal->setDate(m_doc.Date());
    // The remembered focus date is reset along with the picker.
    m_dateOnFocus = m_doc.Date();
    edtKaryawan->clear();
    TDataKaryawan self;
    if (TUser.IdKaryawan > 0 && BacaKaryawan(TUser.IdKaryawan, self))
        edtKaryawan->setKey(self.idkaryawan, self.nama);
    // The types are read again, so that a new adjustment starts on the first type.
    readTypes();
    mmoMemo->clear();
    refreshTotal();
}

void TfrmPenyesuaianStok::LoadPenyesuaian(const QString& number)
{
    m_doc.Load(number);
    dtpTanggal->setDate(m_doc.Date());
    m_dateOnFocus = m_doc.Date();
    const QVariant karyawan = m_doc.Value("idkaryawan");
    edtKaryawan->clear();
    if (!karyawan.isNull())
        edtKaryawan->setKey(karyawan, KwDB->GetString("SELECT nama FROM karyawan WHERE idkaryawan=" +
                                                      QString::number(karyawan.toLongLong())));
    // findData returns -1 when the stored idtipe is not in the list. That leaves no selection,
    // which save() then rejects.
    const int tipe = cmbTipe->findData(m_doc.Value("idtipe").toInt());
    cmbTipe->setCurrentIndex(tipe);
    mmoMemo->setPlainText(m_doc.Value("memo").toString());
    refreshTotal();
}

void TfrmPenyesuaianStok::printAfterSave()
{
    if (!chkCetakNota->isChecked())
        return;
    try {
        // A print failure only warns, because the adjustment is already saved.
        PrintNota(dkPenyesuaian, m_doc.Number(), 0);
    } catch (const std::exception& e) {
        ShowWarning(QStringLiteral("Tidak bisa mencetak nota\r\nPesan kesalahan : ") +
                    QString::fromUtf8(e.what()));
    }
}

void TfrmPenyesuaianStok::save()
{
    // A date typed but not left yet is confirmed here first; declining stops the save.
    dateLeft();
    CheckRequired(cmbTipe, "Tipe", cmbTipe->currentIndex() < 0);
    CheckRequired(edtKaryawan->edit(), "Karyawan", edtKaryawan->key().isNull());
    TKwDataset* lines = m_doc.Lines();
    lines->checkBrowseMode();
    // An incomplete line is reported with focus on the grid, before any header value is written.
    if (m_doc.HasIncompleteLine())
        FocusAndWarn(dbgLines, TStokTakingDocument::MsgLineIncomplete);
    m_doc.SetValue("tanggal", dtpTanggal->date());
    m_doc.SetValue("idtipe", cmbTipe->currentData());
    m_doc.SetValue("idkaryawan", edtKaryawan->key());
    m_doc.SetValue("memo", mmoMemo->toPlainText());
    m_doc.Save();
}

void TfrmPenyesuaianStok::btnSimpanClick()
{
    RunSave([this] { save(); });
}

bool ShowPenyesuaianStok(const QString& number, QAction* refresh, QWidget* opener)
{
    Q_UNUSED(opener);
    // MayOpenDocument decides, from menu entry 16 and whether a number is given, whether the
    // window may open.
    if (!MayOpenDocument(MenuPenyesuaian, number))
        return false;
    TfrmPenyesuaianStok window;
    // The lambda fills the window with a new or a stored adjustment and returns the date picker to
    // ExecDocument.
    return window.ExecDocument(refresh, [&]() -> QWidget* {
        if (number.isEmpty())
            window.NewPenyesuaian();
        else
            window.LoadPenyesuaian(number);
        return window.dtpTanggal;
    });
}

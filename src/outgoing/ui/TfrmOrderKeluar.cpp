/*
 * The entry window of an outgoing order. The constructor builds the header, the line grid and a
 * summary with its amounts hidden, and wires every line change to a deferred stock check.
 * ShowOrderKeluar then calls NewOrder or LoadOrder to fill the fields from the document, and
 * SetReadOnly may follow. A save copies the header fields back into the document before storing
 * it. Items can be picked only once a requester is set, and choosing another requester drops the
 * lines. checkLine edits the line it checks, so m_checking keeps those edits from running it
 * again.
 */
#include "outgoing/ui/TfrmOrderKeluar.h"

#include "access/HakAkses.h"
#include "access/TUser.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "db/TypeUnit.h"
#include "framework/ui/MenuWindow.h"
#include "framework/ui/TKwLookupEdit.h"
#include "framework/ui/TfrmCariBarang.h"
#include "outgoing/ui/OutgoingFields.h"
#include "printing/ui/KwReportDesignerWindow.h"
#include "printing/ui/KwReportPreview.h"
#include "printing/ui/KwReports.h"
#include "trade/ui/TTradeLineGrid.h"
#include "trade/ui/TTradeSummary.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"
#include "util/ui/KwComponents.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace OutgoingFields;

namespace {
// The menu entry whose add, change and view rights MayOpenDocument checks for this window.
const int MenuOrderKeluar = 27;
} // namespace

TfrmOrderKeluar::TfrmOrderKeluar(QWidget* parent) : TfrmTransaksi(parent)
{
    QVBoxLayout* layout = SetUpDocumentWindow("frmOrderKeluar", "Permintaan Barang Keluar",
                                              "_OrderBarangKeluar", QSize(960, 620));
    // The document is emptied before the grid and summary are built, so that both start from empty
    // lines.
    m_doc.New();

    layout->addWidget(buildHeader());
    dbgLines = new TTradeLineGrid(&m_doc.Lines(), pnlTrans);
    ShowOutgoingColumns(dbgLines, false);
    // The grid hands the typed keyword to pickLine whenever the clerk asks for an item in a line.
    dbgLines->pickItem = [this](const QString& k) { pickLine(k); };
    layout->addWidget(dbgLines, 1);
    pnlSummary = new TTradeSummary(&m_doc, pnlTrans);
    pnlSummary->SetAmountsVisible(false);
    layout->addWidget(pnlSummary);
    connect(dbgLines, &TDocumentLineGrid::linesChanged, pnlSummary, &TTradeSummary::Refresh);
    // Every change of a line is checked against the stock once the line is stored.
    connect(dbgLines, &TDocumentLineGrid::linesChanged, this,
            [this] { QTimer::singleShot(0, this, [this] { RunAction(this, [this] { checkLine(); }); }); });

    chkCetakNota = new QCheckBox("Cetak Nota", pnlButton);
    chkCetakNota->setObjectName("chkCetakNota");
    // The button panel's layout is taken as a horizontal row, and index 0 puts the checkbox before
    // its buttons.
    static_cast<QHBoxLayout*>(pnlButton->layout())->insertWidget(0, chkCetakNota);

    // After a save the info message comes first. Only if "Cetak Nota" is ticked is the saved
    // number's note printed. A print failure is shown as a warning and leaves the saved order as
    // it is.
    _OnAfterSaved->SetHandler([this] {
        ShowInfo("Data telah disimpan.");
        if (!chkCetakNota->isChecked())
            return;
        try {
            PrintNota(dkOrderBarangKeluar, m_doc.Number(), 0);
        } catch (const std::exception& e) {
            ShowWarning(QStringLiteral("Tidak bisa mencetak nota\r\nPesan kesalahan : ") +
                        QString::fromUtf8(e.what()));
        }
    });
}

QWidget* TfrmOrderKeluar::buildHeader()
{
    auto* header = new QWidget(pnlTrans);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);

    auto* grpData = new QGroupBox("Data Barang Keluar", header);
    auto* dataForm = new QFormLayout(grpData);
    chkReferensi = new QCheckBox("No Referensi", grpData);
    chkReferensi->setObjectName("chkReferensi");
    edtReferensi = new QLineEdit(grpData);
    edtReferensi->setObjectName("edtReferensi");
    // The reference is kept to 20 characters.
    edtReferensi->setMaxLength(20);
    dtpTanggal = DateField(grpData, "dtpTanggal");
    edtKepada = Lookup(grpData, "edtKepada");
    edtDeptKepada = ReadOnly(grpData, "edtDeptKepada");
    dataForm->addRow(chkReferensi, edtReferensi);
    dataForm->addRow("Tgl Barang Keluar", dtpTanggal);
    dataForm->addRow("Kepada", edtKepada);
    dataForm->addRow("Dept.", edtDeptKepada);
    row->addWidget(grpData, 1);

    auto* pemohon = new QGroupBox("Data Pemohon", header);
    auto* pemohonForm = new QFormLayout(pemohon);
    edtPemohon = Lookup(pemohon, "edtPemohon");
    edtDeptPemohon = ReadOnly(pemohon, "edtDeptPemohon");
    pemohonForm->addRow("Pemohon", edtPemohon);
    pemohonForm->addRow("Dept.", edtDeptPemohon);
    row->addWidget(pemohon, 1);

    ConnectReference(chkReferensi, edtReferensi);
    // Choosing an employee fills the key and the department field. Focus moves on only when one
    // was actually chosen.
    edtKepada->OnSearch = [this] {
        RunAction(this, [this] {
            if (ChooseEmployee(edtKepada, edtDeptKepada))
                focusAfter(edtKepada);
        });
    };
    edtPemohon->OnSearch = [this] { RunAction(this, [this] { choosePemohon(); }); };
    return header;
}

// Focus goes to the lookup's own button first, so that the next focus step starts after the whole
// lookup rather than landing on its button.
void TfrmOrderKeluar::focusAfter(TKwLookupEdit* field)
{
    // Chosen: the clerk goes on with the next field.
    field->button()->setFocus();
    focusNextPrevChild(true);
}

void TfrmOrderKeluar::choosePemohon()
{
    // The key is taken before the dialog opens, so a change of requester can be told apart from
    // choosing the same one again.
    const QVariant before = edtPemohon->key();
    if (!ChooseEmployee(edtPemohon, edtDeptPemohon))
        return;
    // Another requester asks for other goods: the lines entered so far go.
    if (edtPemohon->key() != before && !m_doc.Lines().lines()->isEmpty()) {
        // The totals and footer are redrawn after the clear, because clearing the lines alone does
        // not update them.
        m_doc.Lines().Clear();
        dbgLines->refreshFooter();
        pnlSummary->Refresh();
    }
    focusAfter(edtPemohon);
}

void TfrmOrderKeluar::pickLine(const QString& keyword)
{
    TKwDataset* ds = m_doc.Lines().lines();
    // These checks run before the picker opens: the requester, and the reference when its box is
    // ticked.
    CheckRequired(edtPemohon->edit(), "Pemohon", edtPemohon->key().isNull());
    if (chkReferensi->isChecked())
        CheckRequired(edtReferensi, "no referensi", edtReferensi->text().trimmed().isEmpty());
    TDataBarang item;
    // The picker offers only what the order's item SQL selects.
    CariBarang(keyword, TOrderKeluarDocument::ItemPickerSQL(), item);
    // An empty item code means nothing was chosen. A row still being inserted is cancelled so that
    // no blank line stays behind.
    if (item.kodebarang.isEmpty()) {
        if (ds->state() == TKwDataset::dsInsert)
            ds->cancel();
        return;
    }
    // With no rows at all, one is appended so that FillLineFromItem has a row to fill. Otherwise
    // the current row, such as the one the grid is inserting, takes the item.
    if (ds->isEmpty())
        ds->append();
    m_doc.FillLineFromItem(item);
    dbgLines->refreshFooter();
    pnlSummary->Refresh();
    // checkLine returns at once while the row is still being edited. In that case the deferred
    // check run after the line is stored does the work.
    checkLine();
}

void TfrmOrderKeluar::focusQty()
{
    // The clerk types the quantity again.
    TKwDataset* ds = m_doc.Lines().lines();
    dbgLines->setFocus();
    // The cursor is put on the qty cell of the current record, so the clerk can type the quantity
    // again.
    dbgLines->setCurrentIndex(dbgLines->gridModel()->index(ds->recNo(), dbgLines->columnOfField("qty")));
}

void TfrmOrderKeluar::checkLine()
{
    TKwDataset* ds = m_doc.Lines().lines();
    // The check is skipped when it is already running (its own edits emit linesChanged), when the
    // window is hidden, when there are no lines, or while a row is still in edit.
    if (m_checking || !isVisible() || ds->isEmpty() || ds->isEditing())
        return;
    m_checking = true;
    // The guard clears m_checking on every return and also when an exception leaves the method.
    struct Done
    {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_checking};
    // A negative quantity is set to 0 and the line is recalculated before the warning, so the
    // totals never show the negative value.
    if (Decimal::fromVariant((*ds)["qty"].value()) < Decimal()) {
        ds->edit();
        (*ds)["qty"].setValue("0");
        m_doc.Lines().RecalcLine();
        pnlSummary->Refresh();
        ShowWarning("qty tidak boleh kurang dari 0");
        focusQty();
        return;
    }
    // Availability is re-read first, so the limit uses current stock. When LimitLineToStock
    // reports that it lowered the line, the totals are redrawn and the clerk is told.
    m_doc.RefreshAvailable();
    if (m_doc.LimitLineToStock()) {
        pnlSummary->Refresh();
        ShowInfo("Qty melebihi stok persediaan");
        focusQty();
    }
}

// A new order starts with the reference box ticked and empty, the date from the server clock,
// "Kepada" from the new document's idkaryawan, and no requester.
void TfrmOrderKeluar::NewOrder()
{
    m_doc.New();
    chkReferensi->setChecked(true);
    edtReferensi->setEnabled(true);
    edtReferensi->clear();
    dtpTanggal->setDate(KwDB->ServerTime().date());
    ShowEmployee(m_doc.Value("idkaryawan"), edtKepada, edtDeptKepada);
    edtPemohon->clear();
    edtDeptPemohon->clear();
    // Reload rather than Refresh, since the whole document has just been replaced.
    pnlSummary->Reload();
}

void TfrmOrderKeluar::LoadOrder(const QString& number)
{
    m_doc.Load(number);
    const QString reference = m_doc.Value("nofaktur").toString();
    // The box is ticked exactly when the stored nofaktur is not null, so a stored empty reference
    // still ticks it.
    chkReferensi->setChecked(!m_doc.Value("nofaktur").isNull());
    edtReferensi->setEnabled(chkReferensi->isChecked());
    edtReferensi->setText(reference);
    dtpTanggal->setDate(m_doc.Value("tanggal").toDate());
    ShowEmployee(m_doc.Value("idkaryawan"), edtKepada, edtDeptKepada);
    ShowEmployee(m_doc.Value("idpemohon"), edtPemohon, edtDeptPemohon);
    pnlSummary->Reload();
}

// Groups are disabled, grid editing is turned off, and pickItem is cleared so that no item can be
// picked. Saving and the print box are hidden, and "Batal" becomes "Tutup".
void TfrmOrderKeluar::SetReadOnly()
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

// The required fields are checked first. checkBrowseMode then posts a line still in edit so the
// save includes it, and only after that are the header values written and the document saved.
void TfrmOrderKeluar::save()
{
    if (chkReferensi->isChecked())
        CheckRequired(edtReferensi, "noreferensi", edtReferensi->text().trimmed().isEmpty());
    CheckRequired(edtPemohon->edit(), "Pemohon", edtPemohon->key().isNull());
    CheckRequired(edtKepada->edit(), "Kepada", edtKepada->key().isNull());
    dbgLines->lines()->checkBrowseMode();
    // nofaktur is null when the box is unticked and the trimmed text otherwise.
    m_doc.SetValue("nofaktur",
                   chkReferensi->isChecked() ? QVariant(edtReferensi->text().trimmed()) : QVariant());
    m_doc.SetValue("tanggal", dtpTanggal->date());
    m_doc.SetValue("idkaryawan", edtKepada->key());
    m_doc.SetValue("idpemohon", edtPemohon->key());
    m_doc.Save();
}

void TfrmOrderKeluar::btnSimpanClick()
{
    RunSave([this] { save(); });
}

bool ShowOrderKeluar(const QString& number, QAction* refresh, QWidget* opener, bool viewOnly)
{
    Q_UNUSED(opener);
    // Rights are checked before any window is built. A refusal returns false, as does a cancelled
    // window.
    if (!MayOpenDocument(MenuOrderKeluar, number, viewOnly))
        return false;
    TfrmOrderKeluar window;
    // ExecDocument runs this lambda to fill the window and focuses the widget it returns: the
    // reference for a new order, the date for a stored one.
    return window.ExecDocument(refresh, [&]() -> QWidget* {
        if (number.isEmpty())
            window.NewOrder();
        else
            window.LoadOrder(number);
        if (viewOnly)
            window.SetReadOnly();
        // The cast gives both branches the same pointer type, since one holds a QLineEdit and the
        // other a QDateEdit.
        return number.isEmpty() ? static_cast<QWidget*>(window.edtReferensi) : window.dtpTanggal;
    });
}

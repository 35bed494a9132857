/*
 * Goods-out entry window. It edits a TKeluarDocument held in m_doc through a header of lookups, a
 * line grid bound to the document's lines and a quantity-only summary. The order must be chosen
 * first: chooseOrder loads the order into the document and fills the requester and recipient, and
 * picking a line then fills it from that order, with a warning when the quantity does not fit.
 * Each grid change queues checkLine, which zeroes a line that the document rejects. ShowKeluar
 * builds the window and calls NewKeluar or LoadKeluar (and SetReadOnly when asked). save copies
 * the header into the document before saving, and printing follows the save.
 */
#include "outgoing/ui/TfrmKeluar.h"

#include "access/HakAkses.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "db/TypeUnit.h"
#include "framework/ui/MenuWindow.h"
#include "framework/ui/TKwLookupEdit.h"
#include "framework/ui/TfrmCariBarang.h"
#include "master/MasterRecords.h"
#include "master/ui/TfrmDataGudang.h"
#include "outgoing/ui/OutgoingFields.h"
#include "outgoing/ui/TfrmDataOrderKeluar.h"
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
const int MenuKeluar = 20;
} // namespace

TfrmKeluar::TfrmKeluar(QWidget* parent) : TfrmTransaksi(parent)
{
    QVBoxLayout* layout =
        SetUpDocumentWindow("frmKeluar", "Barang Keluar", "_BarangKeluar", QSize(1000, 640));
    // The document is made new before the grid is built, because the grid binds to &m_doc.Lines().
    m_doc.New();

    layout->addWidget(buildHeader());
    dbgLines = new TTradeLineGrid(&m_doc.Lines(), pnlTrans);
    ShowOutgoingColumns(dbgLines, true);
    dbgLines->pickItem = [this](const QString& k) { pickLine(k); };
    layout->addWidget(dbgLines, 1);
    pnlSummary = new TTradeSummary(&m_doc, pnlTrans);
    // Only quantities are shown here; the amount fields are hidden.
    pnlSummary->SetAmountsVisible(false);
    layout->addWidget(pnlSummary);
    connect(dbgLines, &TDocumentLineGrid::linesChanged, pnlSummary, &TTradeSummary::Refresh);
    // Every change of a line (its quantity, its unit) is checked once the line is stored.
    connect(dbgLines, &TDocumentLineGrid::linesChanged, this,
            [this] { QTimer::singleShot(0, this, [this] { RunAction(this, [this] { checkLine(); }); }); });

    chkCetakNota = new QCheckBox("Cetak Nota", pnlButton);
    chkCetakNota->setObjectName("chkCetakNota");
    chkCetakSuratJalan = new QCheckBox("Cetak Surat Jalan", pnlButton);
    chkCetakSuratJalan->setObjectName("chkCetakSuratJalan");
    // This cast relies on pnlButton having a QHBoxLayout. Both boxes are inserted at 0, so "Cetak
    // Nota" ends up left of "Cetak Surat Jalan".
    auto* buttons = static_cast<QHBoxLayout*>(pnlButton->layout());
    buttons->insertWidget(0, chkCetakSuratJalan);
    buttons->insertWidget(0, chkCetakNota);

    // After a save the user is told first, and then the ticked prints run.
    _OnAfterSaved->SetHandler([this] {
        ShowInfo("Data telah disimpan.");
        printAfterSave();
    });
}

QWidget* TfrmKeluar::buildHeader()
{
    auto* header = new QWidget(pnlTrans);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);

    auto* grpData = new QGroupBox("Data Barang Keluar", header);
    auto* dataForm = new QFormLayout(grpData);
    edtOrder = Lookup(grpData, "edtOrder");
    chkReferensi = new QCheckBox("No. Referensi", grpData);
    chkReferensi->setObjectName("chkReferensi");
    edtReferensi = new QLineEdit(grpData);
    edtReferensi->setObjectName("edtReferensi");
    // The reference is limited to 20 characters.
    edtReferensi->setMaxLength(20);
    dtpTanggal = DateField(grpData, "dtpTanggal");
    edtGudang = Lookup(grpData, "edtGudang");
    dataForm->addRow("No. Order", edtOrder);
    dataForm->addRow(chkReferensi, edtReferensi);
    dataForm->addRow("Tgl Barang Keluar", dtpTanggal);
    dataForm->addRow("Gudang", edtGudang);
    row->addWidget(grpData, 1);

    auto* pemohon = new QGroupBox("Data Pemohon", header);
    auto* pemohonForm = new QFormLayout(pemohon);
    edtKepada = Lookup(pemohon, "edtKepada");
    edtDeptKepada = ReadOnly(pemohon, "edtDeptKepada");
    edtPemohon = Lookup(pemohon, "edtPemohon");
    edtDeptPemohon = ReadOnly(pemohon, "edtDeptPemohon");
    pemohonForm->addRow("Kepada", edtKepada);
    pemohonForm->addRow("Dept.", edtDeptKepada);
    pemohonForm->addRow("Pemohon", edtPemohon);
    pemohonForm->addRow("Dept.", edtDeptPemohon);
    row->addWidget(pemohon, 1);

    ConnectReference(chkReferensi, edtReferensi);
    edtOrder->OnSearch = [this] { RunAction(this, [this] { chooseOrder(); }); };
    edtGudang->OnSearch = [this] { RunAction(this, [this] { chooseWarehouse(); }); };
    // One handler serves both employee lookups. Each lambda captures its own field and department
    // box, so a choice fills that pair and moves on to the next field.
    for (auto [field, dept] : {std::pair{edtKepada, edtDeptKepada}, std::pair{edtPemohon, edtDeptPemohon}})
        field->OnSearch = [this, field = field, dept = dept] {
            RunAction(this, [this, field, dept] {
                if (ChooseEmployee(field, dept))
                    focusAfter(field);
            });
        };
    return header;
}

void TfrmKeluar::focusAfter(TKwLookupEdit* field)
{
    // Chosen: the clerk goes on with the next field.
    field->button()->setFocus();
    // Focus goes to the lookup's button first, so moving forward lands on the widget after the
    // lookup instead of inside it.
    focusNextPrevChild(true);
}

void TfrmKeluar::chooseOrder()
{
    TDataOrderKeluar order;
    // A cancelled pick leaves the document and the header unchanged.
    if (!PickOrderKeluar(edtOrder->text(), order))
        return;
    // The document takes the order before the lookups are filled. The order number serves as both
    // key and shown text.
    m_doc.ChooseOrder(order.noorderkeluar);
    edtOrder->setKey(order.noorderkeluar, order.noorderkeluar);
    edtPemohon->setKey(order.idpemohon, order.pemohon);
    edtDeptPemohon->setText(order.namadepartemen);
    edtKepada->setKey(order.idkaryawan, order.namakaryawan);
    edtDeptKepada->setText(order.deptKepada);
    pnlSummary->Refresh();
    focusAfter(edtOrder);
}

void TfrmKeluar::chooseWarehouse()
{
    TDataGudang d;
    // A pick that returns a null idgudang is treated as nothing chosen.
    if (!CariGudang(edtGudang->text(), d) || d.idgudang.isNull())
        return;
    edtGudang->setKey(d.idgudang, d.asalgudang);
    m_doc.ChooseWarehouse(d.idgudang);
    focusAfter(edtGudang);
}

void TfrmKeluar::pickLine(const QString& keyword)
{
    TKwDataset* ds = m_doc.Lines().lines();
    // These checks run before the item picker opens, so no line can be picked without an order, or
    // without a reference while the box is ticked.
    CheckRequired(edtOrder->edit(), "No Order", edtOrder->key().isNull());
    if (chkReferensi->isChecked())
        CheckRequired(edtReferensi, "No Referensi", edtReferensi->text().trimmed().isEmpty());
    TDataBarang item;
    CariBarang(keyword, m_doc.ItemPickerSQL(), item);
    // When no item was chosen, a row that is still being inserted is cancelled, so no blank line
    // stays behind.
    if (item.kodebarang.isEmpty()) {
        if (ds->state() == TKwDataset::dsInsert)
            ds->cancel();
        return;
    }
    // An empty list gets a row for the item to fill.
    if (ds->isEmpty())
        ds->append();
    const bool fits = m_doc.FillLineFromOrder(item);
    pnlSummary->Refresh();
    // When the item doesn't fit the order, the line stays, but the clerk is warned and sent to its
    // quantity cell.
    if (!fits) {
        ShowWarning(TKeluarDocument::MsgQty);
        focusQty();
    }
}

void TfrmKeluar::focusQty()
{
    // The clerk types the quantity again.
    TKwDataset* ds = m_doc.Lines().lines();
    dbgLines->setFocus();
    // The grid row is taken from the dataset's recNo, and the column is the one bound to "qty".
    dbgLines->setCurrentIndex(dbgLines->gridModel()->index(ds->recNo(), dbgLines->columnOfField("qty")));
}

void TfrmKeluar::checkLine()
{
    TKwDataset* ds = m_doc.Lines().lines();
    // Skips when a check is already running, when the window is hidden, when there are no lines,
    // or when a line is still being edited. The first guard stops re-entry while the check itself
    // changes the line.
    if (m_checking || !isVisible() || ds->isEmpty() || ds->isEditing())
        return;
    m_checking = true;
    // Done clears m_checking on every exit, including the early return on Ok and any exception.
    struct Done
    {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_checking};
    // The line limits are refreshed before CheckLine, so the check uses the current figures.
    m_doc.RefreshLineLimits();
    if (m_doc.CheckLine() == TKeluarDocument::LineCheck::Ok)
        return;
    // A line that fails the check is zeroed, not removed.
    m_doc.ZeroLine();
    pnlSummary->Refresh();
    ShowWarning(TKeluarDocument::MsgQty);
    focusQty();
}

void TfrmKeluar::NewKeluar()
{
    m_doc.New();
    edtOrder->clear();
    // A new document starts with the reference box ticked and empty, so save requires a reference
    // unless the box is unticked.
    chkReferensi->setChecked(true);
    edtReferensi->setEnabled(true);
    edtReferensi->clear();
    // The date comes from the server's time, not from the local clock.
    dtpTanggal->setDate(KwDB->ServerTime().date());
    for (TKwLookupEdit* e : {edtGudang, edtKepada, edtPemohon})
        e->clear();
    edtDeptKepada->clear();
    edtDeptPemohon->clear();
    pnlSummary->Reload();
}

void TfrmKeluar::LoadKeluar(const QString& number)
{
    m_doc.Load(number);
    edtOrder->setKey(m_doc.OrderNumber(), m_doc.OrderNumber());
    // The order of a stored document stays.
    edtOrder->setEnabled(false);
    // The box is ticked whenever the stored nofaktur is not NULL, even if it is an empty string.
    chkReferensi->setChecked(!m_doc.Value("nofaktur").isNull());
    edtReferensi->setEnabled(chkReferensi->isChecked());
    edtReferensi->setText(m_doc.Value("nofaktur").toString());
    dtpTanggal->setDate(m_doc.Value("tanggal").toDate());
    const QVariant gudang = m_doc.Value("idgudang");
    // The warehouse name is read in a separate query, with the id put in as a number.
    if (!gudang.isNull())
        edtGudang->setKey(gudang, KwDB->GetString("SELECT asalgudang FROM gudang WHERE idgudang=" +
                                                  QString::number(gudang.toLongLong())));
    ShowEmployee(m_doc.Value("idkaryawan"), edtKepada, edtDeptKepada);
    ShowEmployee(m_doc.Value("idpemohon"), edtPemohon, edtDeptPemohon);
    pnlSummary->Reload();
}

void TfrmKeluar::SetReadOnly()
{
    SetViewOnly(true);
    btnSimpan->setVisible(false);
    btnBatal->setText("Tutup");
    // Every header group box is disabled. The grid stays browsable, but it can't be edited, and
    // with pickItem cleared no item picker opens.
    for (QWidget* w : pnlTrans->findChildren<QGroupBox*>())
        w->setEnabled(false);
    dbgLines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgLines->pickItem = nullptr;
    pnlSummary->setEnabled(false);
    chkCetakNota->setVisible(false);
    chkCetakSuratJalan->setVisible(false);
}

void TfrmKeluar::printAfterSave()
{
    // Each print failure only warns and does not stop the other print. Both prints use the number
    // that the saved document holds.
    if (chkCetakNota->isChecked()) {
        try {
            PrintNota(dkBarangKeluar, m_doc.Number(), 0);
        } catch (const std::exception& e) {
            ShowWarning(QStringLiteral("Tidak bisa mencetak nota\r\nPesan kesalahan : ") +
                        QString::fromUtf8(e.what()));
        }
    }
    if (chkCetakSuratJalan->isChecked()) {
        try {
            PrintNota(dkSuratJalan, m_doc.Number(), 0);
        } catch (const std::exception& e) {
            ShowWarning(QStringLiteral("Tidak bisa mencetak Surat Jalan \r\nPesan kesalahan : ") +
                        QString::fromUtf8(e.what()));
        }
    }
}

void TfrmKeluar::save()
{
    // All header checks run before any value is written into the document.
    if (chkReferensi->isChecked())
        CheckRequired(edtReferensi, "no referensi", edtReferensi->text().trimmed().isEmpty());
    CheckRequired(edtKepada->edit(), "Karyawan", edtKepada->key().isNull());
    CheckRequired(edtPemohon->edit(), "Pemohon", edtPemohon->key().isNull());
    CheckRequired(edtGudang->edit(), "Gudang", edtGudang->key().isNull());
    CheckRequired(edtOrder->edit(), "No Order", edtOrder->key().isNull());
    // A line still being edited is posted first, so it is part of what is saved.
    dbgLines->lines()->checkBrowseMode();
    m_doc.SetValue("nofaktur",
                   chkReferensi->isChecked() ? QVariant(edtReferensi->text().trimmed()) : QVariant());
    m_doc.SetValue("tanggal", dtpTanggal->date());
    m_doc.SetValue("idkaryawan", edtKepada->key());
    m_doc.SetValue("idpemohon", edtPemohon->key());
    m_doc.SetValue("idgudang", edtGudang->key());
    m_doc.Save();
}

void TfrmKeluar::btnSimpanClick()
{
    RunSave([this] { save(); });
}

bool ShowKeluar(const QString& number, QAction* refresh, QWidget* opener, bool viewOnly)
{
    Q_UNUSED(opener);
    // When MayOpenDocument refuses, no window is built and false is returned.
    if (!MayOpenDocument(MenuKeluar, number, viewOnly))
        return false;
    TfrmKeluar window;
    return window.ExecDocument(refresh, [&]() -> QWidget* {
        if (number.isEmpty())
            window.NewKeluar();
        else
            window.LoadKeluar(number);
        if (viewOnly)
            window.SetReadOnly();
        // A new document focuses the order lookup, because lines need an order first. A stored
        // document focuses the date, since its order lookup is disabled.
        return number.isEmpty() ? static_cast<QWidget*>(window.edtOrder->edit()) : window.dtpTanggal;
    });
}

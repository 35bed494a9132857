/*
 * Builds the debt-payment entry window: a header group (date, supplier, reference, memo), a grid
 * over the document's Settlements dataset, a grid over its Means dataset, and a hidden pair of
 * total fields. Grid edits reach the datasets through queued calls, and refreshTotals then
 * recomputes both "saldo" sums into the grid footers and the hidden fields. A supplier must be
 * chosen before an order or a bank can be picked. save stops unless the document's settlement and
 * means totals are equal, then copies the header into the document and saves it.
 * ShowPembayaranHutang checks rights, starts or loads the payment and runs the window modally;
 * CariOrderHutang is the order picker behind the settlements grid.
 */
#include "purchasing/ui/TfrmPembayaranHutangDetail.h"

#include "access/HakAkses.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "db/TypeUnit.h"
#include "framework/ui/KwGridFooter.h"
#include "framework/ui/MenuWindow.h"
#include "framework/ui/TDocumentLineGrid.h"
#include "framework/ui/TKwLookupEdit.h"
#include "master/MasterRecords.h"
#include "master/ui/TfrmDataBank.h"
#include "master/ui/TfrmDataSupplier.h"
#include "printing/ui/KwReportDesignerWindow.h"
#include "printing/ui/KwReportPreview.h"
#include "printing/ui/KwReports.h"
#include "purchasing/ui/TfrmDataOrder.h"
#include "util/KwFunctions.h"
#include "util/ui/KwComponents.h"
#include "util/ui/KwInputs.h"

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

namespace {

// Menu entry whose rights MayOpenDocument checks in ShowPembayaranHutang.
const int MenuPembayaran = 23;

// A column the grid shows but does not let the user edit; used for the maximum and paid amounts.
TKwColumn ReadOnly(const QString& field, const QString& caption, int width)
{
    TKwColumn c(field, caption, width);
    c.readOnly = true;
    return c;
}

// Adds the field over every record by column index. A field the dataset lacks gives a negative
// index, so the loop never runs and the sum stays default-constructed.
Decimal SumOf(const TKwDataset& ds, const QString& field)
{
    Decimal sum;
    const int index = ds.fieldIndex(field);
    for (int r = 0; index >= 0 && r < ds.recordCount(); ++r)
        sum += Decimal::fromVariant(ds.valueAt(r, index));
    return sum;
}

// Clears the footer and writes the sum under the field's column, with "Total" in the panel to its
// left. If the field is in column 2, "Total" goes in panel 1 and the sum in panel 2. In column 0
// only the sum shows, and for a field the grid lacks (negative) the footer stays empty.
void ShowSum(TKwGridFooter* footer, TDocumentLineGrid* grid, const QString& field, const Decimal& sum)
{
    footer->resetPanels();
    const int column = grid->columnOfField(field);
    if (column > 0)
        footer->setPanel(column - 1, "Total", Qt::AlignRight | Qt::AlignVCenter, false);
    if (column >= 0)
        footer->setPanel(column, FormatDecimal(sum, 2), Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

TfrmPembayaranHutangDetail::TfrmPembayaranHutangDetail(QWidget* parent) : TfrmTransaksi(parent)
{
    QVBoxLayout* layout = SetUpDocumentWindow("frmPembayaranHutangDetail", "Detail Pembayaran Hutang",
                                              "_PembayaranHutang", QSize(900, 640));
    // m_doc is started as a new document before the grids below are built over its Settlements and
    // Means datasets.
    m_doc.New();

    layout->addWidget(buildHeader());
    // The settlements grid gets three parts of spare height to the means grid's two.
    layout->addWidget(buildSettlements(), 3);
    layout->addWidget(buildMeans(), 2);

    pnlTotal = new QWidget(pnlTrans);
    pnlTotal->setObjectName("pnlTotal");
    auto* totals = new QFormLayout(pnlTotal);
    edtTotalHutang = new QLineEdit(pnlTotal);
    edtTotalHutang->setObjectName("edtTotalHutang");
    edtTotalBayar = new QLineEdit(pnlTotal);
    edtTotalBayar->setObjectName("edtTotalBayar");
    for (QLineEdit* e : {edtTotalHutang, edtTotalBayar}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    totals->addRow("Total hutang yang akan dibayar", edtTotalHutang);
    totals->addRow("Jumlah nominal pembayaran", edtTotalBayar);
    layout->addWidget(pnlTotal);
    // Built and kept current by refreshTotals but never shown; the grid footers show the same
    // sums.
    pnlTotal->setVisible(false);

    chkCetakNota = new QCheckBox("Cetak Nota", pnlButton);
    chkCetakNota->setObjectName("chkCetakNota");
    // Puts the print box first in the button strip; this cast relies on pnlButton's layout being a
    // QHBoxLayout.
    static_cast<QHBoxLayout*>(pnlButton->layout())->insertWidget(0, chkCetakNota);

    // After a save the clerk is told, and the receipt is printed only when "Cetak Nota" is ticked.
    // A printing failure is shown as a warning; the payment stays saved.
    _OnAfterSaved->SetHandler([this] {
        ShowInfo("Data telah disimpan.");
        if (!chkCetakNota->isChecked())
            return;
        try {
            PrintNota(dkPembayaranHutang, m_doc.Number(), 0);
        } catch (const std::exception& e) {
            ShowWarning(QStringLiteral("Tidak bisa mencetak nota\r\nPesan kesalahan : ") +
                        QString::fromUtf8(e.what()));
        }
    });
    // Fills footers and total fields once for the empty new document.
    refreshTotals();
}

TfrmPembayaranHutangDetail::~TfrmPembayaranHutangDetail() = default;

QWidget* TfrmPembayaranHutangDetail::buildHeader()
{
    auto* group = new QGroupBox("Detail Pembayaran", pnlTrans);
    auto* form = new QFormLayout(group);
    dtpTanggal = new QDateEdit(group);
    dtpTanggal->setObjectName("dtpTanggal");
    dtpTanggal->setDisplayFormat("dd MMMM yyyy");
    dtpTanggal->setCalendarPopup(true);
    SetDateField(dtpTanggal);
    edtSupplier = new TKwLookupEdit(group);
    edtSupplier->setObjectName("edtSupplier");
    edtNoReferensi = new QLineEdit(group);
    edtNoReferensi->setObjectName("edtNoReferensi");
    edtNoReferensi->setMaxLength(30);
    mmoMemo = new QPlainTextEdit(group);
    mmoMemo->setObjectName("mmoMemo");
    mmoMemo->setTabChangesFocus(true);
    mmoMemo->setMaximumHeight(54);
    form->addRow("Tanggal Pembayaran", dtpTanggal);
    form->addRow("Nama Supplier", edtSupplier);
    form->addRow("No Referensi", edtNoReferensi);
    form->addRow("Memo", mmoMemo);
    edtSupplier->OnSearch = [this] { RunAction(this, [this] { chooseSupplier(); }); };
    return group;
}

QWidget* TfrmPembayaranHutangDetail::buildSettlements()
{
    auto* group = new QGroupBox("Hutang yang dibayar", pnlTrans);
    auto* layout = new QVBoxLayout(group);
    dbgPenyelesaian = new TDocumentLineGrid(m_doc.Settlements(),
                                            {TKwColumn::Hidden("nourut"),
                                             {"nofaktur", "No.Order", 160},
                                             {"saldo", "Tagihan", 140},
                                             ReadOnly("MaksimalBayar", "Maksimal Bayar", 140),
                                             ReadOnly("bayar", "Dibayar", 140)},
                                            group);
    dbgPenyelesaian->setObjectName("dbgPenyelesaian");
    // The ellipsis on an order-number cell opens the supplier's credit-order picker.
    dbgPenyelesaian->SetEllipsis("nofaktur", [this] { chooseOrder(); });
    layout->addWidget(dbgPenyelesaian, 1);
    ftrPenyelesaian = new TKwGridFooter(group);
    ftrPenyelesaian->setGrid(dbgPenyelesaian);
    layout->addWidget(ftrPenyelesaian);
    // Lines added or removed recount both totals.
    connect(dbgPenyelesaian, &TDocumentLineGrid::linesChanged, this, [this] { refreshTotals(); });
    // A changed line is stored at once (after the view has finished with the editor), and
    // every stored line is checked against what its order may take.
    connect(dbgPenyelesaian->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { RunAction(this, [this] { m_doc.Settlements()->checkBrowseMode(); }); },
            Qt::QueuedConnection);
    });
    // Runs on every posted settlement line. m_checkQueued folds posts made before the event loop
    // comes round into one queued settlementStored call, which clears the flag again.
    m_doc.Settlements()->afterPost = [this](TKwDataset&) {
        if (m_checkQueued)
            return;
        m_checkQueued = true;
        QMetaObject::invokeMethod(
            this, [this] { RunAction(this, [this] { settlementStored(); }); }, Qt::QueuedConnection);
    };
    return group;
}

QWidget* TfrmPembayaranHutangDetail::buildMeans()
{
    auto* group = new QGroupBox("Pembayaran", pnlTrans);
    auto* layout = new QVBoxLayout(group);
    dbgTerbayar = new TDocumentLineGrid(m_doc.Means(),
                                        {TKwColumn::Hidden("nourut"),
                                         {"saldo", "Tagihan", 140},
                                         {"metodebayar", "Metode Bayar", 110},
                                         {"nomordokumen", "Nomor Dokumen", 150},
                                         {"tgldokumen", "Tgl Dokumen", 150},
                                         {"namabank", "Nama Bank", 180}},
                                        group);
    dbgTerbayar->setObjectName("dbgTerbayar");
    // The payment method cell offers only the methods TPembayaranDocument::Methods lists.
    dbgTerbayar->SetPickList("metodebayar", TPembayaranDocument::Methods());
    dbgTerbayar->SetEllipsis("namabank", [this] { chooseBank(); });
    layout->addWidget(dbgTerbayar, 1);
    ftrTerbayar = new TKwGridFooter(group);
    ftrTerbayar->setGrid(dbgTerbayar);
    layout->addWidget(ftrTerbayar);
    connect(dbgTerbayar, &TDocumentLineGrid::linesChanged, this, [this] { refreshTotals(); });
    // Same queued commit as the settlements grid. The Means dataset has no afterPost hook here, so
    // the totals are recounted in the same queued call.
    connect(dbgTerbayar->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                RunAction(this, [this] { m_doc.Means()->checkBrowseMode(); });
                refreshTotals();
            },
            Qt::QueuedConnection);
    });
    return group;
}

// Both totals sum the "saldo" column of their dataset. Settlement lines of 100.00 and 50.00 show
// 150.00 in ftrPenyelesaian and edtTotalHutang.
void TfrmPembayaranHutangDetail::refreshTotals()
{
    const Decimal settled = SumOf(*m_doc.Settlements(), "saldo");
    const Decimal paid = SumOf(*m_doc.Means(), "saldo");
    ShowSum(ftrPenyelesaian, dbgPenyelesaian, "saldo", settled);
    ShowSum(ftrTerbayar, dbgTerbayar, "saldo", paid);
    edtTotalHutang->setText(FormatDecimal(settled, 2));
    edtTotalBayar->setText(FormatDecimal(paid, 2));
}

void TfrmPembayaranHutangDetail::requireSupplier()
{
    // The lookup's key decides whether a supplier is chosen, not the text typed in its box.
    CheckRequired(edtSupplier->edit(), "Supplier", edtSupplier->key().isNull());
}

void TfrmPembayaranHutangDetail::chooseSupplier()
{
    TDataSupplier d;
    // Cancelling the picker, or a record without an id, leaves the current supplier as it was.
    if (!CariSupplier(edtSupplier->text(), d) || d.idsupplier.isNull())
        return;
    edtSupplier->setKey(d.idsupplier, d.nama);
    // Chosen: the clerk goes on with the next field.
    edtSupplier->button()->setFocus();
    focusNextPrevChild(true);
}

void TfrmPembayaranHutangDetail::chooseOrder()
{
    TKwDataset& ds = *m_doc.Settlements();
    // An inserted line still without an order number is cancelled, so an abandoned pick leaves no
    // blank row. Without a supplier it is dropped before requireSupplier runs.
    auto dropNewLine = [&ds] {
        if (ds.state() == TKwDataset::dsInsert && ds["nofaktur"].asString().isEmpty())
            ds.cancel();
    };
    if (edtSupplier->key().isNull())
        dropNewLine();
    requireSupplier();
    TDataOrder picked;
    // The picker starts from the current line's order number, or from nothing on an empty grid,
    // and lists only the chosen supplier's credit orders.
    if (!CariOrderHutang(ds.isEmpty() ? QString() : ds["nofaktur"].asString(), edtSupplier->key(), picked)) {
        dropNewLine();
        refreshTotals();
        return;
    }
    m_doc.ChooseOrder(picked.noorder);
    refreshTotals();
    // On to the amount.
    dbgPenyelesaian->setFocus();
    // Moves to the "saldo" cell of the current record so the amount can be typed next.
    dbgPenyelesaian->setCurrentIndex(
        dbgPenyelesaian->gridModel()->index(ds.recNo(), dbgPenyelesaian->columnOfField("saldo")));
}

// The flag is cleared first so the next post queues a new check. An amount above the maximum is
// only reported; the line stays stored.
void TfrmPembayaranHutangDetail::settlementStored()
{
    m_checkQueued = false;
    refreshTotals();
    if (m_doc.SettlementAboveMaximum())
        ShowInfo(TPembayaranDocument::MsgAboveMaximum);
}

void TfrmPembayaranHutangDetail::chooseBank()
{
    requireSupplier();
    TKwDataset& ds = *m_doc.Means();
    // The pending means line is posted first, so BankRefusal judges the values just typed; any
    // refusal message is shown and the bank picker is not opened.
    ds.checkBrowseMode();
    refreshTotals();
    const QString refusal = m_doc.BankRefusal();
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return;
    }
    TDataBank d;
    // A cancelled pick or a bank without an id leaves the line unchanged.
    if (CariBank(ds["namabank"].asString(), d) && !d.idbank.isNull())
        m_doc.ChooseBank(d.idbank, d.namabank);
    refreshTotals();
}

void TfrmPembayaranHutangDetail::NewPayment()
{
    m_doc.New();
    // A new payment is dated by the server's clock, not the workstation's.
    dtpTanggal->setDate(KwDB->ServerTime().date());
    refreshTotals();
}

void TfrmPembayaranHutangDetail::LoadPayment(const QString& number)
{
    m_doc.Load(number);
    dtpTanggal->setDate(m_doc.Value("tanggal").toDate());
    const QVariant supplier = m_doc.Value("idsupplier");
    if (!supplier.isNull())
        edtSupplier->setKey(supplier, KwDB->GetString("SELECT nama FROM supplier WHERE idsupplier=" +
                                                      QString::number(supplier.toLongLong())));
    edtNoReferensi->setText(m_doc.Value("noreferensi").toString());
    mmoMemo->setPlainText(m_doc.Value("memo").toString());
    refreshTotals();
}

void TfrmPembayaranHutangDetail::save()
{
    requireSupplier();
    // Both grids are posted and recounted first, so the comparison sees the last edit. With
    // settlements of 150.00 and means of 100.00 the message is shown and EAbort stops the save
    // before anything is written to the document.
    m_doc.Settlements()->checkBrowseMode();
    m_doc.Means()->checkBrowseMode();
    refreshTotals();
    if (m_doc.SettlementTotal() != m_doc.MeansTotal()) {
        ShowInfo(TPembayaranDocument::MsgTotalsDiffer);
        throw EAbort();
    }
    // The header goes into the document only after the totals agree.
    m_doc.SetValue("tanggal", dtpTanggal->date());
    m_doc.SetValue("idsupplier", edtSupplier->key());
    m_doc.SetValue("noreferensi", edtNoReferensi->text());
    m_doc.SetValue("memo", mmoMemo->toPlainText());
    m_doc.Save();
}

void TfrmPembayaranHutangDetail::btnSimpanClick()
{
    RunSave([this] { save(); });
}

void TfrmPembayaranHutangDetail::SetReadOnly()
{
    // Header and grids all sit in group boxes under pnlTrans, so disabling every QGroupBox freezes
    // all input. The print box is hidden because nothing is saved.
    SetViewOnly(true);
    btnSimpan->setVisible(false);
    btnBatal->setText("Tutup");
    for (QGroupBox* group : pnlTrans->findChildren<QGroupBox*>())
        group->setEnabled(false);
    chkCetakNota->setVisible(false);
}

bool ShowPembayaranHutang(const QString& number, QAction* refresh, QWidget* opener, bool viewOnly)
{
    Q_UNUSED(opener);
    if (!MayOpenDocument(MenuPembayaran, number, viewOnly))
        return false;
    TfrmPembayaranHutangDetail window;
    // The callback prepares the window for ExecDocument and returns the field to focus first, the
    // payment date.
    return window.ExecDocument(refresh, [&]() -> QWidget* {
        if (number.isEmpty())
            window.NewPayment();
        else
            window.LoadPayment(number);
        if (viewOnly)
            window.SetReadOnly();
        return window.dtpTanggal;
    });
}

bool CariOrderHutang(const QString& keyword, const QVariant& idsupplier, TDataOrder& data)
{
    // Copies a column and sets its group, so "Sebagian" and "Penuh" share one "Diterima" heading.
    auto group = [](TKwColumn c, const QString& g) {
        c.group = g;
        return c;
    };
    return CariOrder(keyword, TPembayaranDocument::CreditOrdersQuery(idsupplier), data,
                     {{"noorder", "No. Order Pembelian", 130},
                      {"tanggal", "Tanggal", 90},
                      {"namasuplier", "Nama Suplier", 180},
                      {"total", "Total", 110},
                      {"totalygdibayarkan", "Terbayar", 110},
                      {"sisaHutang", "Sisa Hutang", 110},
                      TKwColumn::Check("posting", "Posting", 60),
                      group(TKwColumn::Check("diterimasebagian", "Sebagian", 65), "Diterima"),
                      group(TKwColumn::Check("diterimapenuh", "Penuh", 55), "Diterima")});
}

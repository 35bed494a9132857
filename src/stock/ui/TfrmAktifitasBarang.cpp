/*
 * Builds the item activity register: a list window on the detail-register base with its document
 * buttons and actions hidden and a panel for choosing one item placed above the grid. Picking an
 * item sets the chosen code, shows the item's base unit and total stock, and filters the list.
 * FilterExecute passes the chosen code and the current period to ItemActivity::Prepare and then
 * refreshes the grid. When a report is prepared, the stock and unit shown in the panel are added
 * to the period's report variables.
 */
#include "stock/ui/TfrmAktifitasBarang.h"

#include "access/TUser.h"
#include "framework/TDataBarang.h"
#include "framework/ui/TKwLookupEdit.h"
#include "framework/ui/TfrmCariBarang.h"
#include "printing/KwPeriodReport.h"
#include "stock/ItemActivity.h"
#include "util/KwNumber.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// The register's columns include hidden ones that stay in the dataset without showing. Rows are
// keyed by kodetransaksi, and the report template and alias come from ItemActivity.
TRegisterDef activityRegister()
{
    TRegisterDef def;
    def.caption = "Aktifitas Barang";
    def.menuId = TfrmAktifitasBarang::MenuId;
    def.menuAction = "_AktifitasBarang";
    def.columns = {{"tanggal", "Tanggal", 100},
                   {"jenistransaksi", "Transaksi", 190},
                   {"kodetransaksi", "No.Transaksi", 130},
                   {"qty", "Qty", 80},
                   {"kodebarang", "Kode Barang", 110},
                   {"satuan", "Satuan", 90},
                   {"asalgudang", "Asal Gudang", 150},
                   TKwColumn::Check("posting", "Posting", 60),
                   TKwColumn::Hidden("idsatuan"),
                   TKwColumn::Hidden("idgudang"),
                   TKwColumn::Hidden("namabarang"),
                   TKwColumn::Hidden("tipe"),
                   TKwColumn::Hidden("merk")};
    def.keyField = "kodetransaksi";
    def.reportFile = ItemActivity::TemplateName();
    def.reportAlias = ItemActivity::Alias();
    return def;
}

// A display-only edit: it is read-only and takes focus only on a click, so tabbing through the
// panel passes over it.
QLineEdit* readOnly(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);
    return e;
}

} // namespace

TfrmAktifitasBarang::TfrmAktifitasBarang(QWidget* parent) : TfrmDataDtlOpt(activityRegister(), parent)
{
    setObjectName("frmAktifitasBarang");
    // The detail grid and each document action are hidden. The null checks hide only the buttons
    // and actions that exist.
    dbgDetail->setVisible(false);
    for (QToolButton* b :
         {btnOptTambah, btnOptLihat, btnOptUbah, btnOptHapus, btnOptReprint, btnOptPosting}) {
        if (b)
            b->setVisible(false);
    }
    for (QAction* a : {_Insert, _Lihat, _Edit, _Delete, _Reprint, _LayoutNota, _Posting}) {
        if (a)
            a->setVisible(false);
    }
    buildItemPanel();
}

void TfrmAktifitasBarang::buildItemPanel()
{
    pnlBarang = new QWidget(pnlGrid);
    pnlBarang->setObjectName("pnlBarang");
    auto* row = new QHBoxLayout(pnlBarang);
    row->setContentsMargins(0, 2, 0, 4);
    auto* lblNama = new QLabel("Nama Barang", pnlBarang);
    lkpBarang = new TKwLookupEdit(pnlBarang);
    lkpBarang->setObjectName("lkpBarang");
    lkpBarang->edit()->setObjectName("edtNamaBarang");
    lkpBarang->button()->setObjectName("btnCariBarang");
    lkpBarang->OnSearch = [this] { pickBarang(); };
    lblNama->setBuddy(lkpBarang->edit());
    auto* lblStok = new QLabel("Stok Total", pnlBarang);
    edtStokTotal = readOnly(pnlBarang, "edtStokTotal");
    edtStokTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtStokTotal->setMaximumWidth(140);
    edtSatuan = readOnly(pnlBarang, "edtSatuan");
    edtSatuan->setMaximumWidth(110);
    lblStok->setBuddy(edtStokTotal);
    row->addWidget(lblNama);
    row->addWidget(lkpBarang, 3);
    row->addSpacing(16);
    row->addWidget(lblStok);
    row->addWidget(edtStokTotal, 1);
    row->addWidget(edtSatuan, 1);
    row->addStretch(1);
    // Inserting at index 0 puts the panel above the grid. The cast requires pnlGrid's layout to be
    // a QVBoxLayout.
    static_cast<QVBoxLayout*>(pnlGrid->layout())->insertWidget(0, pnlBarang);
}

void TfrmAktifitasBarang::MenuWindowCreated()
{
    // Clearing the item first empties the panel and m_kode, so the base's setup starts with no
    // item chosen.
    SetBarang(QString(), QString(), QString());
    TfrmDataDtlOpt::MenuWindowCreated();
    lkpBarang->edit()->setFocus();
}

void TfrmAktifitasBarang::pickBarang()
{
    TDataBarang item;
    // The typed text seeds the picker, and the group by suffix makes it return one row per item
    // code. An empty code in item means nothing was picked, so the list is only refreshed for the
    // item already chosen.
    CariBarang(lkpBarang->text(), QStringLiteral(" group by kodebarang "), item);
    if (!item.kodebarang.isEmpty()) {
        SetBarang(item.kodebarang, item.nama, item.satuan);
    } else {
        FilterExecute();
    }
    lkpBarang->button()->setFocus();
}

void TfrmAktifitasBarang::SetBarang(const QString& kode, const QString& nama, const QString& satuan)
{
    m_kode = kode;
    // An empty code clears the panel but does not refilter, so the grid keeps its rows until
    // FilterExecute runs again.
    if (kode.isEmpty()) {
        lkpBarang->clear();
        edtStokTotal->clear();
        edtSatuan->clear();
        return;
    }
    lkpBarang->setKey(kode, nama);
    edtSatuan->setText(satuan);
    // TotalStock takes only the code and no period, so this figure is read fresh on each pick and
    // does not follow the period shown.
    edtStokTotal->setText(KwNumber::Format(ItemActivity::TotalStock(kode).toString(), ",0.####"));
    FilterExecute();
}

void TfrmAktifitasBarang::FilterExecute()
{
    // Prepare receives the chosen code, which is empty until an item is picked, together with the
    // period, and sets up qryDaftar. RefreshData then reloads the grid from it.
    ItemActivity::Prepare(*qryDaftar, m_kode, Period());
    RefreshData(qryDaftar, 0);
}

void TfrmAktifitasBarang::PrepareReport()
{
    TfrmDataDtlOpt::PrepareReport();
    if (!Report())
        return;
    // The item's stock and unit go with the period's variables.
    const TRegisterPeriod p = Period();
    // The base variables are unpacked into parallel name and value lists so that StokTotal and
    // SatuanStok can be appended. Both lists must keep the same length and order for SetVariables.
    const TKwReportVariables base = KwPeriodReport::Variables(windowTitle(), p.from, p.to, TUser.Nama);
    QStringList names = base.names();
    QVariantList values;
    for (const QString& name : names)
        values << base.value(name);
    names << "StokTotal"
          << "SatuanStok";
    // These are the panel's displayed texts, so the report prints the stock as formatted on
    // screen, or empty text when no item is chosen.
    values << edtStokTotal->text() << edtSatuan->text();
    Report()->SetVariables(names, values);
}

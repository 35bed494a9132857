/*
 * The goods-out register: the list of goods out by period with their lines, option actions
 * (return, delivery note, detail report), and a "Sortir >>" category panel that narrows the list
 * and both reports. Register() gives the queries, columns, row states and entry callbacks to
 * TfrmDataDtlOpt. AdjustListQuery adds the joins the category conditions need. PickKeluar reuses
 * the window as a modal picker that returns the chosen row as TDataKeluar.
 */
#include "outgoing/ui/TfrmDataKeluar.h"

#include "access/HakAkses.h"
#include "db/TypeUnit.h"
#include "framework/ui/TKwOptionPanel.h"
#include "framework/ui/TRegisterCategoryPanel.h"
#include "outgoing/KeluarDocument.h"
#include "outgoing/ui/OutgoingCategories.h"
#include "outgoing/ui/TfrmKeluar.h"
#include "printing/NotaQuery.h"
#include "printing/ui/KwReportDesignerWindow.h"
#include "printing/ui/KwReportPreview.h"
#include "printing/ui/KwReports.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"

#include <QAction>
#include <QMap>

namespace {

// The register's own menu id. The return's menu id below is used to check the right to open a
// return.
const int MenuKeluar = 20;
const int MenuReturKeluar = 21;

QVector<TRegisterCategory> Categories()
{
    using namespace OutgoingCategories;
    // Each prefix names an alias the list query must carry: g comes from the base query, while m,
    // t, b and jd are joined by AdjustListQuery.
    return {Gudang("g.idgudang = "), Merk("m.idmerk = "), Tipe("t.idtipe = "), Pemohon("j.idpemohon = "),
            Barang("jd.kodebarang = ")};
}

} // namespace

TRegisterDef TfrmDataKeluar::Register()
{
    TRegisterDef def;
    def.caption = "Data Barang Keluar";
    def.menuId = MenuKeluar;
    def.menuAction = "_BarangKeluar";
    // total is the subtotal less the three discount amounts plus tax, and 0 when any part is NULL.
    // sisaHutang is always 0.
    def.query.select =
        "j.nonota, j.noorderkeluar, j.nofaktur, j.idpemohon, j.tanggal, j.idgudang, g.asalgudang, "
        "j.diskpersen, "
        "j.disknominal, j.disknilai, j.diskabc, j.diskabcnominal, "
        "(j.disknominal+j.disknilai+j.diskabcnominal) disktotal, "
        "COALESCE((j.subtotal-j.disknominal-j.disknilai-j.diskabcnominal+j.pajaknominal),0) total, "
        "k.nama pemohon, d.namadepartemen, j.posting, j.penerimaan, j.retur, 0 sisaHutang, j.idpelanggan, "
        "p.nama namapelanggan";
    def.query.from = "keluar j LEFT JOIN karyawan k ON k.idkaryawan=j.idpemohon "
                     "LEFT JOIN jabatan jab ON jab.id=k.idjabatan "
                     "LEFT JOIN departemen d ON d.iddepartemen=jab.iddepartemen "
                     "LEFT JOIN gudang g ON g.idgudang=j.idgudang "
                     "LEFT JOIN pelanggan p ON p.idpelanggan=j.idpelanggan";
    def.query.orderBy = "j.tanggal desc, j.nonota desc";
    def.dateColumn = "j.tanggal";
    auto hidden = [](TKwColumn c) {
        c.visible = false;
        return c;
    };
    def.columns = {{"nonota", "No.Nota", 120},
                   {"nofaktur", "No.Referensi", 120},
                   {"tanggal", "Tanggal", 100},
                   {"pemohon", "Pemohon", 200},
                   hidden({"disktotal", "Disk Total", 100}),
                   hidden({"total", "Total", 110}),
                   TKwColumn::Check("posting", "Posting", 60),
                   hidden(TKwColumn::Check("penerimaan", "Penerimaan", 75)),
                   TKwColumn::Check("retur", "Retur", 55),
                   hidden({"sisaHutang", "Sisa Hutang", 100}),
                   {"noorderkeluar", "No. Order Keluar", 130},
                   {"asalgudang", "Gudang", 150}};
    def.keyField = "nonota";
    // The line subtotal is the price less the percent discount and the flat discount, times qty,
    // rounded. For example, 10000 at 10% with 500 off and qty 2 gives (10000−1000−500)×2 = 17000.
    def.lines.select =
        "jd.nourut, jd.kodebarang, b.nama, jd.qty, s.satuan, jd.memo, "
        "ROUND(jd.hargajual) AS roundhargajual, jd.diskpersen, jd.disknilai, jd.diskabc, "
        "ROUND((jd.hargajual-(jd.diskpersen/100*jd.hargajual)-jd.disknilai)*jd.qty) AS subtotal";
    // merk and tipe are joined so that the category conditions on m and t also apply to the lines.
    def.lines.from = "keluardetail jd LEFT JOIN satuan s ON s.idsatuan=jd.idsatuan "
                     "LEFT JOIN barang b ON b.kodebarang=jd.kodebarang LEFT JOIN merk m ON m.idmerk=b.idmerk "
                     "LEFT JOIN tipe t ON t.idtipe=b.idtipe";
    def.lines.orderBy = "jd.nourut";
    def.linesLink = "jd.nonota";
    TKwColumn harga("roundhargajual", "Harga Jual", 90), persen("diskpersen", "%", 50),
        nilai("disknilai", "Nilai", 70), abc("diskabc", "(a+b+c)", 70), subtotal("subtotal", "Subtotal", 100);
    for (TKwColumn* c : {&persen, &nilai, &abc})
        c->group = "Diskon";
    // Prices, discounts and subtotals are set up, but hidden in the line list.
    for (TKwColumn* c : {&harga, &persen, &nilai, &abc, &subtotal})
        c->visible = false;
    def.lineColumns = {{"nourut", "No.", 35},
                       {"kodebarang", "Kode", 100},
                       {"nama", "Barang", 240},
                       {"qty", "Qty", 80},
                       {"satuan", "Satuan", 80},
                       {"memo", "Memo", 200},
                       harga,
                       persen,
                       nilai,
                       abc,
                       subtotal};
    def.reportFile = "DataKeluar.fr3";
    def.reportAlias = "Laporan";
    def.notaKind = dkBarangKeluar;
    def.document = &TKeluarDocument::Def();
    def.insertCaption = "BARANG KELUAR";
    def.rowState = RowState;
    // New and edit open the entry window with the register's filter. Viewing opens it read-only,
    // without the filter.
    def.onNew = [](TfrmDataDtlOpt* w) { ShowKeluar(QString(), w->_Filter, w); };
    def.onEdit = [](TfrmDataDtlOpt* w) { ShowKeluar(w->CurrentKey().toString(), w->_Filter, w); };
    def.onLihat = [](TfrmDataDtlOpt* w) { ShowKeluar(w->CurrentKey().toString(), nullptr, w, true); };
    return def;
}

TRegisterRowState TfrmDataKeluar::RowState(const TKwDataset& list)
{
    // A row is free when neither a return nor a receipt names it.
    const bool posted = list["posting"].asInteger() == 1;
    const bool free = list["retur"].asInteger() == 0 && list["penerimaan"].asInteger() == 0;
    // The first two flags are true only for an unposted row. The third is the posted flag that
    // UpdateActions and retur read. The last is true for an unposted row, or for a posted row that
    // is free.
    return TRegisterRowState{!posted, !posted, posted, !posted || free};
}

TfrmDataKeluar::TReturOpener& TfrmDataKeluar::ReturHook()
{
    // The return window is opened through this static callback, which stays empty until something
    // assigns it. retur() checks for that.
    static TReturOpener hook;
    return hook;
}

TfrmDataKeluar::TfrmDataKeluar(QWidget* parent) : TfrmDataDtlOpt(Register(), parent)
{
    auto action = [this](const QString& name, const QString& caption, const QKeySequence& keys,
                         const std::function<void()>& handler) {
        auto* a = new QAction(caption, this);
        a->setObjectName(name);
        a->setShortcut(keys);
        addAction(a);
        // Each handler runs through Run rather than directly, so that all actions share the
        // register's handling.
        connect(a, &QAction::triggered, this, [this, handler] { Run(handler); });
        return a;
    };
    _Retur = action("_Retur", "&Retur", QKeySequence(Qt::CTRL + Qt::Key_F7), [this] { retur(); });
    _CetakSuratJalan =
        action("_CetakSuratJalan", "Cetak Surat Jalan", QKeySequence(), [this] { suratJalan(0); });
    _LayoutSuratJalan = action("_LayoutSuratJalan", "Layout Surat Jalan",
                               QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_F10), [this] { suratJalan(2); });
    _CetakDetail = action("_CetakDetail", "Cetak Detail", QKeySequence(), [this] { cetakDetail(false); });
    _LayoutCetakDetail =
        action("_LayoutCetakDetail", "Layout Cetak Detail", QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_F9),
               [this] { cetakDetail(true); });
    AddOptionButton(_Retur);
    AddOptionButton(_CetakSuratJalan);
    AddOptionButton(_CetakDetail);

    // The panel lives in the option panel. Asking for a filter refreshes the list.
    pnlSortir = new TRegisterCategoryPanel(Categories(), OptionPanel()->Content());
    OptionPanel()->AddToContent(pnlSortir);
    connect(pnlSortir, &TRegisterCategoryPanel::filterRequested, this, [this] { Filter(); });
}

void TfrmDataKeluar::AdjustListQuery(TRegisterQuery& query) const
{
    const QStringList conditions = pnlSortir->Conditions();
    if (conditions.isEmpty())
        return;
    // The lines and item tables are joined only when a category is set, so an unfiltered list
    // needs no grouping.
    query.join("LEFT JOIN keluardetail jd ON jd.nonota=j.nonota");
    query.join("LEFT JOIN barang b ON b.kodebarang=jd.kodebarang");
    query.join("LEFT JOIN merk m ON m.idmerk=b.idmerk");
    query.join("LEFT JOIN tipe t ON t.idtipe=b.idtipe");
    for (const QString& c : conditions)
        query.where(c);
    // Grouping by nonota shows a goods out once, even when several of its lines match.
    query.groupBy = "j.nonota";
}

QString TfrmDataKeluar::reportConditions() const
{
    // The goods-out note's query names the header j, its lines jd and the item b.
    const QMap<QString, QString> columns{
        {"g.idgudang", "j.idgudang"}, {"m.idmerk", "b.idmerk"}, {"t.idtipe", "b.idtipe"}};
    return OutgoingCategories::Translated(pnlSortir->Conditions(), columns);
}

QString TfrmDataKeluar::ReportSQL() const
{
    // The goods-out note's rows of every goods out of the period, narrowed by the categories.
    TNotaQuery nota;
    NotaQuery::find(dkBarangKeluar, nota);
    // The same period and categories as the list, in note order, line by line.
    return nota.select + " where " + PeriodCondition("j.tanggal", Period()) + reportConditions() +
           " order by j.tanggal, j.nonota, jd.nourut";
}

void TfrmDataKeluar::UpdateActions()
{
    TfrmDataDtlOpt::UpdateActions();
    // While the window is hidden, the base class's action state stands.
    if (!isVisible())
        return;
    const bool filled = !CurrentKey().isNull();
    _CetakSuratJalan->setEnabled(FCanPrint && filled);
    _CetakDetail->setEnabled(FCanPrint && filled);
    // A return takes back what a posted goods out issued.
    _Retur->setEnabled(_Retur->isVisible() && filled && CurrentRowState().posted);
}

void TfrmDataKeluar::retur()
{
    if (CurrentKey().isNull())
        return;
    // The right is checked on the return's menu, not on this register's.
    if (!CekHakAkses(MenuReturKeluar, {haStatus}))
        ShowError(MsgTidakBerhak, true);
    if (!CurrentRowState().posted)
        ShowError("Barang keluar ini belum diposting, tidak bisa diretur", true);
    // Without an assigned callback there is no return window to open. The user is told, and
    // nothing else happens.
    if (!ReturHook()) {
        ShowInfo("Jendela Retur Barang Keluar belum tersedia");
        return;
    }
    ReturHook()(CurrentKey().toString(), _Filter, this);
}

// Mode 0 prints the current goods out's delivery note. Mode 2 opens its layout, which needs no
// current row.
void TfrmDataKeluar::suratJalan(int mode)
{
    if (!FCanPrint)
        ShowError(MsgTidakBerhak, true);
    const QVariant key = CurrentKey();
    if (mode != 2 && key.isNull())
        return;
    try {
        PrintNota(dkSuratJalan, key, mode);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        ShowWarning(QStringLiteral("Tidak bisa mencetak Surat Jalan \r\nPesan kesalahan : ") +
                    QString::fromUtf8(e.what()));
    }
}

void TfrmDataKeluar::cetakDetail(bool design)
{
    const TRegisterPeriod p = Period();
    // One row per line of each goods out in the period, narrowed by the same categories. It
    // carries both the "Kepada" employee (k) and the requester (kp), each with the department of
    // his position.
    const QString sql =
        "SELECT j.nonota, j.noorderkeluar, j.nofaktur, j.tanggal, j.idgudang, g.asalgudang, j.memo memonota, "
        "j.subtotal, j.diskpersen, j.disknominal, j.disknilai, j.diskabc, j.diskabcnominal, j.pajakpersen, "
        "j.pajaknominal, (j.disknominal+j.disknilai+j.diskabcnominal) disktotal, "
        "j.subtotal-(j.disknominal+j.disknilai+j.diskabcnominal)+j.pajaknominal totalsemua, "
        "k.nama namakaryawan, dk.namadepartemen deptkepada, kp.nama pemohon, dp.namadepartemen deptpemohon, "
        "jd.nourut, jd.kodebarang, jd.namabarang, jd.qty, s.satuan, jd.hargajual, jd.diskpersen "
        "diskpersenitem, "
        "jd.disknilai disknilaiitem, jd.memo, m.merk, t.tipe, "
        "jd.qty*(jd.hargajual-(jd.disknominal+jd.disknilai+jd.diskabcnominal)) subtotalperitem "
        "FROM keluar j JOIN keluardetail jd ON jd.nonota=j.nonota LEFT JOIN gudang g ON "
        "g.idgudang=j.idgudang "
        "LEFT JOIN satuan s ON s.idsatuan=jd.idsatuan LEFT JOIN barang b ON b.kodebarang=jd.kodebarang "
        "LEFT JOIN merk m ON m.idmerk=b.idmerk LEFT JOIN tipe t ON t.idtipe=b.idtipe "
        "LEFT JOIN karyawan k ON k.idkaryawan=j.idkaryawan LEFT JOIN jabatan jk ON jk.id=k.idjabatan "
        "LEFT JOIN departemen dk ON dk.iddepartemen=jk.iddepartemen "
        "LEFT JOIN karyawan kp ON kp.idkaryawan=j.idpemohon LEFT JOIN jabatan jp ON jp.id=kp.idjabatan "
        "LEFT JOIN departemen dp ON dp.iddepartemen=jp.iddepartemen WHERE " +
        PeriodCondition("j.tanggal", p) + reportConditions() + " ORDER BY j.tanggal, j.nonota, jd.nourut";
    // The list of parameter names and the list of values go pairwise. The company name is the
    // window's title.
    ShowRegisterReport("LapkeluarBarangDetail.Fr3", "CetakDetail", sql,
                       {"NamaPerusahaan", "AlamatPerusahaan", "TelpPerusahaan", "tgl1", "tgl2"},
                       {windowTitle(), Company[cpAlamat], Company[cpTelp], p.from, p.to}, design);
}

TfrmDataKeluar* ShowDataKeluar(QAction* action)
{
    TfrmDataKeluar* w = ShowRegister<TfrmDataKeluar>(MenuKeluar, action);
    // The category panel starts collapsed in the register opened from the menu.
    if (w)
        w->pnlSortir->SetExpanded(false);
    return w;
}

bool PickKeluar(const QString& searchText, TDataKeluar& data, const QStringList& conditions)
{
    // The data is cleared first, so a cancelled pick returns empty data.
    data = TDataKeluar();
    TfrmDataKeluar window;
    window.SetFixedConditions(conditions);
    // The options and the return action are hidden, so the picker only chooses. The fixed
    // conditions limit which goods out can be picked.
    window.pnlOption->setVisible(false);
    window._Retur->setVisible(false);
    if (!window.ExecPick(searchText))
        return false;
    data = TDataKeluar::FromRow(*window.qryDaftar);
    // A row without a number does not count as a choice.
    return !data.nonota.isEmpty();
}

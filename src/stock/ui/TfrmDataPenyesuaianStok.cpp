/*
 * Defines the stock adjustment register. Its header query adds each adjustment's type name and a
 * total computed by a subquery, and its line query adds the warehouse and the unit. New and edit
 * requests open the adjustment entry window. The list report runs one flat query of the period's
 * adjustments with their lines, items and the price row with idharga 1, and adds it as the dataset
 * PenyesuaianStok. ShowDataPenyesuaianStok opens the register under the definition's menu id.
 */
#include "stock/ui/TfrmDataPenyesuaianStok.h"

#include "db/KwDBModule.h"
#include "db/TypeUnit.h"
#include "printing/KwReportTable.h"
#include "printing/ui/KwReportDesignerWindow.h"
#include "printing/ui/KwReportPreview.h"
#include "printing/ui/KwReports.h"
#include "stock/StokTakingDocument.h"
#include "stock/ui/TfrmPenyesuaianStok.h"
#include "util/KwFunctions.h"

#include <QSqlQuery>
#include <QToolButton>

namespace {
const int MenuPenyesuaian = 16;
}

TRegisterDef TfrmDataPenyesuaianStok::Register()
{
    TRegisterDef def;
    def.caption = "Data Penyesuaian Stok";
    def.menuId = MenuPenyesuaian;
    def.menuAction = "_PenyesuaianStok";
    // total1: the adjustment's differences at their prices.
    def.query.select = "st.*, tp.tipe, (select sum(sd.qty*sd.harga) from stoktaking_detail sd "
                       "where sd.nostoktaking=st.nostoktaking) total1";
    // The left join keeps adjustments with no type, which then show a null tipe. total1 is null
    // for an adjustment without lines because the sum runs over no rows. For lines with qty -2 at
    // 5000 and qty 3 at 1000, total1 is -10000 + 3000 = -7000.
    def.query.from = "stoktaking st left join stoktaking_tipe tp on tp.id=st.idtipe";
    def.query.orderBy = "st.tanggal desc, st.nostoktaking desc";
    def.dateColumn = "st.tanggal";
    def.columns = {{"nostoktaking", "No.Penyesuaian", 120},
                   {"tanggal", "Tanggal", 110},
                   {"tipe", "Tipe", 120},
                   {"total1", "Total", 120},
                   {"memo", "Memo", 240},
                   TKwColumn::Check("posting", "Posting", 60)};
    def.keyField = "nostoktaking";
    def.lines.select = "sd.*, g.asalgudang, s.satuan";
    def.lines.from = "stoktaking_detail sd left join gudang g on g.idgudang=sd.idgudang "
                     "left join satuan s on s.idsatuan=sd.idsatuan";
    def.lines.orderBy = "sd.nourut";
    def.linesLink = "sd.nostoktaking";
    // namabarang comes from the line row itself through sd.*, since the line query joins no item
    // table.
    def.lineColumns = {{"kodebarang", "Kode Barang", 100},
                       {"namabarang", "Nama Barang", 220},
                       {"asalgudang", "Penyimpanan", 140},
                       {"qty", "Qty Adjust", 90},
                       {"satuan", "Satuan", 70},
                       {"harga", "Harga", 100},
                       {"memo", "Memo", 200}};
    def.reportFile = "DataPenyesuaianStok.fr3";
    def.reportAlias = "Laporan";
    def.notaKind = dkPenyesuaian;
    def.document = &TStokTakingDocument::Def();
    def.insertCaption = "PEN&YESUAIAN";
    // A new adjustment is opened with an empty number, and the register's filter goes along with
    // it.
    def.onNew = [](TfrmDataDtlOpt* w) { ShowPenyesuaianStok(QString(), w->_Filter, w); };
    def.onEdit = [](TfrmDataDtlOpt* w) { ShowPenyesuaianStok(w->CurrentKey().toString(), w->_Filter, w); };
    return def;
}

TfrmDataPenyesuaianStok::TfrmDataPenyesuaianStok(QWidget* parent) : TfrmDataDtlOpt(Register(), parent)
{
    // A stored document is looked at through "&Ubah" once unposted: no "Lihat Detail".
    btnOptLihat->setVisible(false);
}

QString TfrmDataPenyesuaianStok::LinesReportSQL(const TRegisterPeriod& period)
{
    // sd.* comes before st.* and b.*, so names shared between these tables, such as nostoktaking
    // and kodebarang, appear more than once in a row. The subquery uses sd2 to stay separate from
    // the outer sd. Each line row repeats its adjustment's total1, so an adjustment with three
    // lines gives three rows with the same total. bh joins only price rows with idharga 1.
    return "select sd.*, g.asalgudang, s.satuan, st.*, tp.tipe, b.*, bh.hargajual, "
           "(select sum(sd2.qty*sd2.harga) from stoktaking_detail sd2 where "
           "sd2.nostoktaking=st.nostoktaking) "
           "total1 from stoktaking st left join stoktaking_detail sd on sd.nostoktaking=st.nostoktaking "
           "left join gudang g on g.idgudang=sd.idgudang left join satuan s on s.idsatuan=sd.idsatuan "
           "left join stoktaking_tipe tp on tp.id=st.idtipe LEFT JOIN barang b ON b.kodebarang=sd.kodebarang "
           "LEFT JOIN barang_harga bh ON bh.kodebarang=b.kodebarang and bh.idharga=1 where " +
           PeriodCondition("st.tanggal", period) + " order by st.tanggal, st.nostoktaking, sd.nourut";
}

QString TfrmDataPenyesuaianStok::ReportSQL() const
{
    // The list report prints each adjustment with its lines.
    return LinesReportSQL(Period());
}

void TfrmDataPenyesuaianStok::PrepareReport()
{
    TfrmDataDtlOpt::PrepareReport();
    // Nothing is added when the base created no report.
    if (!FReport)
        return;
    // The flat query is run again and handed to the report as PenyesuaianStok, beside the base's
    // datasets.
    QSqlQuery rows = RunQuery(LinesReportSQL(Period()));
    FReport->AddDataset(TKwReportTable::fromQuery(rows), "PenyesuaianStok");
}

TfrmDataPenyesuaianStok* ShowDataPenyesuaianStok(QAction* action)
{
    // Opens the register under the same menu id that Register gives the definition.
    return ShowRegister<TfrmDataPenyesuaianStok>(MenuPenyesuaian, action);
}

/*
 * Defines the stock transfer register. Its header query joins each transfer to its source and
 * destination warehouses and its employee, and its line query joins items and units. New and edit
 * requests open the transfer entry window with an empty number or the current key. The list report
 * runs one flat query of the period's transfers with their lines and adds it as a dataset beside
 * the base report's own. ShowDataMutasiBarang opens the register under the same menu id that the
 * definition carries.
 */
#include "stock/ui/TfrmDataMutasiBarang.h"

#include "db/KwDBModule.h"
#include "db/TypeUnit.h"
#include "printing/KwReportTable.h"
#include "printing/ui/KwReportDesignerWindow.h"
#include "printing/ui/KwReportPreview.h"
#include "printing/ui/KwReports.h"
#include "stock/MutasiStokDocument.h"
#include "stock/ui/TfrmMutasiBarang.h"
#include "util/KwFunctions.h"

#include <QSqlQuery>
#include <QToolButton>

namespace {
// The menu id is shared by the register definition and ShowRegister, so both name the same window.
const int MenuMutasi = 17;
}

TRegisterDef TfrmDataMutasiBarang::Register()
{
    TRegisterDef def;
    def.caption = "Data Mutasi Barang";
    def.menuId = MenuMutasi;
    def.menuAction = "_MutasiStok";
    // gudang is joined twice, as g1 and g2, so the source and destination names come out as
    // separate columns.
    def.query.select = "m.*, g1.asalgudang gudangasal, g2.asalgudang gudangtujuan, k.nama namakaryawan";
    def.query.from = "mutasistok m left join gudang g1 on g1.idgudang=m.idgudang_asal "
                     "left join gudang g2 on g2.idgudang=m.idgudang_tujuan "
                     "left join karyawan k on k.idkaryawan=m.idkaryawan";
    def.query.orderBy = "m.tanggal desc, m.nomutasistok desc";
    def.dateColumn = "m.tanggal";
    TKwColumn asal("gudangasal", "Asal", 140), tujuan("gudangtujuan", "Tujuan", 140);
    // Both warehouse columns share the group caption Gudang, so they are headed together.
    asal.group = tujuan.group = "Gudang";
    def.columns = {{"nomutasistok", "No. Mutasi Stok", 120},
                   {"tanggal", "Tanggal", 110},
                   asal,
                   tujuan,
                   {"namakaryawan", "Nama Karyawan", 180},
                   {"memo", "Memo", 220},
                   TKwColumn::Check("posting", "Posting", 60)};
    def.keyField = "nomutasistok";
    def.lines.select = "md.*, b.nama namabarang, s.satuan";
    def.lines.from = "mutasistok_detail md left join barang b on b.kodebarang=md.kodebarang "
                     "left join satuan s on s.idsatuan=md.idsatuan";
    def.lines.orderBy = "md.kodebarang";
    // Links each line's nomutasistok to the current header's key field.
    def.linesLink = "md.nomutasistok";
    def.lineColumns = {{"kodebarang", "Kode Barang", 110},
                       {"namabarang", "Nama Barang", 260},
                       {"qty", "Qty", 90},
                       {"satuan", "Satuan", 90}};
    def.reportFile = "DataMutasiStok.fr3";
    def.reportAlias = "Laporan";
    def.notaKind = dkMutasi;
    def.document = &TMutasiStokDocument::Def();
    def.insertCaption = "&MUTASI";
    // A new transfer is opened with an empty number, and the register's filter goes along with it.
    def.onNew = [](TfrmDataDtlOpt* w) { ShowMutasiBarang(QString(), w->_Filter, w); };
    // The selected row's nomutasistok, as text, is the document opened for editing.
    def.onEdit = [](TfrmDataDtlOpt* w) { ShowMutasiBarang(w->CurrentKey().toString(), w->_Filter, w); };
    return def;
}

TfrmDataMutasiBarang::TfrmDataMutasiBarang(QWidget* parent) : TfrmDataDtlOpt(Register(), parent)
{
    // A stored document is looked at through "&Ubah" once unposted: no "Lihat Detail".
    btnOptLihat->setVisible(false);
}

QString TfrmDataMutasiBarang::LinesReportSQL(const TRegisterPeriod& period)
{
    // The header left-joins its lines, so a transfer with no lines still prints as one row with
    // null line columns. Both m.* and md.* carry nomutasistok, so that name appears twice in each
    // row. Rows are sorted by date, then number, then item, which keeps each transfer's lines
    // together in ascending date.
    return "select m.*, g1.asalgudang gudangasal, g2.asalgudang gudangtujuan, k.nama namakaryawan, md.*, "
           "b.nama namabarang, s.satuan from mutasistok m left join mutasistok_detail md on "
           "md.nomutasistok=m.nomutasistok left join gudang g1 on g1.idgudang=m.idgudang_asal left join "
           "gudang g2 "
           "on g2.idgudang=m.idgudang_tujuan left join karyawan k on k.idkaryawan=m.idkaryawan left join "
           "barang b "
           "on b.kodebarang=md.kodebarang left join satuan s on s.idsatuan=md.idsatuan where " +
           PeriodCondition("m.tanggal", period) + " order by m.tanggal, m.nomutasistok, md.kodebarang";
}

QString TfrmDataMutasiBarang::ReportSQL() const
{
    // The list report prints each transfer with its lines.
    return LinesReportSQL(Period());
}

void TfrmDataMutasiBarang::PrepareReport()
{
    TfrmDataDtlOpt::PrepareReport();
    // Nothing is added when the base created no report.
    if (!FReport)
        return;
    // The query is run again here and handed to the report under the name MutasiStok, next to the
    // datasets the base prepared.
    QSqlQuery rows = RunQuery(LinesReportSQL(Period()));
    FReport->AddDataset(TKwReportTable::fromQuery(rows), "MutasiStok");
}

TfrmDataMutasiBarang* ShowDataMutasiBarang(QAction* action)
{
    return ShowRegister<TfrmDataMutasiBarang>(MenuMutasi, action);
}

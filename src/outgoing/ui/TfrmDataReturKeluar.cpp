/*
 * Builds the register of returns of goods out. Register() describes the list over returkeluar,
 * joined to the employee, warehouse, goods-out, customer and requester tables. It also sets the
 * return lines shown under each row, the report and nota kind, and the handlers that open the
 * return window. ReportSQL returns the period's rows of the return nota, and ShowDataReturKeluar
 * opens the window under menu 21.
 */
#include "outgoing/ui/TfrmDataReturKeluar.h"

#include "db/TypeUnit.h"
#include "framework/RegisterPeriod.h"
#include "outgoing/ReturKeluarDocument.h"
#include "outgoing/ui/TfrmReturKeluar.h"
#include "printing/NotaQuery.h"

namespace {
const int MenuReturKeluar = 21;
} // namespace

TRegisterDef TfrmDataReturKeluar::Register()
{
    TRegisterDef def;
    def.caption = "Data Retur Barang Keluar";
    def.menuId = MenuReturKeluar;
    def.menuAction = "_ReturBarangKeluar";
    // rj.* supplies the return's own columns, such as nonota, memo and posting. The requester,
    // customer and requester's department come through the goods out j, not through the return.
    def.query.select = "rj.*, k.nama namakaryawan, d.namadepartemen deptkepada, g.asalgudang, "
                       "j.tanggal tanggaljual, p.nama namapelanggan, p.alamat, j.idpemohon, k2.nama pemohon, "
                       "d2.namadepartemen deptpemohon";
    def.query.from = "returkeluar rj LEFT JOIN karyawan k ON k.idkaryawan=rj.idkaryawan "
                     "LEFT JOIN jabatan jb ON jb.id=k.idjabatan "
                     "LEFT JOIN departemen d ON d.iddepartemen=jb.iddepartemen "
                     "LEFT JOIN gudang g ON g.idgudang=rj.idgudangretur "
                     "LEFT JOIN keluar j ON j.nonota=rj.nonota "
                     "LEFT JOIN pelanggan p ON p.idpelanggan=j.idpelanggan "
                     "LEFT JOIN karyawan k2 ON k2.idkaryawan=j.idpemohon "
                     "LEFT JOIN jabatan jb2 ON jb2.id=k2.idjabatan "
                     "LEFT JOIN departemen d2 ON d2.iddepartemen=jb2.iddepartemen";
    def.query.orderBy = "rj.tanggal desc, rj.noreturjual desc";
    def.dateColumn = "rj.tanggal";
    def.columns = {{"noreturjual", "No.Retur Jual", 120},
                   {"nonota", "No.Nota", 120},
                   {"tanggal", "Tanggal", 100},
                   {"asalgudang", "Gudang Retur", 150},
                   {"pemohon", "Nama Pemohon", 200},
                   {"memo", "Memo", 200},
                   TKwColumn::Check("posting", "Posting", 60)};
    def.keyField = "noreturjual";
    def.lines.select = "rjd.noreturjual, rjd.kodebarang, b.nama namabarang, rjd.qty, rjd.idsatuan, s.satuan";
    def.lines.from = "returkeluar_detail rjd LEFT JOIN barang b ON b.kodebarang=rjd.kodebarang "
                     "LEFT JOIN satuan s ON s.idsatuan=rjd.idsatuan";
    // Lines are ordered by item code, the same order the report uses within each return.
    def.lines.orderBy = "rjd.kodebarang";
    def.linesLink = "rjd.noreturjual";
    def.lineColumns = {{"kodebarang", "Kode Barang", 110},
                       {"namabarang", "Nama Barang", 240},
                       {"qty", "Qty Retur", 80},
                       {"satuan", "Satuan", 80}};
    def.reportFile = "DataReturKeluar.fr3";
    def.reportAlias = "Laporan";
    def.notaKind = dkReturKeluar;
    def.document = &TReturKeluarDocument::Def();
    def.insertCaption = "&Retur Jual";
    // New and edit pass an empty second argument and _Filter as the refresh action. View passes
    // nullptr and the read-only flag. No opener window is passed, unlike the order register.
    def.onNew = [](TfrmDataDtlOpt* w) { ShowReturKeluar(QString(), QString(), w->_Filter); };
    def.onEdit = [](TfrmDataDtlOpt* w) {
        ShowReturKeluar(w->CurrentKey().toString(), QString(), w->_Filter);
    };
    def.onLihat = [](TfrmDataDtlOpt* w) {
        ShowReturKeluar(w->CurrentKey().toString(), QString(), nullptr, true);
    };
    return def;
}

TfrmDataReturKeluar::TfrmDataReturKeluar(QWidget* parent) : TfrmDataDtlOpt(Register(), parent) {}

QString TfrmDataReturKeluar::ReportSQL() const
{
    // The return note's rows of every return of the period.
    TNotaQuery nota;
    NotaQuery::find(dkReturKeluar, nota);
    // Sorting by date, return number and then item code keeps each return's lines together in the
    // report.
    return nota.select + " where " + PeriodCondition("rj.tanggal", Period()) +
           " order by rj.tanggal, rj.noreturjual, rjd.kodebarang";
}

TfrmDataReturKeluar* ShowDataReturKeluar(QAction* action)
{
    return ShowRegister<TfrmDataReturKeluar>(MenuReturKeluar, action);
}

/*
 * Defines the purchase-return register as a TRegisterDef. The list joins each return to its
 * employee, its warehouse, the receipt it names by nofaktur and that receipt's supplier. Lines
 * come from returterima_detail, linked by noreturbeli. New, change and view all open the return
 * window through ShowReturTerima; new and change hand it the register's _Filter as the refresh
 * action. ReportSQL builds the printed list separately over the chosen period.
 */
#include "purchasing/ui/TfrmDataReturTerima.h"

#include "db/TypeUnit.h"
#include "framework/RegisterPeriod.h"
#include "purchasing/ReturTerimaDocument.h"
#include "purchasing/ui/TfrmReturTerima.h"

namespace {
// Menu id for rights and for finding an open register. TfrmDataTerima.cpp keeps its own constant
// with the same value for its rights check, so both must change together.
const int MenuReturTerima = 22;
} // namespace

TRegisterDef TfrmDataReturTerima::Register()
{
    TRegisterDef def;
    def.caption = "Data Retur Penerimaan Barang";
    def.menuId = MenuReturTerima;
    def.menuAction = "_ReturPenerimaanBarang";
    def.query.select = "rb.*, k.nama namakaryawan, g.asalgudang, b.tanggal tanggalbeli, s.nama namasupplier, "
                       "s.alamat";
    // The supplier is reached through the receipt, not stored on the return, so a return whose
    // nofaktur matches no receipt shows empty supplier fields.
    def.query.from = "returterima rb LEFT JOIN karyawan k ON k.idkaryawan=rb.idkaryawan "
                     "LEFT JOIN gudang g ON g.idgudang=rb.idgudang "
                     "LEFT JOIN terima b ON b.nofaktur=rb.nofaktur "
                     "LEFT JOIN supplier s ON s.idsupplier=b.idsupplier";
    def.query.orderBy = "rb.tanggal desc, rb.noreturbeli desc";
    def.dateColumn = "rb.tanggal";
    def.columns = {{"noreturbeli", "No.Retur", 120},
                   {"tanggal", "Tgl Retur", 100},
                   {"nofaktur", "No.Faktur", 120},
                   {"tanggalbeli", "Tgl Beli", 100},
                   {"namakaryawan", "Karyawan", 160},
                   {"namasupplier", "Supplier", 200},
                   {"asalgudang", "Asal Gudang", 150},
                   {"memo", "Memo", 200},
                   TKwColumn::Check("posting", "Posting", 60)};
    def.keyField = "noreturbeli";
    def.lines.select = "rbd.kodebarang, b.nama namabarang, rbd.qty, s.satuan, rbd.memo";
    def.lines.from = "returterima_detail rbd LEFT JOIN barang b ON b.kodebarang=rbd.kodebarang "
                     "LEFT JOIN satuan s ON s.idsatuan=rbd.idsatuan";
    def.lines.orderBy = "rbd.kodebarang";
    def.linesLink = "rbd.noreturbeli";
    def.lineColumns = {{"kodebarang", "Kode Barang", 110},
                       {"namabarang", "Nama Barang", 240},
                       {"qty", "Qty", 80},
                       {"satuan", "Satuan", 80},
                       {"memo", "Memo", 200}};
    def.reportFile = "DataReturTerima.fr3";
    def.reportAlias = "ReturTerima";
    def.notaKind = dkReturTerima;
    def.document = &TReturTerimaDocument::Def();
    def.insertCaption = "&Retur";
    // An empty number asks for a new return.
    def.onNew = [](TfrmDataDtlOpt* w) { ShowReturTerima(QString(), QString(), w->_Filter); };
    def.onEdit = [](TfrmDataDtlOpt* w) {
        ShowReturTerima(w->CurrentKey().toString(), QString(), w->_Filter);
    };
    def.onLihat = [](TfrmDataDtlOpt* w) {
        // Viewing hands over no refresh action, so the list is not reloaded afterwards, and sets
        // the trailing flag that the change action leaves off.
        ShowReturTerima(w->CurrentKey().toString(), QString(), nullptr, true);
    };
    return def;
}

TfrmDataReturTerima::TfrmDataReturTerima(QWidget* parent) : TfrmDataDtlOpt(Register(), parent) {}

// Unlike the list, this inner-joins the lines: the result has one row per line, and a return
// without lines is left out. The supplier is aliased sp because s is taken by satuan. Only returns
// inside Period() are included, oldest first.
QString TfrmDataReturTerima::ReportSQL() const
{
    // The period's returns with their lines.
    return "SELECT rb.*, k.nama namakaryawan, g.asalgudang, b.tanggal tanggalbeli, sp.nama namasupplier, "
           "sp.alamat, rbd.kodebarang, bg.nama namabarang, rbd.qty, rbd.idsatuan, s.satuan, rbd.memo "
           "memodetail "
           "FROM returterima rb JOIN returterima_detail rbd ON rbd.noreturbeli=rb.noreturbeli "
           "LEFT JOIN karyawan k ON k.idkaryawan=rb.idkaryawan LEFT JOIN gudang g ON g.idgudang=rb.idgudang "
           "LEFT JOIN terima b ON b.nofaktur=rb.nofaktur LEFT JOIN supplier sp ON sp.idsupplier=b.idsupplier "
           "LEFT JOIN barang bg ON bg.kodebarang=rbd.kodebarang LEFT JOIN satuan s ON "
           "s.idsatuan=rbd.idsatuan "
           "WHERE " +
           PeriodCondition("rb.tanggal", Period()) + " ORDER BY rb.tanggal, rb.noreturbeli, rbd.kodebarang";
}

TfrmDataReturTerima* ShowDataReturTerima(QAction* action)
{
    return ShowRegister<TfrmDataReturTerima>(MenuReturTerima, action);
}

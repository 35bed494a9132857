/*
 * Builds the SQL behind the item (barang) windows and writes an item together with its prices,
 * unit conversions and warehouse rows. The list and report queries share one set of joins and two
 * computed columns: the base-unit price and the total stock. An item's details are edited in three
 * temporary work tables. CreateWorkTables creates them, LoadDetail fills them from the item's
 * rows, and the grid datasets edit them through the Set*Statements. SaveItem then writes the item
 * row and replaces its child rows from the work tables in one transaction.
 */
#include "master/ItemStore.h"

#include "access/TUser.h"
#include "db/ItemLock.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "util/KwFunctions.h"

namespace ItemStore {

namespace {

// The level-1 price per base unit: a price for a larger unit is divided by the number of base
// units in it; no price gives 0.
const char* const PricePerBaseUnit =
    "COALESCE(IF(b.idsatuan=bh.idsatuan, bh.hargajual,   bh.hargajual/bt.jumlahasli)     ,0) hargajual";

// The stock is the sum of the item's own stock-card rows (a range of kartu_stok's clustered
// key); "Jasa" items hold no stock.
const char* const TotalStock =
    "IF(b.grup IN ('Stok','Non-Stok'), COALESCE((SELECT SUM(ks.stok_in)-SUM(ks.stok_out) FROM kartu_stok ks "
    "WHERE ks.kodebarang=b.kodebarang),0), 0) totalstok";

// Every join is a LEFT join, so an item lacking a unit, category, price or conversion still
// appears, with nulls. bt is the conversion whose larger unit is the price's unit. For example, a
// price of 12000 set on a box whose bt row has jumlahasli 12 gives 1000 per base unit; when no bt
// row exists the division gives null and the price becomes 0.
const char* const ItemJoins = " FROM barang b"
                              " LEFT JOIN satuan s ON s.idsatuan=b.idsatuan"
                              " LEFT JOIN kategori k ON k.idkategori=b.idkategori"
                              " LEFT JOIN merk m ON m.idmerk=b.idmerk"
                              " LEFT JOIN tipe t ON t.idtipe=b.idtipe"
                              " LEFT JOIN barang_harga bh ON bh.kodebarang=b.kodebarang AND bh.idharga=1"
                              " LEFT JOIN barang_satuan bt ON bt.kodebarang=b.kodebarang AND "
                              "bt.idsatuan_konv=bh.idsatuan";

const char* const ItemColumns = "b.*, m.merk, t.tipe, s.satuan, k.kategori, bh.idharga";

// The order of these columns must match the order of the placeholders in SetListStatements'
// insert. tgledit is filled there by now(), not from the dataset.
const char* const ItemFields = "kodebarang, Barcode, nama, memo, grup, idkategori, idmerk, idtipe, idsatuan, "
                               "hargapokok, berpajak, multisatuan, konsinyasi, tutup, iduser, tgledit, "
                               "stokminimum, stoktarget";

} // namespace

QString ListBaseSQL()
{
    // The query ends in WHERE true so that filters can be appended with AND ahead of the optional
    // HAVING and the order.
    return QString("SELECT %1, %2, %3%4 WHERE true")
        .arg(ItemColumns, PricePerBaseUnit, TotalStock, ItemJoins);
}

QString ListOrderSQL()
{
    return " order by grup asc, nama asc, kodebarang asc ";
}

QString BelowMinimumSQL()
{
    // HAVING is used instead of WHERE because totalstok is the alias of a computed select column,
    // which MySQL lets HAVING refer to but not WHERE.
    return " HAVING totalstok < b.`stokminimum` ";
}

QString ReportBaseSQL()
{
    // The report gives one row per warehouse the item is assigned to in barang_stok, and one row
    // with null warehouse columns when there is none. totalstok remains the item's stock over all
    // warehouses. A null tutup is excluded too, because the comparison yields null.
    return QString("SELECT %1, g.idgudang, g.asalgudang, %2, %3%4"
                   " LEFT JOIN barang_stok bstok ON bstok.kodebarang=b.kodebarang"
                   " LEFT JOIN gudang g ON g.idgudang=bstok.idgudang"
                   " WHERE b.tutup<>1 ")
        .arg(ItemColumns, PricePerBaseUnit, TotalStock, ItemJoins);
}

QString ReportOrderSQL()
{
    return " ORDER BY asalgudang asc, grup ASC, nama ASC,kodebarang ASC";
}

QString ListSQL(bool belowMinimum)
{
    // The HAVING must sit between the WHERE conditions and the ORDER BY, hence this order of
    // concatenation.
    return ListBaseSQL() + (belowMinimum ? BelowMinimumSQL() : QString()) + ListOrderSQL();
}

QString ReportSQL(bool belowMinimum)
{
    return ReportBaseSQL() + (belowMinimum ? BelowMinimumSQL() : QString()) + ReportOrderSQL();
}

QString WarehouseStockSQL(const QString& kodebarang)
{
    // Stock per warehouse is counted only for grup "Stok". Unlike TotalStock, which also counts
    // Non-Stok items, a Non-Stok item shows 0 here.
    return "SELECT bs.*, g.asalgudang, if(b.grup=\"Stok\", coalesce((select sum(stok_in-stok_out) from "
           "kartu_stok where (kodebarang = bs.kodebarang) and (idgudang=bs.idgudang) ),0),0) stok "
           "FROM barang_stok bs LEFT JOIN barang b on b.kodebarang=bs.kodebarang "
           "LEFT JOIN gudang g ON (g.idgudang = bs.idgudang) WHERE bs.kodebarang=" +
           QuotedSQL(kodebarang) + " ORDER BY bs.idgudang";
}

void SetListStatements(TKwDataset& list)
{
    list.setKeyFields({"kodebarang"});
    list.setInsertSQL(QString("insert into barang (%1) values (:kodebarang, :Barcode, :nama, :memo, :grup, "
                              ":idkategori, :idmerk, :idtipe, :idsatuan, :hargapokok, :berpajak, "
                              ":multisatuan, :konsinyasi, :tutup, :iduser, now(), :stokminimum, "
                              ":stoktarget)")
                          .arg(ItemFields));
    // The row is located by :OLD_kodebarang, so the update can change kodebarang itself.
    list.setModifySQL("update barang set kodebarang=:kodebarang, Barcode=:Barcode, nama=:nama, memo=:memo, "
                      "grup=:grup, idkategori=:idkategori, idmerk=:idmerk, idtipe=:idtipe, "
                      "idsatuan=:idsatuan, hargapokok=:hargapokok, berpajak=:berpajak, "
                      "multisatuan=:multisatuan, konsinyasi=:konsinyasi, tutup=:tutup, iduser=:iduser, "
                      "tgledit=now(), stokminimum=:stokminimum, stoktarget=:stoktarget "
                      "where barang.kodebarang=:OLD_kodebarang");
    list.setDeleteSQL("delete from barang where barang.kodebarang=:OLD_kodebarang");
}

void DeleteItem(const QString& kodebarang)
{
    KwTransaction trans;
    // The item row first, as every save and document does: its child rows are never held
    // while another workstation holds the item and waits for them.
    ItemLock::Lock({kodebarang});
    // The children are deleted before the parent, so the barang row goes last, after the rows that
    // carry its code.
    for (const char* table : {"barang_stok", "barang_satuan", "barang_harga", "barang"})
        DeleteRows(table, {"kodebarang"}, true, {kodebarang});
    trans.Commit();
}

QString DeleteErrorMessage(const EDatabaseError& e)
{
    // 1451 is MySQL's error for deleting a row that other rows still refer to through a foreign
    // key.
    if (e.code() == 1451)
        return "Data sudah digunakan, jadi tidak bisa dihapus";
    return "Terjadi kesalahan\r\n" + e.message() + "\r\nError Code : " + QString::number(e.code());
}

// --- working tables -----------------------------------------------------------------------------

void CreateWorkTables()
{
    // Temporary tables belong to this connection, so each workstation edits its own copies. The
    // primary keys allow one price per level, one conversion per unit and one row per warehouse.
    ExecSQL("create temporary table if not exists barang_hargatemp (idharga int not null, hargajual "
            "decimal(19,4), idsatuan int, satuan varchar(30), tanda varchar(2) default '/', primary key "
            "(idharga))");
    ExecSQL("create temporary table if not exists barang_satuantemp (jumlahkonv decimal(19,4) default 1, "
            "idsatuan_konv int, satuan_konv varchar(30), tanda varchar(2) default '=', jumlahasli "
            "decimal(19,4) default 0, idsatuan_asli int not null, satuan_asli varchar(30), primary key "
            "(idsatuan_konv))");
    ExecSQL("create temporary table if not exists barang_stoktemp (idgudang int not null, asalgudang "
            "varchar(20), stok decimal(19,4) default 0, primary key (idgudang))");
    // Because of IF NOT EXISTS, repeated calls keep the existing tables and only empty them.
    ClearWorkTables();
}

void ClearWorkTables()
{
    ExecSQL("TRUNCATE barang_hargatemp");
    ExecSQL("TRUNCATE barang_satuantemp");
    ExecSQL("TRUNCATE barang_stoktemp");
}

void LoadDetail(const QString& kodebarang)
{
    const QString code = QuotedSQL(kodebarang);
    // The work tables are emptied first, so rows from a previously loaded item never mix in.
    ClearWorkTables();
    ExecSQL("insert into barang_hargatemp select bh.idharga,bh.hargajual,bh.idsatuan,s.satuan,'/' tanda"
            " from barang_harga bh left join satuan s on s.idsatuan=bh.idsatuan where bh.kodebarang=" +
            code);
    ExecSQL("insert into barang_satuantemp select bs.jumlahkonv,bs.idsatuan_konv, s1.satuan,'=' "
            "tanda,bs.jumlahasli, bs.idsatuan_asli,s2.satuan from barang_satuan bs"
            " left join satuan s1 on s1.idsatuan=bs.idsatuan_konv"
            " left join satuan s2 on s2.idsatuan=bs.idsatuan_asli where bs.kodebarang=" +
            code);
    // stok is computed from kartu_stok for display only. SetWarehouseStatements never updates it,
    // and WriteChildren does not store it.
    ExecSQL("insert into barang_stoktemp select bt.idgudang,g.asalgudang, coalesce((select "
            "sum(stok_in-stok_out) from kartu_stok where kodebarang=" +
            code +
            " and idgudang=bt.idgudang ),0) stok from barang_stok bt"
            " left join gudang g on g.idgudang=bt.idgudang where bt.kodebarang=" +
            code);
}

QString PurchasePrice(const QString& kodebarang)
{
    return KwDB->GetDecimal(" SELECT b.hargapokok FROM barang b WHERE b.kodebarang=" + QuotedSQL(kodebarang))
        .toString();
}

QString PriceGridSQL()
{
    return "select bh.* from barang_hargatemp bh where true order by bh.idharga";
}

QString ConversionGridSQL()
{
    return "select bs.*  from barang_satuantemp bs where true";
}

QString WarehouseGridSQL()
{
    return "select bs.* from barang_stoktemp bs where true";
}

void SetPriceStatements(TKwDataset& ds)
{
    ds.setKeyFields({"idharga"});
    ds.setInsertSQL("insert into barang_hargatemp (idharga, hargajual, idsatuan, satuan, tanda) values "
                    "(:idharga, :hargajual, :idsatuan, :satuan, '/')");
    ds.setModifySQL("update barang_hargatemp set idharga=:idharga, hargajual=:hargajual, idsatuan=:idsatuan, "
                    "satuan=:satuan where idharga=:OLD_idharga");
    ds.setDeleteSQL("delete from barang_hargatemp where idharga=:OLD_idharga");
}

void SetConversionStatements(TKwDataset& ds)
{
    ds.setKeyFields({"idsatuan_konv"});
    // A conversion always reads as 1 larger unit equalling jumlahasli base units, for example 1
    // box = 12. jumlahkonv is fixed at 1 on insert and left untouched by the update.
    ds.setInsertSQL(
        "insert into barang_satuantemp (jumlahkonv, idsatuan_konv, satuan_konv, tanda, jumlahasli, "
        "idsatuan_asli, satuan_asli) values (1, :idsatuan_konv, :satuan_konv, '=', :jumlahasli, "
        ":idsatuan_asli, :satuan_asli)");
    ds.setModifySQL("update barang_satuantemp set idsatuan_konv=:idsatuan_konv, satuan_konv=:satuan_konv, "
                    "jumlahasli=:jumlahasli, idsatuan_asli=:idsatuan_asli, satuan_asli=:satuan_asli "
                    "where idsatuan_konv=:OLD_idsatuan_konv");
    ds.setDeleteSQL("delete from barang_satuantemp where idsatuan_konv=:OLD_idsatuan_konv");
}

void SetWarehouseStatements(TKwDataset& ds)
{
    ds.setKeyFields({"idgudang"});
    // A new warehouse row without a stock value shows 0.
    ds.setInsertSQL(
        "insert into barang_stoktemp (idgudang, asalgudang, stok) values (:idgudang, :asalgudang, "
        "coalesce(:stok, 0))");
    ds.setModifySQL("update barang_stoktemp set idgudang=:idgudang, asalgudang=:asalgudang "
                    "where idgudang=:OLD_idgudang");
    ds.setDeleteSQL("delete from barang_stoktemp where idgudang=:OLD_idgudang");
}

// --- saving ---------------------------------------------------------------------------------------

QString MissingField(const QString& kode, const QString& nama, const QString& grup, const QString& kategori,
                     const QString& merk, const QString& tipe, const QString& satuan)
{
    // Returns the label of the first required field that is empty, in form order, or an empty
    // string when none is. Values are trimmed, so a field holding only blanks counts as empty.
    // Jasa items need no category, brand or type; for example, grup "Jasa " with an empty merk
    // passes.
    if (kode.trimmed().isEmpty())
        return "Kode";
    if (nama.trimmed().isEmpty())
        return "Nama";
    if (grup.trimmed().isEmpty())
        return "Grup";
    if (grup.trimmed() != "Jasa") {
        if (kategori.trimmed().isEmpty())
            return "Kategori";
        if (merk.trimmed().isEmpty())
            return "Merk";
        if (tipe.trimmed().isEmpty())
            return "Tipe";
    }
    if (satuan.trimmed().isEmpty())
        return "Satuan";
    return QString();
}

namespace {

void WriteChildren(const QString& kodebarang, bool multisatuan)
{
    // The statements must run inside SaveItem's transaction, so that a failure keeps the old child
    // rows. The inserts are positional, so each select list must follow its target table's column
    // order.
    const QString code = QuotedSQL(kodebarang);
    ExecSQL("delete from barang_harga where kodebarang=" + code);
    // Price rows with no price, or with a unit that is 0 or null, are dropped.
    ExecSQL("insert into barang_harga select " + code +
            ",bh.idharga,bh.hargajual,bh.idsatuan from barang_hargatemp bh where isnull(bh.hargajual)=false "
            "AND bh.idsatuan<>0");
    // Conversions are replaced only for multi-unit items; for other items the stored conversions
    // stay as they are.
    if (multisatuan) {
        ExecSQL("delete from barang_satuan where kodebarang=" + code);
        ExecSQL("insert into barang_satuan select " + code +
                ",bs.jumlahkonv,bs.idsatuan_konv,bs.jumlahasli,bs.idsatuan_asli from barang_satuantemp bs "
                "where isnull(bs.idsatuan_konv)=false");
    }
    ExecSQL("delete from barang_stok where kodebarang=" + code);
    // Only the warehouse id is stored; the stok value in the work table is discarded.
    ExecSQL("insert into barang_stok(kodebarang,idgudang) select " + code +
            ",bt.idgudang from barang_stoktemp bt");
}

// Ends the edit of a row whose statement has already run: the row takes its new values
// without being written a second time.
void MarkPosted(TKwDataset& item)
{
    const QString insertSQL = item.insertSQL();
    const QString modifySQL = item.modifySQL();
    // DO 0 is a statement that does nothing, so post() only ends the edit. The real statements are
    // restored afterwards, including when post throws.
    item.setInsertSQL("DO 0");
    item.setModifySQL("DO 0");
    try {
        item.post();
    } catch (...) {
        item.setInsertSQL(insertSQL);
        item.setModifySQL(modifySQL);
        throw;
    }
    item.setInsertSQL(insertSQL);
    item.setModifySQL(modifySQL);
}

} // namespace

void SaveItem(TKwDataset& item)
{
    if (!item.isEditing())
        item.edit();
    // Each save records the current user as the item's last editor.
    item["iduser"].setValue(TUser.IdUser);
    const bool inserting = item.state() == TKwDataset::dsInsert;
    // The item's own insert or modify statement, expanded with the current field values, runs in
    // the same transaction as the child rows.
    const QString statement = item.expandStatement(inserting ? item.insertSQL() : item.modifySQL());
    const QString code = item["kodebarang"].asString();
    {
        KwTransaction trans;
        ExecSQL(statement);
        WriteChildren(code, item["multisatuan"].asInteger() == 1);
        trans.Commit();
    }
    // The edit is ended only after the commit, so a failed save leaves the row in edit with the
    // user's values still in place.
    MarkPosted(item);
}

} // namespace ItemStore

#pragma once

#include "util/KwExceptions.h"

#include <QString>
#include <QStringList>

class TKwDataset;

// The item register's statements and the item's writes: the list with its price per base
// unit and its stock summed from the stock card, the stock per warehouse, the report rows,
// the delete of an item with its child rows, and the working tables of the item editor with
// the save that writes the item and its prices, conversions and warehouses together.
namespace ItemStore {

// --- list ----------------------------------------------------------------------------------------
QString ListBaseSQL();
QString ListOrderSQL();    // " order by grup asc, nama asc, kodebarang asc "
QString BelowMinimumSQL(); // " HAVING totalstok < b.`stokminimum` "
QString ReportBaseSQL();
QString ReportOrderSQL();
// The list (or report) text for the chosen stock filter.
QString ListSQL(bool belowMinimum);
QString ReportSQL(bool belowMinimum);
// The stock per warehouse of one item (all its warehouses, sorted by idgudang); for items of
// grup "Stok" only, the others show 0.
QString WarehouseStockSQL(const QString& kodebarang);
// The explicit statements of the list dataset on `barang`.
void SetListStatements(TKwDataset& list);

// --- delete --------------------------------------------------------------------------------------
// Deletes the item's warehouses, conversions, prices and the item in one transaction.
// Throws EDatabaseError (nothing deleted) when any of them fails.
void DeleteItem(const QString& kodebarang);
// What the user is told when a delete fails.
QString DeleteErrorMessage(const EDatabaseError& e);

// --- the editor's working tables ----------------------------------------------------------------
void CreateWorkTables(); // created once per connection, then emptied
void ClearWorkTables();
// Copies the item's prices, conversions and warehouses (with their stock) into the working
// tables (emptied first).
void LoadDetail(const QString& kodebarang);
QString PurchasePrice(const QString& kodebarang); // hargapokok as exact text, "0" when none
QString PriceGridSQL();
QString ConversionGridSQL();
QString WarehouseGridSQL();
void SetPriceStatements(TKwDataset& ds);
void SetConversionStatements(TKwDataset& ds);
void SetWarehouseStatements(TKwDataset& ds);

// --- saving --------------------------------------------------------------------------------------
// The first required field that is empty, by its caption ("Kode", "Nama", "Grup",
// "Kategori", "Merk", "Tipe", "Satuan"); empty when all are given. Category, brand and type
// are not required for "Jasa" items.
QString MissingField(const QString& kode, const QString& nama, const QString& grup, const QString& kategori,
                     const QString& merk, const QString& tipe, const QString& satuan);

// Writes the item row being added or changed in `item` (through its insert or update
// statement) and replaces its prices, its conversions (only when multisatuan is 1) and its
// warehouses from the working tables, all in one transaction. On success the row is in
// browse mode; on any error nothing is written, the row keeps the user's input and the
// error is thrown.
void SaveItem(TKwDataset& item);

} // namespace ItemStore

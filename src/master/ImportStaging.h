#pragma once

#include "master/ImportColumnType.h"
#include "master/SheetReader.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

// What a caller imports: the target table, its columns with their SQL types and the cells
// where each column's data begins ("B8"), and whether rows are matched by the table's key.
struct TImportDefinition
{
    QString table;
    QStringList columns;
    QStringList types;
    QStringList cells;
    bool withKey = false;
};

// The staging table of a spreadsheet import ("importtemp", a temporary table of the program's
// connection) and the statements around it: filling it from a file, all or nothing, and
// copying the complete rows into the target in one transaction.
//
//   TImportStaging staging(ImportDefinitionOf("tipe"));
//   staging.SetKeyColumns(staging.ReadKeyColumns());
//   staging.CreateStagingTable();
//   staging.AppendFile("/data/tipe.xlsx");
//   staging.Save();
//
// Besides the imported columns the staging table has the row number RowId, which identifies a
// staged row while it is corrected in the grid, and SheetRow, the row of the sheet it was read
// from (null for a row typed in the grid); neither is copied into the target.
//
// Reading checks each value against the staging column's type and against the target
// column's own type (a price too large for the target is refused with its cell, not by the
// server at save), and each value of a column that refers to another table against that table.
class TImportStaging
{
public:
    static const QString TableName; // "importtemp"
    static const QString RowId;     // "_baris"
    static const QString SheetRow;  // "_barislembar"
    static constexpr int BatchRows = 500;

    // Throws EKwError when the lists differ in length, a cell or a type is not understood.
    explicit TImportStaging(const TImportDefinition& definition);

    const TImportDefinition& definition() const { return m_def; }
    int columnCount() const { return m_def.columns.size(); }
    const TImportColumnType& columnType(int i) const { return m_types[i]; }
    int columnIndex(const QString& name) const; // -1 when not imported (case-insensitive)
    const QVector<TSheetColumn>& sheetColumns() const { return m_sheetColumns; }

    // The target's primary-key columns, in key order ("show index from <table> where
    // key_name = 'PRIMARY'"). Throws EDatabaseError.
    QStringList ReadKeyColumns() const;
    // The staging key: the given key columns that are imported (the others are dropped).
    void SetKeyColumns(const QStringList& keys);
    const QStringList& keyColumns() const { return m_keys; }

    // "DROP TEMPORARY TABLE IF EXISTS importtemp", then the creation, then "TRUNCATE importtemp".
    void CreateStagingTable();
    QString CreateSQL() const;
    // "kode, satuan"
    QString ColumnList() const;
    // Rows copied: every column filled ("t.kode <> '' and t.kode is not null" for text,
    // "t.idtipe is not null" for other kinds, joined by AND).
    QString RowCondition() const;
    // "kode=t.kode, satuan=t.satuan"
    QString UpdateList() const;
    // The copy into the target; with key, rows whose key exists are updated.
    QString SaveSQL() const;
    // The reader's map: "kode=B8-colfinish" per column.
    QStringList CellMap() const;

    // Reads the first sheet of the file and appends its rows to the staging table in one
    // transaction: on any error nothing is appended. Returns the rows appended. Throws
    // EKwError for a wrong extension (message "Ekstensi file salah"), a file that cannot be
    // read and a cell that does not fit its column (naming the cell); EDatabaseError when
    // the server refuses a row.
    using Progress = std::function<void(int position, int maximum)>;
    int AppendFile(const QString& path, const Progress& progress = Progress());
    // "TRUNCATE importtemp"
    void Clear();
    int RowCount() const;
    // Staged rows that Save leaves out because a column is empty: the sheet row (0 for a row
    // typed in the grid) and the empty columns, in sheet order, at most `limit` of them;
    // `total` gets how many there are.
    struct Incomplete
    {
        int sheetRow = 0;
        QStringList columns;
    };
    QVector<Incomplete> IncompleteRows(int limit, int* total) const;
    // Copies the complete staged rows into the target in one transaction (see SaveSQL); on
    // an error nothing is written and the error is thrown.
    void Save();

    // Checks a value the user typed for a column (grid corrections); throws EKwError.
    QVariant ConvertText(int column, const QString& text) const;

private:
    void readTargetRules();
    void checkReferences() const;
    QString valuesOf(const QVector<QVariant>& row, int sheetRow) const;
    QString keyText(const QVector<QVariant>& row) const;

    TImportDefinition m_def;
    QVector<TImportColumnType> m_types;
    QVector<TSheetColumn> m_sheetColumns;
    QStringList m_keys;
    QVector<int> m_keyIndexes;
    QVector<std::shared_ptr<TImportColumnType>> m_targetTypes; // the target's column types, when known
    struct Reference
    {
        int column;
        QString table;
        QString key;
    };
    QVector<Reference> m_references;
};

// The imports the master windows offer, by target table: "satuan", "gudang", "tipe",
// "supplier", "barang", "barang_stok". Throws EKwError for any other name.
TImportDefinition ImportDefinitionOf(const QString& table);

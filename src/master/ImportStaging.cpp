/*
 * Builds the staging table of one import and the statements that move its rows into the target.
 * The constructor parses each column's type and start cell once; SetKeyColumns fixes the staging
 * key, which must happen before CreateStagingTable because CreateSQL reads it, and AppendFile uses
 * it to refuse repeated keys in a file. AppendFile converts every cell, checks it against the
 * target's own types read by readTargetRules, inserts rows in batches and checks references before
 * committing. Save copies only rows that pass RowCondition, and IncompleteRows reports exactly the
 * rows it leaves out.
 */
#include "master/ImportStaging.h"

#include "db/KwDBModule.h"
#include "util/KwFunctions.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

const QString TImportStaging::TableName = QStringLiteral("importtemp");
const QString TImportStaging::RowId = QStringLiteral("_baris");
const QString TImportStaging::SheetRow = QStringLiteral("_barislembar");

TImportStaging::TImportStaging(const TImportDefinition& definition) : m_def(definition)
{
    // Every later method indexes m_types, m_sheetColumns and the three lists by the same column
    // number, so all three lists must have one entry per column and there must be at least one
    // column.
    if (m_def.columns.isEmpty() || m_def.types.size() != m_def.columns.size() ||
        m_def.cells.size() != m_def.columns.size())
        throw EKwError(QStringLiteral("Daftar kolom, tipe dan sel import tidak sama panjang"));
    for (int i = 0; i < m_def.columns.size(); ++i) {
        // The first type or start cell that cannot be understood throws, so a built object always
        // has a parsed type and a sheet position for each column.
        m_types.append(TImportColumnType::Parse(m_def.types[i]));
        TSheetColumn c;
        c.name = m_def.columns[i];
        // The start cell ("B8") gives both the sheet column and the first data row read for that
        // column.
        if (!ParseCellAddress(m_def.cells[i], &c.column, &c.firstRow))
            throw EKwError(QStringLiteral("Sel awal kolom %1 tidak dikenal: %2").arg(c.name, m_def.cells[i]));
        m_sheetColumns.append(c);
    }
}

// A linear search in which the first match wins. It maps server column names, whose letter case
// may differ, onto imported columns.
int TImportStaging::columnIndex(const QString& name) const
{
    for (int i = 0; i < m_def.columns.size(); ++i)
        if (m_def.columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList TImportStaging::ReadKeyColumns() const
{
    QSqlQuery q = RunQuery("show index from " + m_def.table + " where key_name = 'PRIMARY'");
    // The server returns one row per key column together with its position; keying the map by
    // Seq_in_index returns a composite key in key order, whatever order the rows arrive in. A
    // table without a primary key gives an empty list.
    QMap<int, QString> bySequence;
    while (q.next())
        bySequence.insert(q.value("Seq_in_index").toInt(), q.value("Column_name").toString());
    return bySequence.values();
}

void TImportStaging::SetKeyColumns(const QStringList& keys)
{
    m_keys.clear();
    m_keyIndexes.clear();
    // Key columns that are not imported are skipped, and each kept name takes the definition's
    // spelling. m_keyIndexes stays parallel to m_keys.
    for (const QString& k : keys) {
        const int i = columnIndex(k);
        if (i >= 0) {
            m_keys << m_def.columns[i];
            m_keyIndexes << i;
        }
    }
}

QString TImportStaging::CreateSQL() const
{
    QStringList definitions;
    for (int i = 0; i < m_def.columns.size(); ++i)
        definitions << m_def.columns[i] + " " + m_types[i].stagingDefinition();
    QString sql = " CREATE TEMPORARY TABLE IF NOT EXISTS " + TableName + " (" + definitions.join(", ");
    // Without key columns the staging table has no primary key, so rows with repeated values are
    // accepted.
    if (!m_keys.isEmpty())
        sql += ", PRIMARY KEY (" + m_keys.join(", ") + ")";
    // RowId is declared UNIQUE rather than as the primary key because the primary key, when there
    // is one, is the target's key; MySQL requires an AUTO_INCREMENT column to be a key.
    sql += ", " + RowId + " int(11) NOT NULL AUTO_INCREMENT, UNIQUE KEY (" + RowId + "), " + SheetRow +
           " int(11) DEFAULT NULL)";
    return sql;
}

void TImportStaging::CreateStagingTable()
{
    // Dropping first means the table always follows the current columns and key, even when this
    // connection still holds a table of the same name from an earlier import.
    ExecSQL("DROP TEMPORARY TABLE IF EXISTS " + TableName);
    ExecSQL(CreateSQL());
    ExecSQL("TRUNCATE " + TableName);
}

QString TImportStaging::ColumnList() const
{
    return m_def.columns.join(", ");
}

QString TImportStaging::RowCondition() const
{
    QStringList conditions;
    for (int i = 0; i < m_def.columns.size(); ++i) {
        const QString c = "t." + m_def.columns[i];
        // A number column compared with '' would read 0 as empty and skip it.
        conditions << (m_types[i].isTextual() ? c + " <> '' and " + c + " is not null" : c + " is not null");
    }
    return conditions.join(" AND ");
}

QString TImportStaging::UpdateList() const
{
    QStringList assignments;
    for (const QString& c : m_def.columns)
        assignments << c + "=t." + c;
    return assignments.join(", ");
}

QString TImportStaging::SaveSQL() const
{
    // Columns are copied by name, so RowId and SheetRow stay behind. Rows that fail RowCondition
    // are not refused; they are simply left in the staging table.
    QString sql = "INSERT INTO " + m_def.table + " (" + ColumnList() + ") SELECT " + ColumnList() + " FROM " +
                  TableName + " t WHERE " + RowCondition();
    // Without withKey, a key that already exists in the target makes the server refuse the insert,
    // and Save's transaction then writes nothing.
    if (m_def.withKey)
        sql += " ON DUPLICATE KEY UPDATE " + UpdateList();
    return sql;
}

QStringList TImportStaging::CellMap() const
{
    QStringList map;
    for (int i = 0; i < m_def.columns.size(); ++i)
        map << m_def.columns[i] + "=" + m_def.cells[i] + "-colfinish";
    return map;
}

// Produces one VALUES tuple in ColumnList order, followed by the sheet row, matching AppendFile's
// column list. For example, {"K1", null} read from sheet row 9 becomes (quoted K1, null, 9).
// Non-null values are sent as quoted text in the form convert produced.
QString TImportStaging::valuesOf(const QVector<QVariant>& row, int sheetRow) const
{
    QStringList values;
    for (const QVariant& v : row)
        values << (v.isNull() ? QStringLiteral("null") : QuotedSQL(v.toString()));
    values << QString::number(sheetRow);
    return "(" + values.join(", ") + ")";
}

// The target's own column types and the tables its columns refer to, as the server has them.
void TImportStaging::readTargetRules()
{
    // There is one slot per imported column. A slot stays empty when the target lacks that column
    // or the server reports a type the parser rejects; such a column is checked only against its
    // staging type.
    m_targetTypes = QVector<std::shared_ptr<TImportColumnType>>(columnCount());
    m_references.clear();
    QSqlQuery types = RunQuery("select column_name, column_type from information_schema.columns where "
                               "table_schema = database() and table_name = " +
                               QuotedSQL(m_def.table));
    while (types.next()) {
        const int i = columnIndex(types.value(0).toString());
        if (i < 0)
            continue;
        try {
            m_targetTypes[i] =
                std::make_shared<TImportColumnType>(TImportColumnType::Parse(types.value(1).toString()));
        } catch (const EKwError&) {
            // A kind the import does not know: the staging column's type alone is checked.
        }
    }
    // Each reference records the column's index, the referred table and the referred column. A
    // composite foreign key arrives as one row per column, and each of those columns is checked on
    // its own.
    QSqlQuery refs = RunQuery("select column_name, referenced_table_name, referenced_column_name from "
                              "information_schema.key_column_usage where table_schema = database() and "
                              "table_name = " +
                              QuotedSQL(m_def.table) + " and referenced_table_name is not null");
    while (refs.next()) {
        const int i = columnIndex(refs.value(0).toString());
        if (i >= 0)
            m_references.append({i, refs.value(1).toString(), refs.value(2).toString()});
    }
}

// Every staged value of a column that refers to another table must be there.
void TImportStaging::checkReferences() const
{
    // One query per reference looks for the staged row whose non-null value has no match in the
    // referred table; null values are never checked. The query covers the whole staging table,
    // including earlier appends and grid rows. A grid row has a null SheetRow, so MySQL sorts it
    // first and it is reported as row 0. Only the first failure is thrown.
    for (const Reference& ref : m_references) {
        const QString column = m_def.columns[ref.column];
        QSqlQuery q =
            RunQuery("select t." + SheetRow + ", t." + column + " from " + TableName + " t where t." +
                     column + " is not null and not exists (select 1 from `" + ref.table + "` r where r.`" +
                     ref.key + "` = t." + column + ") order by t." + SheetRow + " limit 1");
        if (!q.next())
            continue;
        throw EKwError(QStringLiteral("Baris %1, kolom %2 (%3): %4 tidak ada di tabel %5")
                           .arg(q.value(0).toInt())
                           .arg(ColumnLetters(m_sheetColumns[ref.column].column), column,
                                q.value(1).toString(), ref.table));
    }
}

QString TImportStaging::keyText(const QVector<QVariant>& row) const
{
    QStringList parts;
    for (int i : m_keyIndexes)
        parts << (m_types[i].isTextual() ? row[i].toString().toLower() : row[i].toString());
    return parts.join(QChar(0));
}

int TImportStaging::AppendFile(const QString& path, const Progress& progress)
{
    std::unique_ptr<TSheetReader> reader = CreateSheetReader(path);
    // A null reader means no reader matches the file's extension.
    if (!reader)
        throw EKwError(QStringLiteral("Ekstensi file salah"));
    reader->Open(path);
    // The hint is used only for progress. The reported maximum is never below the current sheet
    // row.
    const int lastRow = reader->LastRowHint();

    // The target rules are read again on every append, so the checks follow the target's current
    // columns and foreign keys.
    readTargetRules();
    const QString insert = "INSERT INTO " + TableName + " (" + ColumnList() + ", " + SheetRow + ") VALUES ";
    QStringList batch;
    // Repeated keys are caught here only within this file. A key already staged by an earlier
    // append is refused by the staging table's primary key when its batch is inserted.
    QHash<QString, int> keysSeen; // key -> sheet row
    QVector<bool> columnFilled(columnCount(), false);
    int appended = 0;

    // Every batch and the reference check run inside this transaction, so a throw before Commit
    // leaves the rows already sent uncommitted.
    KwTransaction trans;
    auto flush = [&] {
        if (!batch.isEmpty())
            ExecSQL(insert + batch.join(", "));
        batch.clear();
    };
    reader->ReadRows(m_sheetColumns, [&](int sheetRow, const QVector<TSheetCell>& cells) {
        QVector<QVariant> row(cells.size());
        for (int i = 0; i < cells.size(); ++i) {
            auto where = [&] {
                return QStringLiteral("Baris %1, kolom %2 (%3): ")
                    .arg(sheetRow)
                    .arg(ColumnLetters(m_sheetColumns[i].column), m_def.columns[i]);
            };
            try {
                row[i] = m_types[i].convert(cells[i]);
                // The target type's convert is called only so that it can throw; its result is
                // discarded. The staged value therefore always comes from the staging type, while
                // a value the target cannot hold is still refused here, with its cell named.
                if (m_targetTypes[i] && !row[i].isNull())
                    m_targetTypes[i]->convert(cells[i]);
            } catch (const EKwError& e) {
                // The converter's reason gets a prefix naming the sheet row, the column letters
                // and the column name.
                throw EKwError(where() + e.message());
            }
            // The not-null rule comes from the staging type and is applied after conversion, so an
            // empty cell or the text "Null" in such a column stops the whole file.
            if (row[i].isNull() && m_types[i].notNull())
                throw EKwError(where() + QStringLiteral("harus diisi"));
            columnFilled[i] = columnFilled[i] || !row[i].isNull();
        }
        if (!m_keyIndexes.isEmpty()) {
            const QString key = keyText(row);
            // keysSeen keeps the first sheet row holding each key, so the message can name both
            // rows.
            if (keysSeen.contains(key))
                throw EKwError(
                    QStringLiteral("Baris %1: %2 sama dengan baris %3; setiap baris harus memiliki "
                                   "%2 yang berbeda")
                        .arg(sheetRow)
                        .arg(m_keys.join(", "))
                        .arg(keysSeen.value(key)));
            keysSeen.insert(key, sheetRow);
        }
        batch << valuesOf(row, sheetRow);
        ++appended;
        // Each full batch of BatchRows (500) rows goes to the server as one multi-row INSERT; the
        // final flush sends the remainder.
        if (batch.size() >= BatchRows)
            flush();
        if (progress && appended % 100 == 0)
            progress(sheetRow, qMax(lastRow, sheetRow));
    });
    QStringList missing;
    // A column that received no value in any row refuses the whole file, even when every row
    // passed on its own. The message asks whether the file belongs to this table.
    for (int i = 0; i < columnCount(); ++i)
        if (!columnFilled[i])
            missing << QStringLiteral("%1 (mulai sel %2)").arg(m_def.columns[i], m_def.cells[i].toUpper());
    // These checks run before the final flush. Batches already sent are discarded along with the
    // uncommitted transaction.
    if (appended == 0)
        throw EKwError(QStringLiteral("Lembar kerja pertama tidak berisi data tabel %1 mulai baris %2")
                           .arg(m_def.table)
                           .arg(m_sheetColumns.first().firstRow));
    if (!missing.isEmpty())
        throw EKwError(
            QStringLiteral("Kolom berikut kosong pada lembar kerja pertama: %1. Periksa apakah file "
                           "ini memang untuk tabel %2.")
                .arg(missing.join(", "), m_def.table));
    flush();
    // The references are checked only after the last batch, so the query sees every staged row.
    checkReferences();
    trans.Commit();
    if (progress)
        progress(qMax(lastRow, 1), qMax(lastRow, 1));
    return appended;
}

void TImportStaging::Clear()
{
    ExecSQL("TRUNCATE " + TableName);
}

int TImportStaging::RowCount() const
{
    // Without a database connection this returns 0 instead of querying.
    return KwDB ? KwDB->GetInt("select count(*) from " + TableName) : 0;
}

// total must not be null. The rows counted are exactly those that RowCondition rejects. Each
// selected column after the sheet row is 1 when that column is empty, where a text column is empty
// if it is null or ''. For example, a row from sheet row 12 with an empty satuan gives sheetRow 12
// and columns {"satuan"}.
QVector<TImportStaging::Incomplete> TImportStaging::IncompleteRows(int limit, int* total) const
{
    QStringList empties;
    for (int i = 0; i < m_def.columns.size(); ++i) {
        const QString c = "t." + m_def.columns[i];
        empties << (m_types[i].isTextual() ? "(" + c + " is null or " + c + " = '')" : c + " is null");
    }
    const QString from = " from " + TableName + " t where not (" + RowCondition() + ")";
    *total = KwDB->GetInt("select count(*)" + from);
    QVector<Incomplete> rows;
    QSqlQuery q =
        RunQuery("select coalesce(t." + SheetRow + ", 0), " + empties.join(", ") + from + " order by t." +
                 SheetRow + " is null, t." + SheetRow + ", t." + RowId + " limit " + QString::number(limit));
    while (q.next()) {
        Incomplete row;
        row.sheetRow = q.value(0).toInt();
        for (int i = 0; i < m_def.columns.size(); ++i)
            if (q.value(i + 1).toInt() == 1)
                row.columns << m_def.columns[i];
        rows << row;
    }
    return rows;
}

void TImportStaging::Save()
{
    KwTransaction trans;
    // A single INSERT ... SELECT moves every complete row. The staged rows stay in the staging
    // table afterwards.
    ExecSQL(SaveSQL());
    trans.Commit();
}

QVariant TImportStaging::ConvertText(int column, const QString& text) const
{
    // This applies the same staging-type and not-null checks as AppendFile, but not the
    // target-type, key or reference checks. column must be a valid index, and the message names
    // the column instead of a cell.
    const QVariant v = m_types[column].convertText(text);
    if (v.isNull() && m_types[column].notNull())
        throw EKwError(m_def.columns[column] + QStringLiteral(" harus diisi"));
    return v;
}

TImportDefinition ImportDefinitionOf(const QString& table)
{
    // Every start cell is on row 8, so each column gets the same first data row. withKey true
    // makes Save update rows whose key already exists in the target.
    const QString varchar20 = QStringLiteral("varchar(20) DEFAULT NULL");
    const QString varchar50 = QStringLiteral("varchar(50) DEFAULT NULL");
    const QString intNull = QStringLiteral("int(11) DEFAULT NULL");
    const QString decimalZero = QStringLiteral("decimal(19,4) DEFAULT '0.0000'");
    if (table == "satuan")
        return {table,
                {"kode", "satuan"},
                {"varchar(5) DEFAULT NULL", "varchar(30) DEFAULT NULL"},
                {"B8", "C8"},
                false};
    if (table == "gudang")
        return {table, {"asalgudang"}, {varchar20}, {"B8"}, false};
    if (table == "tipe")
        return {
            table, {"idtipe", "tipe"}, {"int(11) NOT NULL", "varchar(30) DEFAULT NULL"}, {"A8", "B8"}, true};
    // stagingDefinition drops AUTO_INCREMENT, so the staged idsupplier is whatever the file gives.
    if (table == "supplier")
        return {table,
                {"idsupplier", "nama", "alamat", "penanggungjawab", "hppenanggungjawab", "telp", "fax",
                 "maxhutang"},
                {"int(11) NOT NULL AUTO_INCREMENT", varchar50, "varchar(200) DEFAULT NULL",
                 "varchar(30) DEFAULT NULL", varchar20, varchar20, varchar20, "decimal(19,4) DEFAULT NULL"},
                {"B8", "C8", "D8", "E8", "F8", "G8", "H8", "I8"},
                true};
    if (table == "barang")
        return {table,
                {"kodebarang", "barcode", "nama", "memo", "grup", "idkategori", "idtipe", "idmerk",
                 "idsatuan", "hargapokok", "iduser", "stokminimum", "stoktarget"},
                {"varchar(20) NOT NULL", varchar50, varchar50, "text",
                 "enum('Stok','Non-Stok','Jasa') DEFAULT NULL", intNull, intNull, intNull, intNull,
                 decimalZero, intNull, decimalZero, decimalZero},
                {"A8", "B8", "C8", "D8", "E8", "F8", "G8", "H8", "I8", "J8", "K8", "L8", "M8"},
                true};
    if (table == "barang_stok")
        return {table,
                {"kodebarang", "idgudang"},
                {"varchar(20) NOT NULL", "int(11) NOT NULL"},
                {"A8", "B8"},
                true};
    // Any other table name throws.
    throw EKwError(QStringLiteral("Tabel %1 tidak dapat diimport").arg(table));
}

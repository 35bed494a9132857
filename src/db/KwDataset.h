#pragma once

#include "db/KwDatasetRows.h"
#include "db/KwField.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

class TKwDataset;

// A read-only view of one stored row, handed to record filters.
class TKwRecord
{
public:
    TKwRecord(const TKwDataset* ds, int storageRow) : m_ds(ds), m_row(storageRow) {}
    const QVariant& value(int field) const;
    QVariant value(const QString& fieldName) const;
    int fieldCount() const;
    // The row's search text (every value's plain text followed by "|", letters a to z
    // upper-cased): kept ready when the dataset keeps search texts, built here otherwise.
    QStringView searchText() const;
    const TKwDataset* dataset() const { return m_ds; }

private:
    const TKwDataset* m_ds;
    int m_row;
};

using TKwRecordFilter = std::function<bool(const TKwRecord&)>;

// A query result held by the program with a current row: the list behind every grid, edit
// panel and picker.
//
// Rows are read once (forward-only, DECIMAL columns as exact text) into one flat cell
// store; the rows the user sees are a vector of indexes into it, so filtering and sorting
// never copy a row. Rows are changed in place; a row being changed keeps a copy of its old
// values for Cancel and for the statements' old key.
//
// A dataset that keeps search texts (setKeepSearchTexts) builds each row's search text once,
// when the rows are read and when a row is saved, so that a search is a scan of ready strings.
//
// open(), refresh() and RefreshData read synchronously on the dataset's connection: logic code
// and tests rely on it. A window may instead ask for readInBackground(), which reads on a
// worker thread with a connection of its own (KwDatasetReader.h) while the old rows stay shown.
//
// Writing a row back: either explicit statements (lists that join several tables)
//     ds.setInsertSQL("insert into jabatan (id, nama) values (:id, :nama)");
//     ds.setModifySQL("update jabatan set nama=:nama where id=:OLD_id");
//     ds.setDeleteSQL("delete from jabatan where id=:OLD_id");
// where :field is the row's value and :OLD_field the value the row had before the change,
// each written as an SQL literal; or, for a query on one table, generated statements keyed by
// the table's primary key (or setKeyFields).
//
// Errors of the server are thrown as EDatabaseError; a failing Post keeps the row in its
// state with the user's input.
class TKwDataset : public QObject
{
    Q_OBJECT
public:
    enum State
    {
        dsInactive,
        dsBrowse,
        dsInsert,
        dsEdit
    };
    Q_ENUM(State)

    explicit TKwDataset(QObject* parent = nullptr);
    ~TKwDataset() override;

    // --- query ------------------------------------------------------------------------
    void setConnectionName(const QString& name) { m_connection = name; } // "kwdb" by default
    const QString& connectionName() const { return m_connection; }
    void setSQL(const QString& sql); // closes the dataset when the text changes
    const QString& sql() const { return m_sql; }
    void setReadOnly(bool ro) { m_readOnly = ro; }
    bool isReadOnly() const { return m_readOnly; }

    void open();    // runs the SQL and reads every row; first row current
    void close();   // forgets the rows (and an edit in progress)
    void refresh(); // posts an edit, re-reads the rows (filter, sort and current row kept)

    // Re-reads the rows (or opens the dataset) on the background reader while the rows read
    // before stay shown and usable; they are replaced when the new ones are in, positioned
    // then as RefreshData(mode) does (0 keeps the current row, 1 the row of the first field's
    // value, 2 goes to the first row). An edit in progress is posted first; new rows that
    // arrive while a row is being added or changed wait until it is cancelled. Any synchronous
    // read, save or delete meanwhile makes the pending read void. Reads synchronously when the
    // background reader is off (the default outside the program), when a transaction is open
    // on the program's connection, or when the dataset is not on the program's connection.
    // A background read that fails leaves the rows as they were and emits readFailed.
    void readInBackground(int mode = 0);
    bool isReading() const { return m_reading; }

    // Makes the rows the dataset holds of the rows its SQL gives (columns added, rows put in
    // order), on every read as the rows are taken in: for a list whose names and order are
    // cheaper put together in the program than on the server. None by default.
    using RowsTransform = std::function<void(TKwRowSet& rows)>;
    void setRowsTransform(const RowsTransform& transform) { m_rowsTransform = transform; }

    // Keeps each row's search text ready (see TKwRecord::searchText). Off by default.
    void setKeepSearchTexts(bool on);
    bool keepsSearchTexts() const { return m_keepSearchTexts; }
    bool isActive() const { return m_state != dsInactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == dsInsert || m_state == dsEdit; }

    // --- fields -----------------------------------------------------------------------
    int fieldCount() const { return int(m_fields.size()); }
    TKwField* field(int i) const { return m_fields[size_t(i)].get(); }
    TKwField* findField(const QString& name) const;   // case-insensitive, nullptr when none
    TKwField* fieldByName(const QString& name) const; // throws EKwError when none
    int fieldIndex(const QString& name) const;        // -1 when none
    QStringList fieldNames() const;
    // The value of a field in the current row: ds["nama"].asString().
    TKwField& operator[](const QString& name) const { return *fieldByName(name); }

    // --- rows and navigation ------------------------------------------------------------
    int recordCount() const { return m_view.size(); } // rows passing the filter
    bool isEmpty() const { return m_view.isEmpty(); }
    int recNo() const { return m_cur; } // 0-based position, -1 when empty
    void setRecNo(int pos);
    void first() { setRecNo(0); }
    void last() { setRecNo(recordCount() - 1); }
    void next();
    void prior();
    bool eof() const { return m_eof; } // a next() went past the last row (or empty)
    bool bof() const { return m_bof; }
    bool locate(const QString& fieldName, const QVariant& value); // exact match, moves on success
    // Value at a visible position (for grids): no row copies.
    const QVariant& valueAt(int pos, int field) const;
    int storageRow(int pos) const { return m_view[pos]; }

    // A bookmark is the identity of a row: the storage index plus its key values, so that it
    // can be found again after the rows are re-read.
    struct Bookmark
    {
        int storageRow = -1;
        int position = -1;
        QVariantList key;
        bool isValid() const { return position >= 0; }
    };
    Bookmark bookmark() const;
    bool gotoBookmark(const Bookmark& b); // false when the row no longer exists

    // --- editing ------------------------------------------------------------------------
    void append(); // new row at the end
    void insert(); // new row at the current position
    void edit();
    void post(); // writes the row; stays in its state on any error
    void cancel();
    void remove();          // deletes the current row on the server, then from the list
    void checkBrowseMode(); // posts an edit in progress
    bool isModified() const { return m_modified; }
    QVariant oldValue(int field) const; // before the change (the row's value when browsing)

    // Hooks, run in this order: onNewRecord after a row is started; beforePost before
    // writing (throw EAbort / EKwError to stop); afterPost; beforeDelete; afterDelete.
    std::function<void(TKwDataset&)> onNewRecord;
    std::function<void(TKwDataset&)> beforePost;
    std::function<void(TKwDataset&)> afterPost;
    std::function<void(TKwDataset&)> beforeDelete;
    std::function<void(TKwDataset&)> afterDelete;

    // --- statements -----------------------------------------------------------------------
    void setInsertSQL(const QString& s) { m_insertSQL = s; }
    void setModifySQL(const QString& s) { m_modifySQL = s; }
    void setDeleteSQL(const QString& s) { m_deleteSQL = s; }
    const QString& insertSQL() const { return m_insertSQL; }
    const QString& modifySQL() const { return m_modifySQL; }
    const QString& deleteSQL() const { return m_deleteSQL; }
    bool hasExplicitStatements() const;
    // Table written by generated statements; found from "select ... from table" when empty.
    void setUpdateTable(const QString& t) { m_updateTable = t; }
    QString updateTable() const;
    // Fields identifying a row (generated statements, bookmarks); the table's primary key
    // when empty.
    void setKeyFields(const QStringList& keys) { m_keyFields = keys; }
    QStringList keyFields() const;
    // Replaces :name and :OLD_name in a statement by the current row's values as literals.
    QString expandStatement(const QString& statement) const;

    // --- filter and sort -------------------------------------------------------------------
    // A record filter (the search box's test) and a filter expression ("tipe = 'Stok' and
    // idparent <> 0"); a row shows when it passes both. Setting either re-applies at once.
    void setRecordFilter(const TKwRecordFilter& filter);
    void setFilterExpression(const QString& expression); // throws EKwError on a bad text
    const QString& filterExpression() const { return m_filterExpr; }
    void applyFilter(); // re-runs the filters over all rows, keeping the current row if it passes

    // Sorts the rows in memory (stable); an empty name restores the order of the server.
    void sortBy(const QString& fieldName, bool ascending = true);
    const QString& sortField() const { return m_sortField; }
    bool sortAscending() const { return m_sortAscending; }

    // Controls (grids, edits) do not follow the rows while disabled: signals are held back
    // and one reset is sent when enabled again.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // Writes a value of the current row (used by TKwField::setValue).
    void setFieldValue(int field, const QVariant& value);
    const QVariant& currentValue(int field) const;

signals:
    void aboutToReset(); // rows re-read, filtered, sorted or closed: views must reset
    void reset();
    void rowAboutToBeInserted(int pos);
    void rowInserted(int pos);
    void rowAboutToBeRemoved(int pos);
    void rowRemoved(int pos);
    void rowValuesChanged(int pos);             // cells of one visible row changed
    void fieldChanged(int field);               // a value of the current row changed
    void currentRowChanged(int pos);            // the current row moved (after scroll)
    void stateChanged(TKwDataset::State state); // browse / insert / edit / inactive
    void readingChanged(bool reading);          // a background read started / ended
    void readFailed(int code, const QString& message);

private:
    friend class TKwRecord;
    void readRows();
    void takeRows(TKwRowSet&& rows);
    void takeBackgroundRows(quint64 ticket, TKwRowSet&& rows);
    void adoptPendingRows();
    void finishReading();
    void voidPendingRead();
    void updateSearchText(int storageRow);
    void buildSearchTexts();
    int keyFieldIndex(int i) const;
    QVector<int> keyFieldIndexes() const;
    bool rowHasKey(int storageRow, const QVector<int>& fields, const QVariantList& key) const;
    void buildView();
    bool passesFilter(int storageRow) const;
    void sortView();
    void startRow(int pos);
    void setState(State s);
    void moveTo(int pos, bool force = false);
    void beginReset();
    void endReset();
    void writeRow(bool inserting);
    void runStatement(const QString& statement);
    void fillAutoKey();
    QVariantList keyValuesOf(int storageRow) const;
    QVariant m_lastInsertId;
    QString generatedInsert() const;
    QString generatedUpdate() const;
    QString generatedDelete() const;
    QStringList tableFieldsForWrite() const;
    QVariant& cell(int storageRow, int field)
    {
        return m_cells[size_t(storageRow) * m_fields.size() + field];
    }
    const QVariant& cell(int storageRow, int field) const
    {
        return m_cells[size_t(storageRow) * m_fields.size() + field];
    }

    QString m_connection = QStringLiteral("kwdb");
    QString m_sql;
    bool m_readOnly = false;
    State m_state = dsInactive;

    std::vector<std::unique_ptr<TKwField>> m_fields;
    QVector<QString> m_fieldTables; // the table (alias) each column comes from, "" when computed
    QVector<bool> m_autoValue;      // auto-increment columns
    QVector<TKwColumnInfo> m_columns;
    std::vector<QVariant> m_cells; // storage rows * field count
    bool m_keepSearchTexts = false;
    RowsTransform m_rowsTransform;
    TKwSearchTexts m_searchTexts; // per storage row, when kept
    mutable QString m_scratchText;
    int m_storageRows = 0;
    std::vector<char> m_alive; // 0 for rows deleted since they were read
    QVector<int> m_view;       // visible rows: storage indexes in display order
    int m_cur = -1;
    bool m_eof = true;
    bool m_bof = true;

    QVector<QVariant> m_oldRow; // values before the change (edit) / empty (insert)
    int m_editStorage = -1;
    bool m_modified = false;
    bool m_discarding = false; // a cancelled new row is being taken out of the view

    QString m_insertSQL, m_modifySQL, m_deleteSQL;
    QString m_updateTable;
    QStringList m_keyFields;
    mutable QStringList m_detectedKey;
    mutable bool m_keyDetected = false;

    TKwRecordFilter m_recordFilter;
    QString m_filterExpr;
    TKwRecordFilter m_exprFilter;
    QString m_sortField;
    bool m_sortAscending = true;

    int m_disableCount = 0;
    bool m_resetPending = false;

    // Background reading: the ticket of the read whose rows are awaited (older ones are void),
    // the repositioning asked for, and rows that arrived while a row was being edited.
    quint64 m_readTicket = 0;
    bool m_reading = false;
    int m_readMode = 0;
    std::unique_ptr<TKwRowSet> m_pendingRows;
};

// Opens a dataset over the program's connection ("kwdb"); the caller owns it. An empty text
// gives a closed dataset.
std::unique_ptr<TKwDataset> OpenQuery(const QString& sql);
// The same, read-only (Append, Edit and Delete refuse).
std::unique_ptr<TKwDataset> OpenROQuery(const QString& sql);
// Reopens or re-reads a dataset. Mode 0 keeps the current row (by its key), 1 relocates the
// row by the value of the first field, 2 goes to the first row, any other mode only re-reads.
void RefreshData(TKwDataset* ds, int mode);
// Sorts by a field; a second call with the same field switches ascending / descending.
void SortData(TKwDataset* ds, const QString& fieldName);
// Default display formats for every field, then the given overrides (pairs by position).
void SetFieldFormats(TKwDataset* ds, const QStringList& fieldNames = {}, const QStringList& formats = {});

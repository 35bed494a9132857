#pragma once

#include "db/KwField.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>
#include <vector>

class QSqlError;
class EDatabaseError;

// One column of a query result as the driver describes it.
struct TKwColumnInfo
{
    QString name;
    TKwFieldType type = TKwFieldType::String;
    QString table; // the table (alias) the column comes from, "" when computed
    bool autoValue = false;
};

// The rows of one query result, read without any object of a dataset so that they can be read
// on any thread and handed to the dataset whole.
struct TKwRowSet
{
    QVector<TKwColumnInfo> columns;
    std::vector<QVariant> cells; // rows * columns, in the representation of the fields
    int rows = 0;
    // Per row, when asked for: the text the list search looks in (see AppendSearchText).
    std::vector<QString> searchTexts;
};

// Runs sql on db and reads every row (forward only, DECIMAL columns as exact text). With
// searchText each row's search text is built as it is read. Throws EDatabaseError.
TKwRowSet ReadRowSet(const QSqlDatabase& db, const QString& sql, bool searchText);

// The error of a failed Qt SQL call as EDatabaseError (server code and message).
EDatabaseError DatasetError(const QSqlError& e);

// Writes rows' search texts: every value's plain text (KwPlainText) followed by "|", with the
// letters a to z upper-cased and nothing else changed, as the list search compares. Made once
// for many rows; usable on any thread, one writer per thread.
class TKwSearchTextWriter
{
public:
    explicit TKwSearchTextWriter(const QVector<TKwColumnInfo>& columns) : m_columns(columns) {}
    // Appends the text of one row (one value per column).
    void append(QString& out, const QVariant* row) const;

private:
    QVector<TKwColumnInfo> m_columns;
    TKwShortDateWriter m_dates;
    mutable int m_lastLength = 0; // of the last row written: one writer serves one thread
};

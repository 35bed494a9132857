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

class TKwSearchTextWriter;

// The search texts of many rows (see TKwSearchTextWriter), one after the other in one buffer,
// so that 100,000 rows cost no allocation each. A row whose text changes gets its new text at
// the end of the buffer.
class TKwSearchTexts
{
public:
    int size() const { return int(m_spans.size()); }
    // A row's text; valid until the texts change.
    QStringView row(int r) const
    {
        const Span& s = m_spans[size_t(r)];
        return QStringView(m_text.constData() + s.start, s.length);
    }
    // Room for rows of about charsPerRow characters each.
    void reserve(int rows, int charsPerRow);
    int textLength() const { return m_text.size(); }
    // Writes the text of a further row, or of row r anew.
    void append(const TKwSearchTextWriter& writer, const QVariant* values);
    void rewrite(int r, const TKwSearchTextWriter& writer, const QVariant* values);
    // Keeps the first rows (rows with no text are added when more).
    void resize(int rows);
    void clear();

private:
    struct Span
    {
        int start;
        int length;
    };
    QString m_text;
    std::vector<Span> m_spans;
};

// The rows of one query result, read without any object of a dataset so that they can be read
// on any thread and handed to the dataset whole.
struct TKwRowSet
{
    QVector<TKwColumnInfo> columns;
    std::vector<QVariant> cells; // rows * columns, in the representation of the fields
    int rows = 0;
    // Per row, when asked for: the text the list search looks in.
    TKwSearchTexts searchTexts;
};

// Runs sql on db and reads every row (forward only, DECIMAL columns as exact text). With
// searchText each row's search text is written as soon as the row is read. Throws
// EDatabaseError.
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
    // Appends the text of one row (one value per column); out grows by half its size when it
    // must, so that it may hold many rows.
    void append(QString& out, const QVariant* row) const;

private:
    QVector<TKwColumnInfo> m_columns;
    TKwShortDateWriter m_dates;
    mutable int m_lastLength = 0; // of the last row written: one writer serves one thread
};

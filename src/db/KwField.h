#pragma once

#include "util/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QVector>

class TKwDataset;

// The kind of a column as the program treats it. Decimal columns keep the server's exact
// text (QString in the QVariant, "1234.5000"), never a double.
enum class TKwFieldType
{
    String,
    SmallInt, // TINYINT, SMALLINT: flags and small counts, shown unformatted
    Integer,  // MEDIUMINT, INT, YEAR
    LargeInt, // BIGINT
    Float,    // FLOAT, DOUBLE
    Decimal,  // DECIMAL, exact text
    Date,
    Time,
    DateTime,
    Blob
};

// The plain text of a value of a field kind: exact decimals without trailing zeros, numbers
// without grouping, dates in the workstation's short form (the form the list search reads).
// Safe on any thread.
QString KwPlainText(TKwFieldType type, const QVariant& v);

// Appends a whole number's digits (and sign) without grouping.
void KwAppendNumber(QString& out, qlonglong n);

// Writes dates in the workstation's short form (the form of KwPlainText) without parsing the
// form for every value: made once for many values. Usable on any thread.
class TKwShortDateWriter
{
public:
    TKwShortDateWriter();
    void append(QString& out, const QDate& d) const;
    const QString& pattern() const { return m_pattern; }

private:
    struct Token
    {
        char kind; // 'd' day, 'M' month (3 and 4: their names), 'y' year, 't' text
        int width;
        QString text;
    };
    QLocale m_locale;
    QString m_pattern;
    QVector<Token> m_tokens;
    QString m_monthNames[2][12]; // short, long
    QString m_dayNames[2][7];    // short, long; Monday first
    bool m_simple = true;        // the form has only day, month, year, their names and separators
};

// One column of a dataset: its name, kind and formats, and typed access to its value in
// the dataset's current row (or in the edit buffer while a row is added or changed).
class TKwField
{
public:
    TKwField(TKwDataset* dataset, int index, const QString& name, TKwFieldType type);

    TKwDataset* dataset() const { return m_dataset; }
    int index() const { return m_index; }
    const QString& fieldName() const { return m_name; }
    TKwFieldType type() const { return m_type; }
    bool isNumeric() const;
    bool isDateTimeKind() const; // Date, Time or DateTime

    // The caption used by grids and required-field messages; the field name by default.
    QString displayLabel() const { return m_label.isEmpty() ? m_name : m_label; }
    void setDisplayLabel(const QString& label) { m_label = label; }

    // Patterns in the program's notation: numbers ",0", ",0.", ",0.00", "0.####"; dates and
    // times "dd MMM yyyy", "HH:nn", "dd mmmm yyyy" (long month names in Indonesian).
    const QString& displayFormat() const { return m_displayFormat; }
    const QString& editFormat() const { return m_editFormat; }
    void setDisplayFormat(const QString& f) { m_displayFormat = f; }
    void setEditFormat(const QString& f) { m_editFormat = f; }

    // Value in the current row.
    QVariant value() const;
    void setValue(const QVariant& v); // only while adding or changing
    void clear() { setValue(QVariant()); }
    bool isNull() const;

    QString asString() const; // plain text: exact decimals with ".", no grouping, ISO-ish dates
    int asInteger() const;
    qlonglong asLargeInt() const;
    double asFloat() const;
    Decimal asDecimal() const; // exact for DECIMAL columns; 0 for null
    bool asBoolean() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    // Plain text parsed by the field's kind: numbers with "." as the decimal point (what a user
    // typed is read by KwNumber::ParseTyped first).
    void setAsString(const QString& text);

    // The current row's value written with the display / edit format; numbers the Indonesian
    // way ("1.234,5"; without a format no grouping, "," before the decimals).
    QString displayText() const { return formatValue(value(), m_displayFormat); }
    QString editText() const;

    // Writes a value of this field with a pattern ("" = plain text, decimals with ",").
    QString formatValue(const QVariant& v, const QString& pattern) const;
    // The plain text of a value of this field (the form used by the search's record test).
    QString plainText(const QVariant& v) const;
    // Converts text or another variant to this field's stored representation.
    QVariant coerce(const QVariant& v) const;

private:
    TKwDataset* m_dataset;
    int m_index;
    QString m_name;
    TKwFieldType m_type;
    QString m_label;
    QString m_displayFormat;
    QString m_editFormat;
};

// Formatting helpers shared by the fields and the grids.
namespace KwFormat {
// Groups and rounds a number written as plain decimal text ("-1234.5678") by a pattern of
// the program's notation: ",0" / ",0." (no decimals), ",0.00" (two), "0.####" (up to four, no
// grouping), with Indonesian separators ("1.234.567,89"). Exact: works on the digits, never
// through double (KwNumber::Format).
QString formatNumberText(const QString& plain, const QString& pattern);
// Writes a date-time with a pattern such as "dd MMM yyyy HH:nn" or "dddd, dd mmmm yyyy"; long
// day and month names follow SetIndonesianNames, short ones are the workstation's.
QString formatDateTime(const QString& pattern, const QDateTime& value);
} // namespace KwFormat

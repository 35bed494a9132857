#pragma once

#include "master/SheetReader.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// The SQL type of one imported column ("varchar(30) DEFAULT NULL", "decimal(19,4) DEFAULT
// '0.0000'", "enum('Stok','Non-Stok','Jasa') DEFAULT NULL", "int(11) NOT NULL") and the rules
// by which a spreadsheet cell becomes a value of it.
//
// Reading rules: text is trimmed of blanks; an empty cell and the text "Null" are null; a
// number written as text uses "." for thousands and "," for decimals ("1.234,5"); dates are
// written "dd/MM/yyyy"; "True" and "False" are the booleans 1 and 0.
class TImportColumnType
{
public:
    enum Kind
    {
        Text,
        Integer,
        Decimal,
        Float,
        Date,
        DateTime,
        Time,
        Enum
    };

    // Throws EKwError for a type text it does not understand.
    static TImportColumnType Parse(const QString& sqlType);

    Kind kind() const { return m_kind; }
    bool isTextual() const { return m_kind == Text || m_kind == Enum; }
    bool notNull() const { return m_notNull; }
    int maxLength() const { return m_maxLength; } // characters, 0 when unlimited
    const QStringList& enumValues() const { return m_enumValues; }
    // The definition of the column in the staging table: the type as given, without
    // AUTO_INCREMENT (the staging table never invents a key of its own).
    const QString& stagingDefinition() const { return m_staging; }

    // The value of a cell: null, or the value as plain text the server reads exactly ("1234.5",
    // "2024-01-31", "Stok"). Throws EKwError with the reason (in Indonesian, without the
    // cell's address) when the cell does not fit the column.
    QVariant convert(const TSheetCell& cell) const;
    // The same for a value typed by the user in the staging grid.
    QVariant convertText(const QString& text) const { return convert(TSheetCell::OfText(text)); }

private:
    QVariant fromNumber(double value, const QString& written) const;
    QVariant fromText(const QString& text) const;
    QVariant fromDate(TSheetCell::Kind kind, const QString& iso) const;
    QVariant checkedText(const QString& text) const;
    QVariant checkedNumber(const QString& plain) const;

    Kind m_kind = Text;
    bool m_notNull = false;
    bool m_unsigned = false;
    int m_maxLength = 0;
    int m_maxBytes = 0;
    int m_precision = 0; // decimal: digits in all
    int m_scale = 0;     // decimal: digits after the point
    QStringList m_enumValues;
    QString m_staging;
};

// A number written with "." for thousands and "," for decimals ("-1.234.567,89", "1234,5",
// "1.234") as plain text ("-1234567.89"); false for any other text. Groups after a thousands
// point must have three digits, so "1.5" is refused rather than read as 15; and a comma
// followed by exactly three digits without thousands points ("15,000") is refused rather than
// read as 15.
bool ParseLocalNumber(const QString& text, QString* plain);

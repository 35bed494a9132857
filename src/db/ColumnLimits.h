#pragma once

#include <QString>

// What a column of the database accepts, read from the server's description of the table:
// the longest text, or the digits of a number. Edit controls take it over so that a user
// cannot type what the database would refuse.
struct TColumnLimit
{
    enum Kind
    {
        Unknown, // no such column (or the description could not be read)
        Text,
        Integer,
        Decimal,
        Other // dates, enumerations, pictures: limited by their own controls
    };
    Kind kind = Unknown;
    int maxChars = 0;  // Text: characters (0 = no limit known)
    int intDigits = 0; // Integer and Decimal: digits before the decimal point
    int decimals = 0;  // Decimal: digits after it
    bool isUnsigned = false;

    bool isNumber() const { return kind == Integer || kind == Decimal; }
};

// The limits of the columns of the program's database ("kwdb"), read once per table and kept
// until Forget() (a schema change or another database).
class ColumnLimits
{
public:
    // The column's limit; Unknown when the table or column does not exist or the server could
    // not be asked (then the database alone checks what is written).
    static TColumnLimit Of(const QString& table, const QString& column);
    static void Forget();
};

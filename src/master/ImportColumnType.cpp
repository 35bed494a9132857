/*
 * Converts spreadsheet cells into values for a database column described by its SQL type text.
 * Parse reads that text (name, length, precision and scale, enum items, not null, unsigned) into a
 * TImportColumnType; convert then sends each cell by its kind to fromNumber, fromText or fromDate,
 * which bring it to the plain text form the column takes and pass it to checkedText or
 * checkedNumber for the limits. Each refusal throws EKwError with its reason, and an empty cell
 * becomes a null QVariant. ParseLocalNumber is the shared reading of typed numbers.
 */
#include "master/ImportColumnType.h"

#include "util/KwExceptions.h"
#include "util/KwNumber.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace {

[[noreturn]] void refuse(const QString& reason)
{
    throw EKwError(reason);
}

QString quotedForMessage(const QString& text)
{
    // Text over 40 characters is cut to 40 with "..." added, so a long cell does not flood the
    // message.
    return '"' + (text.size() > 40 ? text.left(40) + QStringLiteral("...") : text) + '"';
}

// The shortest plain decimal text of a double (no exponent).
QString plainOfDouble(double value)
{
    // Example: 1e20 gives "1e+20", so it is written again with 10 fixed decimals,
    // "100000000000000000000.0000000000", and the loop chops the zeros and then the dot.
    QString text = QString::number(value, 'g', 15);
    if (!text.contains('e') && !text.contains('E'))
        return text;
    text = QString::number(value, 'f', 10);
    // The dot check stops the loop once the dot is gone, so the zeros of the whole part stay:
    // "100.0000000000" becomes "100".
    while (text.contains('.') && (text.endsWith('0') || text.endsWith('.')))
        text.chop(1);
    return text;
}

// "1234.5000" -> "1234.5"; "-0" -> "0".
QString trimZeros(QString plain)
{
    // Zeros are chopped only after a dot, so "1200" keeps its zeros.
    if (plain.contains('.')) {
        while (plain.endsWith('0'))
            plain.chop(1);
        if (plain.endsWith('.'))
            plain.chop(1);
    }
    if (plain == "-0" || plain.isEmpty())
        plain = "0";
    return plain;
}

} // namespace

bool ParseLocalNumber(const QString& text, QString* plain)
{
    // "15,000" may mean fifteen thousand written the English way as well as fifteen: as
    // ambiguous as "1.5", and refused the same way.
    static const QRegularExpression commaThousands(QStringLiteral("^[+-]?\\d+,\\d{3}$"));
    QString t = text.trimmed();
    t.remove(QChar(0x00A0));
    t.remove(' ');
    if (commaThousands.match(t).hasMatch())
        return false;
    return KwNumber::ParseTyped(text, plain);
}

TImportColumnType TImportColumnType::Parse(const QString& sqlType)
{
    TImportColumnType t;
    const QString lower = sqlType.trimmed().toLower();
    // Example: "decimal(12, 2) unsigned not null" gives the name "decimal" and the arguments "12,
    // 2".
    static const QRegularExpression head(QStringLiteral("^([a-z]+)\\s*(?:\\(([^)]*)\\))?"));
    const QRegularExpressionMatch m = head.match(lower);
    if (!m.hasMatch())
        throw EKwError(QStringLiteral("Tipe kolom import tidak dikenal: %1").arg(sqlType));
    const QString name = m.captured(1);
    const QString args = m.captured(2);
    // Both words are found anywhere in the type text, not only after the name.
    t.m_notNull = lower.contains(QLatin1String("not null"));
    t.m_unsigned = lower.contains(QLatin1String("unsigned"));
    // m_staging keeps the type as written, with auto_increment and the spaces before it removed.
    t.m_staging = sqlType.trimmed();
    t.m_staging.remove(QRegularExpression(QStringLiteral("\\s*\\bauto_increment\\b"),
                                          QRegularExpression::CaseInsensitiveOption));

    if (name == "char" || name == "varchar") {
        t.m_kind = Text;
        // "varchar(50)" gives 50; with no arguments toInt gives 0, which checkedText treats as no
        // limit.
        t.m_maxLength = args.toInt();
    } else if (name == "tinytext") {
        // The text types carry byte limits, checked on the UTF-8 length.
        t.m_maxBytes = 255;
    } else if (name == "text") {
        t.m_maxBytes = 65535;
    } else if (name == "mediumtext" || name == "longtext") {
        t.m_kind = Text;
    } else if (name == "tinyint" || name == "smallint" || name == "mediumint" || name == "int" ||
               name == "integer" || name == "bigint" || name == "bit" || name == "bool" ||
               name == "boolean") {
        t.m_kind = Integer;
    } else if (name == "decimal" || name == "numeric") {
        t.m_kind = Decimal;
        const QStringList ps = args.split(',');
        // "decimal" alone gives precision 10 and scale 0; "decimal(8)" gives 8 and 0.
        t.m_precision = args.isEmpty() ? 10 : ps.value(0).trimmed().toInt();
        t.m_scale = ps.value(1).trimmed().toInt();
    } else if (name == "float" || name == "double" || name == "real") {
        t.m_kind = Float;
    } else if (name == "date") {
        t.m_kind = Date;
    } else if (name == "datetime" || name == "timestamp") {
        t.m_kind = DateTime;
    } else if (name == "time") {
        t.m_kind = Time;
    } else if (name == "enum") {
        t.m_kind = Enum;
        static const QRegularExpression item(QStringLiteral("'((?:[^']|'')*)'"));
        // Items are read from the type as written, not lowercased, so they keep their case;
        // "enum('A','It''s')" gives A and It's.
        const QString original = sqlType.mid(sqlType.indexOf('(') + 1);
        auto it = item.globalMatch(original.left(original.indexOf(')')));
        while (it.hasNext())
            t.m_enumValues << it.next().captured(1).replace("''", "'");
    } else {
        throw EKwError(QStringLiteral("Tipe kolom import tidak dikenal: %1").arg(sqlType));
    }
    return t;
}

QVariant TImportColumnType::convert(const TSheetCell& cell) const
{
    switch (cell.kind) {
    case TSheetCell::Empty:
        return QVariant();
    case TSheetCell::Number:
        return fromNumber(cell.number, cell.text);
    case TSheetCell::Boolean:
        if (isTextual())
            return checkedText(cell.number != 0 ? "True" : "False");
        return fromNumber(cell.number != 0 ? 1 : 0, QString());
    case TSheetCell::Text:
        return fromText(cell.text);
    case TSheetCell::Date:
    case TSheetCell::DateTime:
    case TSheetCell::Time:
        return fromDate(cell.kind, cell.text);
    case TSheetCell::Error:
        refuse(QStringLiteral("berisi galat %1 (hasil rumus yang gagal); perbaiki sel itu di lembar kerja")
                   .arg(cell.text));
    }
    return QVariant();
}

QVariant TImportColumnType::fromNumber(double value, const QString& written) const
{
    if (!std::isfinite(value))
        refuse(QStringLiteral("bukan angka yang sah"));
    static const QRegularExpression plainNumber(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    // The cell's written text is used when it is a plain decimal, keeping digits the double may
    // lose; otherwise the double's own shortest text is used.
    const QString plain = plainNumber.match(written).hasMatch() ? written : plainOfDouble(value);
    switch (m_kind) {
    case Text:
    case Enum:
        return checkedText(trimZeros(plain));
    case Integer:
    case Decimal:
    case Float:
        return checkedNumber(trimZeros(plain));
    case Date:
    case DateTime:
    case Time: {
        // A plain number in a date column is Excel's day number.
        const double days = std::floor(value);
        const QDateTime moment = QDateTime(QDate(1899, 12, 30).addDays(qint64(days)), QTime(0, 0))
                                     .addSecs(qint64(std::llround((value - days) * 86400.0)));
        return fromDate(TSheetCell::DateTime, moment.toString("yyyy-MM-dd HH:mm:ss"));
    }
    }
    return QVariant();
}

QVariant TImportColumnType::fromText(const QString& raw) const
{
    const QString text = raw.trimmed();
    // The text "Null", in any case, is taken as an empty cell.
    if (text.isEmpty() || text.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0)
        return QVariant();
    switch (m_kind) {
    case Text:
    case Enum:
        return checkedText(text);
    case Integer:
    case Decimal:
    case Float: {
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return checkedNumber("1");
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return checkedNumber("0");
        QString plain;
        if (!ParseLocalNumber(text, &plain))
            refuse(QStringLiteral("%1 bukan angka (tulis ribuan dengan titik dan desimal dengan koma, "
                                  "misalnya 1.234,5)")
                       .arg(quotedForMessage(text)));
        return checkedNumber(trimZeros(plain));
    }
    case Date:
    case DateTime:
    case Time: {
        // Date-times are tried first, then dates, then times, and the first format that parses
        // wins: "31/01/2024 08:30" fails the formats with seconds and matches "dd/MM/yyyy HH:mm".
        static const QStringList dateTimes = {"dd/MM/yyyy HH:mm:ss", "d/M/yyyy H:mm:ss", "dd/MM/yyyy HH:mm",
                                              "d/M/yyyy H:mm"};
        for (const QString& f : dateTimes) {
            const QDateTime dt = QDateTime::fromString(text, f);
            if (dt.isValid())
                return fromDate(TSheetCell::DateTime, dt.toString("yyyy-MM-dd HH:mm:ss"));
        }
        for (const QString& f : {QStringLiteral("dd/MM/yyyy"), QStringLiteral("d/M/yyyy")}) {
            const QDate d = QDate::fromString(text, f);
            if (d.isValid())
                return fromDate(TSheetCell::Date, d.toString("yyyy-MM-dd"));
        }
        for (const QString& f :
             {QStringLiteral("HH:mm:ss"), QStringLiteral("H:mm"), QStringLiteral("HH:mm")}) {
            const QTime t = QTime::fromString(text, f);
            // A time alone is accepted only in a Time column; in a Date or DateTime column it
            // falls through to the refusal.
            if (t.isValid() && m_kind == Time)
                return t.toString("HH:mm:ss");
        }
        refuse(QStringLiteral("%1 bukan tanggal (tulis tanggal sebagai dd/MM/yyyy, misalnya 31/01/2024)")
                   .arg(quotedForMessage(text)));
    }
    }
    return QVariant();
}

QVariant TImportColumnType::fromDate(TSheetCell::Kind kind, const QString& iso) const
{
    switch (m_kind) {
    case Date:
        if (kind == TSheetCell::Time)
            refuse(QStringLiteral("jam %1 bukan tanggal").arg(iso));
        // A date-time is cut to its date: "2024-01-31 08:30:00" gives "2024-01-31".
        return iso.left(10);
    case DateTime:
        if (kind == TSheetCell::Time)
            refuse(QStringLiteral("jam %1 bukan tanggal").arg(iso));
        return kind == TSheetCell::Date ? iso + " 00:00:00" : iso;
    case Time:
        // A date alone becomes midnight; a date-time keeps its last 8 characters, the HH:mm:ss
        // part.
        return kind == TSheetCell::Date ? QStringLiteral("00:00:00") : iso.right(8);
    case Text:
    case Enum: {
        // Written back as the program's users write dates.
        const QDateTime dt = QDateTime::fromString(iso, kind == TSheetCell::Date       ? "yyyy-MM-dd"
                                                        : kind == TSheetCell::DateTime ? "yyyy-MM-dd HH:mm:ss"
                                                                                       : "HH:mm:ss");
        if (kind == TSheetCell::Date)
            return checkedText(dt.date().toString("dd/MM/yyyy"));
        if (kind == TSheetCell::Time)
            return checkedText(iso);
        return checkedText(dt.toString("dd/MM/yyyy HH:mm:ss"));
    }
    // Only the numeric kinds reach here, so any date or time cell is refused in a number column.
    default:
        refuse(QStringLiteral("tanggal %1 bukan angka").arg(iso));
    }
}

QVariant TImportColumnType::checkedText(const QString& text) const
{
    if (m_kind == Enum) {
        // Enum items match without regard to case and come back in their declared spelling: "a"
        // gives "A".
        for (const QString& v : m_enumValues)
            if (v.compare(text, Qt::CaseInsensitive) == 0)
                return v;
        refuse(QStringLiteral("%1 tidak dikenal, isi dengan salah satu dari: %2")
                   .arg(quotedForMessage(text), m_enumValues.join(", ")));
    }
    // m_maxLength counts QString characters; m_maxBytes counts UTF-8 bytes, so accented text can
    // pass the first and fail the second.
    if (m_maxLength > 0 && text.size() > m_maxLength)
        refuse(
            QStringLiteral("%1 lebih panjang dari %2 karakter").arg(quotedForMessage(text)).arg(m_maxLength));
    if (m_maxBytes > 0 && text.toUtf8().size() > m_maxBytes)
        refuse(QStringLiteral("teks lebih panjang dari %1 byte").arg(m_maxBytes));
    return text;
}

QVariant TImportColumnType::checkedNumber(const QString& plain) const
{
    // Text and Enum columns take the number as text, so "True" in a text column still meets the
    // length limits.
    if (m_kind == Text || m_kind == Enum)
        return checkedText(plain);
    const bool negative = plain.startsWith('-');
    const QString digits = negative ? plain.mid(1) : plain;
    // Example: "-1234.5" gives negative, whole "1234" and fraction "5".
    const QString whole = digits.section('.', 0, 0);
    const QString fraction = digits.section('.', 1);
    if (negative && m_unsigned)
        refuse(QStringLiteral("%1 tidak boleh negatif").arg(plain));
    if (m_kind == Integer) {
        if (!fraction.isEmpty())
            refuse(QStringLiteral("%1 bukan bilangan bulat").arg(plain));
        if (whole.size() > 18)
            refuse(QStringLiteral("%1 terlalu besar").arg(plain));
    }
    // The whole digits may not exceed precision minus scale, at least 1, and "0" always passes: in
    // decimal(5,2), "999.99" passes and "1234.5" is refused.
    if (m_kind == Decimal && whole.size() > qMax(1, m_precision - m_scale) && whole != "0")
        refuse(QStringLiteral("%1 terlalu besar untuk kolom ini (paling banyak %2 angka sebelum koma)")
                   .arg(plain)
                   .arg(m_precision - m_scale));
    // The number is returned as its plain text, not as a numeric QVariant.
    return plain;
}

/*
 * Turns raw report values into the text printed on a page, choosing by column kind. Numbers rely
 * on KwNumber to turn decimal text into grouped text. Dates use a fixed month table rather than
 * the locale. Null values print as empty text, and blobs pass through unchanged.
 */
#include "printing/KwReportFormat.h"

#include "util/KwNumber.h"

#include <QDate>
#include <QDateTime>

namespace KwReportFormat {

QString number(const QVariant& value)
{
    if (value.isNull())
        return {};
    // Doubles go through PlainOfDouble; any other value is taken as its trimmed text, so decimal
    // strings keep their exact digits.
    const QString plain = value.type() == QVariant::Double ? KwNumber::PlainOfDouble(value.toDouble())
                                                           : value.toString().trimmed();
    bool negative;
    QString whole, fraction;
    // Text that SplitPlain rejects as a number is printed as it came, not turned into zero.
    if (!KwNumber::SplitPlain(plain, negative, whole, fraction))
        return value.toString();
    return KwNumber::Format(plain, ",0.####");
}

QString date(const QDate& d)
{
    // The month is used as an index, month() - 1 in 0..11. That is only sound after the validity
    // check below.
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "Mei", "Jun",
                                         "Jul", "Agu", "Sep", "Okt", "Nov", "Des"};
    if (!d.isValid())
        return {};
    // The day is padded to two digits: day 5 gives "05".
    return QStringLiteral("%1 %2 %3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(months[d.month() - 1]))
        .arg(d.year());
}

QVariant display(const QVariant& value, TKwReportTable::ColumnKind kind)
{
    // A null picture stays a null QVariant so nothing is drawn; other nulls print as empty text.
    if (value.isNull())
        return kind == TKwReportTable::ckBlob ? QVariant() : QVariant(QString());
    switch (kind) {
    case TKwReportTable::ckNumber:
        return number(value);
    case TKwReportTable::ckDate:
        return date(value.toDate());
    case TKwReportTable::ckDateTime: {
        const QDateTime dt = value.toDateTime();
        // A date-time at exactly 00:00 prints as a date alone; at 14:30 it prints as the date
        // followed by " 14:30".
        if (dt.time() == QTime(0, 0))
            return date(dt.date());
        return date(dt.date()) + dt.time().toString(QStringLiteral(" HH:mm"));
    }
    case TKwReportTable::ckBlob:
        return value;
    case TKwReportTable::ckText:
        break;
    }
    return value.toString();
}

} // namespace KwReportFormat

#include "printing/KwReportFormat.h"

#include <QDate>
#include <QDateTime>

namespace KwReportFormat {

namespace {

QString groupThousands(const QString& digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char('.');
        out += digits.at(i);
    }
    return out;
}

// Plain decimal text of a number: exact for text values, up to 4 decimals for doubles.
QString plainText(const QVariant& value)
{
    if (value.type() == QVariant::Double)
        return QString::number(value.toDouble(), 'f', 4);
    return value.toString().trimmed();
}

} // namespace

QString number(const QVariant& value)
{
    if (value.isNull())
        return {};
    QString text = plainText(value);
    bool negative = text.startsWith(QLatin1Char('-'));
    if (negative || text.startsWith(QLatin1Char('+')))
        text = text.mid(1);
    QString whole = text.section(QLatin1Char('.'), 0, 0);
    QString fraction = text.section(QLatin1Char('.'), 1, 1).left(4);
    for (const QChar c : whole + fraction) {
        if (!c.isDigit())
            return value.toString();
    }
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole = whole.mid(1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    if (whole == QLatin1String("0") && fraction.isEmpty())
        negative = false;
    QString out = groupThousands(whole);
    if (!fraction.isEmpty())
        out += QLatin1Char(',') + fraction;
    return negative ? QLatin1Char('-') + out : out;
}

QString date(const QDate& d)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "Mei", "Jun",
                                         "Jul", "Agu", "Sep", "Okt", "Nov", "Des"};
    if (!d.isValid())
        return {};
    return QStringLiteral("%1 %2 %3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(months[d.month() - 1]))
        .arg(d.year());
}

QVariant display(const QVariant& value, TKwReportTable::ColumnKind kind)
{
    if (value.isNull())
        return kind == TKwReportTable::ckBlob ? QVariant() : QVariant(QString());
    switch (kind) {
    case TKwReportTable::ckNumber:
        return number(value);
    case TKwReportTable::ckDate:
        return date(value.toDate());
    case TKwReportTable::ckDateTime: {
        const QDateTime dt = value.toDateTime();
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

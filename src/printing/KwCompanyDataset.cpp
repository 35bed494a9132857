/*
 * Keeps one "Company" query per session in a function-local static. The first Open builds its SQL
 * from that caller's columns, and every later Open runs the same SQL until Reset clears it.
 */
#include "printing/KwCompanyDataset.h"

#include "db/TypeUnit.h"
#include "printing/KwReportQuery.h"
#include "util/KwFunctions.h"

#include <QStringList>

namespace {

struct CompanyQuery
{
    bool created = false;
    QString sql;
};

// A function-local static shared by every call, living until the program ends.
CompanyQuery& session()
{
    static CompanyQuery query;
    return query;
}

// Backticks are removed from the name before it is wrapped in backticks, so a name such as Nama`X
// becomes `NamaX`.
QString identifier(const QString& name)
{
    QString clean = name;
    clean.remove(QLatin1Char('`'));
    return QLatin1Char('`') + clean + QLatin1Char('`');
}

// The value as an SQL literal: texts through QuotedSQL (quotes and backslashes escaped),
// dates as dates.
QString literal(const QVariant& value)
{
    // Both dates and date-times become dates, and any time of day is dropped.
    if (value.type() == QVariant::Date || value.type() == QVariant::DateTime)
        return QStringLiteral("cast(%1 as date)")
            .arg(QuotedDate(QStringLiteral("yyyy-mm-dd"), value.toDate()));
    return QuotedSQL(value.toString());
}

} // namespace

TKwReportTablePtr TKwCompanyDataset::Open(const Columns& columnsAtCreation)
{
    CompanyQuery& query = session();
    // While the query exists, the columns of later callers are ignored.
    if (!query.created) {
        QStringList select;
        for (const auto& column : columnsAtCreation)
            select << literal(column.second) + QStringLiteral(" as ") + identifier(column.first);
        // Logo is a subquery, so each Open reads the current setting row.
        select << QStringLiteral("(select nilai from setting where nama='logo') as Logo");
        query.sql = QStringLiteral("select ") + select.join(QStringLiteral(", "));
        query.created = true;
    }
    return KwReportQuery::open(query.sql);
}

TKwCompanyDataset::Columns TKwCompanyDataset::NotaColumns()
{
    return {{QStringLiteral("NamaPerusahaan"), Company[cpNama]},
            {QStringLiteral("AlamatPerusahaan"), Company[cpAlamat]},
            {QStringLiteral("TelpPerusahaan"), Company[cpTelp]}};
}

bool TKwCompanyDataset::Exists()
{
    return session().created;
}

void TKwCompanyDataset::Reset()
{
    // The default value sets created to false and sql to empty, so the next Open builds the query
    // again.
    session() = CompanyQuery();
}

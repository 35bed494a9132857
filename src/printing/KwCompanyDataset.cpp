#include "printing/KwCompanyDataset.h"

#include "db/TypeUnit.h"
#include "printing/KwReportQuery.h"

#include <QStringList>

namespace {

struct CompanyQuery
{
    bool created = false;
    QString sql;
    QVariantList values;
};

CompanyQuery& session()
{
    static CompanyQuery query;
    return query;
}

QString identifier(const QString& name)
{
    QString clean = name;
    clean.remove(QLatin1Char('`'));
    return QLatin1Char('`') + clean + QLatin1Char('`');
}

} // namespace

TKwReportTablePtr TKwCompanyDataset::Open(const Columns& columnsAtCreation)
{
    CompanyQuery& query = session();
    if (!query.created) {
        QStringList select;
        QVariantList values;
        for (const auto& column : columnsAtCreation) {
            const bool isDate = column.second.type() == QVariant::Date;
            select << QStringLiteral("cast(? as %1) as %2")
                          .arg(isDate ? QStringLiteral("date") : QStringLiteral("char"),
                               identifier(column.first));
            values << (column.second.isNull() ? QVariant(QString()) : column.second);
        }
        select << QStringLiteral("(select nilai from setting where nama='logo') as Logo");
        query.sql = QStringLiteral("select ") + select.join(QStringLiteral(", "));
        query.values = values;
        query.created = true;
    }
    return KwReportQuery::open(query.sql, query.values);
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
    session() = CompanyQuery();
}

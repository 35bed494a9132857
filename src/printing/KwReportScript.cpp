#include "printing/KwReportScript.h"

#include "printing/KwReportFormat.h"

#include <KReportDataSource>

TKwReportScript::TKwReportScript(TKwReportTablePtr main, QObject* parent)
    : QObject(parent), m_main(std::move(main))
{
}

QString TKwReportScript::fmt(const QVariant& value) const
{
    return KwReportFormat::number(value);
}

double TKwReportScript::sum(const QString& column) const
{
    double total = 0;
    const int index = m_main ? m_main->indexOf(column) : -1;
    if (index < 0)
        return 0;
    for (int row = 0; row < m_main->rowCount(); ++row)
        total += m_main->value(row, index).toDouble();
    return total;
}

int TKwReportScript::count() const
{
    return m_main ? m_main->rowCount() : 0;
}

QVariant TKwReportScript::value(const QString& field) const
{
    return m_source ? m_source->value(field) : QVariant();
}

/*
 * Keeps report variables in two index-aligned lists and finds names by a linear, case-insensitive
 * scan.
 */
#include "printing/KwReportVariables.h"

// Lists of different lengths leave the current variables untouched.
void TKwReportVariables::SetVariables(const QStringList& names, const QVariantList& values)
{
    if (names.size() != values.size())
        return;
    m_names = names;
    m_values = values;
}

void TKwReportVariables::SetVariable(const QString& name, const QVariant& value)
{
    const int i = indexOf(name);
    if (i >= 0) {
        m_values[i] = value;
        return;
    }
    m_names << name;
    m_values << value;
}

void TKwReportVariables::Clear()
{
    m_names.clear();
    m_values.clear();
}

QVariant TKwReportVariables::value(const QString& name) const
{
    const int i = indexOf(name);
    return i >= 0 ? m_values.at(i) : QVariant();
}

// The first match wins, so a later duplicate name passed to SetVariables is never read.
int TKwReportVariables::indexOf(const QString& name) const
{
    for (int i = 0; i < m_names.size(); ++i) {
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

#pragma once

#include <QStringList>
#include <QVariant>

// The named values a template may ask for (company name, period, user, ...): two
// parallel lists, looked up by name without regard to case, the first match winning.
class TKwReportVariables
{
public:
    // Replaces both lists; ignored when they differ in length.
    void SetVariables(const QStringList& names, const QVariantList& values);
    // Sets one value, replacing the first variable of that name or adding it.
    void SetVariable(const QString& name, const QVariant& value);
    void Clear();

    bool contains(const QString& name) const { return indexOf(name) >= 0; }
    // The value of the first variable with that name; an invalid value when unknown.
    QVariant value(const QString& name) const;
    const QStringList& names() const { return m_names; }

private:
    int indexOf(const QString& name) const;
    QStringList m_names;
    QVariantList m_values;
};

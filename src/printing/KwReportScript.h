#pragma once

#include "printing/KwReportTable.h"

#include <QObject>
#include <QVariant>

class KReportDataSource;

// The object templates reach as "app" in "=expressions": formatting, sums and reads
// of any field the data source knows ("Company.NamaPerusahaan", variables).
//   =app.fmt(app.sum("qty"))        total of a column, formatted
//   =app.value("NamaPerusahaan")    a variable or a field of another dataset
class TKwReportScript : public QObject
{
    Q_OBJECT
public:
    TKwReportScript(TKwReportTablePtr main, QObject* parent);

    // The data source the current generation reads (not owned; null between runs).
    void setDataSource(const KReportDataSource* source) { m_source = source; }

    Q_INVOKABLE QString fmt(const QVariant& value) const;
    Q_INVOKABLE double sum(const QString& column) const;
    Q_INVOKABLE int count() const;
    Q_INVOKABLE QVariant value(const QString& field) const;

private:
    TKwReportTablePtr m_main;
    const KReportDataSource* m_source = nullptr;
};

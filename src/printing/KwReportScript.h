#pragma once

#include "printing/KwReportTable.h"

#include <QHash>
#include <QObject>
#include <QVariant>

class KReportDataSource;

// The object templates reach as "app" in "=expressions": formatting, sums and reads
// of any field the data source knows ("Company.NamaPerusahaan", variables).
//   =app.fmt(app.sum("qty"))        total of a column, formatted
//   =app.value("NamaPerusahaan")    a variable or a field of another dataset
//   =app.fmt(app.groupSum("nilaistok", "asalgudang"))   total of the current row's group
//   =app.groupCount("asalgudang")   rows of the current row's group
//   =app.countIf("qtyBelumDiterima", ">", 0)   rows whose value compares so (=, <>, <, <=, >, >=)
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
    // Sums and counts over the rows whose group column holds the current row's value (a group
    // footer reads the group's last row, so it gets its own group's figures).
    Q_INVOKABLE double groupSum(const QString& column, const QString& groupColumn) const;
    Q_INVOKABLE int groupCount(const QString& groupColumn) const;
    Q_INVOKABLE int countIf(const QString& column, const QString& op, const QVariant& value) const;

private:
    QVariant currentRaw(const QString& column) const;
    // Per group value: the column's sum and the row count, worked out once per pair of columns.
    struct TGroupFigures
    {
        QHash<QString, double> sums;
        QHash<QString, int> counts;
    };
    const TGroupFigures& groupFigures(const QString& column, const QString& groupColumn) const;

    TKwReportTablePtr m_main;
    mutable QHash<QString, TGroupFigures> m_groups;
    const KReportDataSource* m_source = nullptr;
};

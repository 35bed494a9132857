#pragma once

#include "printing/KwReportTable.h"
#include "printing/KwReportVariables.h"

#include <KReportDataSource>
#include <QMap>
#include <QVector>

// The report engine's view of a report's data: the main rows under their alias, the
// further named datasets ("Company") and the variables. Field names in a template:
//   "kodebarang"            a column of the main rows (current row)
//   "Nota.kodebarang"       the same, prefixed with the main alias
//   "Company.Logo"          a column of a further dataset (its first row; pictures too)
//   "NamaPerusahaan"        a variable, when no main column bears that name
// Every lookup ignores case. Numbers and dates come formatted for print.
class TKwReportDataSource : public KReportDataSource
{
public:
    TKwReportDataSource(TKwReportTablePtr main, const QString& alias,
                        const QMap<QString, TKwReportTablePtr>& further = {},
                        const TKwReportVariables& variables = {});

    bool open() override;
    bool close() override;
    bool moveNext() override;
    bool movePrevious() override;
    bool moveFirst() override;
    bool moveLast() override;
    qint64 at() const override;
    qint64 recordCount() const override;
    int fieldNumber(const QString& field) const override;
    QStringList fieldNames() const override;
    QVariant value(int pos) const override;
    QVariant value(const QString& field) const override;
    QString sourceName() const override;
    void setSorting(const QList<SortedField>& sorting) override;
    QStringList dataSourceNames() const override;

    // The unformatted value of a main column in the current row (for tests and scripts).
    QVariant rawValue(const QString& column) const;

private:
    int currentRow() const;
    QVariant furtherValue(const QString& dataset, const QString& column) const;
    QVariant variableValue(const QString& name) const;
    void sortRows(const QList<SortedField>& sorting);

    TKwReportTablePtr m_main;
    QString m_alias;
    QMap<QString, TKwReportTablePtr> m_further; // keyed by lower-case name
    QMap<QString, QString> m_furtherNames;      // lower-case -> name as given
    TKwReportVariables m_variables;
    QStringList m_keys;   // every name fieldNames() offers
    QVector<int> m_order; // row order after sorting
    qint64 m_pos = 0;
};

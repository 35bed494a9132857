/*
 * Runs the query through OpenROQuery and copies its rows into a report table; the dataset is freed
 * on return.
 */
#include "printing/KwReportQuery.h"

#include "db/KwDataset.h"

namespace KwReportQuery {

TKwReportTablePtr open(const QString& sql)
{
    const std::unique_ptr<TKwDataset> dataset = OpenROQuery(sql);
    return TKwReportTable::fromDataset(*dataset);
}

} // namespace KwReportQuery

#include "printing/KwReportQuery.h"

#include "util/KwExceptions.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace KwReportQuery {

TKwReportTablePtr open(const QString& sql, const QVariantList& bindings)
{
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("kwdb"), false);
    if (!db.isValid() || !db.isOpen())
        throw EKwError(QStringLiteral("Belum terhubung ke database"));
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    bool ok = false;
    if (bindings.isEmpty()) {
        ok = query.exec(sql);
    } else {
        ok = query.prepare(sql);
        if (ok) {
            for (const QVariant& value : bindings)
                query.addBindValue(value);
            ok = query.exec();
        }
    }
    if (!ok) {
        const QSqlError error = query.lastError();
        throw EDatabaseError(error.nativeErrorCode().toInt(),
                             error.databaseText().isEmpty() ? error.text() : error.databaseText());
    }
    return TKwReportTable::fromQuery(query);
}

} // namespace KwReportQuery

#pragma once

#include "db/KwField.h"

#include <QVariant>
#include <memory>
#include <vector>

class QSqlQuery;

// Reads the rows of a query that the MariaDB driver (QMYSQL) has run straight from the client
// library's stored result, without the driver's detour through a QString for every number and
// date. Every value comes out exactly as QSqlQuery::value() (numbers as exact text) followed by
// KwStoredValue would give it; the common kinds are converted directly, the rare ones through
// the driver's own rules.
//
// Usable only for a forward-only QSqlQuery of the QMYSQL driver whose texts arrive as UTF-8;
// otherwise usable() is false and the rows are read through QSqlQuery as usual. Once rows are
// taken here, the query itself must not be moved on.
class TKwDirectRows
{
public:
    // kinds: the field kind of each column, as the dataset keeps its values.
    TKwDirectRows(const QSqlQuery& query, const std::vector<TKwFieldType>& kinds);
    ~TKwDirectRows();
    TKwDirectRows(const TKwDirectRows&) = delete;
    TKwDirectRows& operator=(const TKwDirectRows&) = delete;

    bool usable() const { return d != nullptr; }
    // Appends the values of the next row to cells; false after the last row.
    bool next(std::vector<QVariant>& cells);

    // Off: every query is read through QSqlQuery (to compare the two ways).
    static void SetEnabled(bool on);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// A value as the driver gives it, in the representation of the field kind: null as an empty
// QVariant, Float as double, Decimal as exact text, SmallInt and Integer as int, LargeInt as
// qlonglong; other kinds as the driver gives them. A value that already has it is kept.
QVariant KwStoredValue(TKwFieldType kind, QVariant&& v);

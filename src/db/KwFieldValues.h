#pragma once

#include "util/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// The columns of one row with their values, each value an SQL literal or expression as it
// will be written. A statement built from it names every column beside its value, so adding a
// column to a table never shifts a value into the wrong column.
//
//   TKwFieldValues row;
//   row.text("nofaktur", number).id("idsupplier", supplierId).number("subtotal", s).raw("tgledit", "NOW()");
//   InsertRow("terima", row);
//   UpdateRows("terima", row, "nofaktur=" + QuotedSQL(number));
class TKwFieldValues
{
public:
    // The value as given (an expression, a number already written for SQL, "null").
    TKwFieldValues& raw(const QString& field, const QString& sqlValue);
    // A quoted text; null stays null.
    TKwFieldValues& text(const QString& field, const QString& value);
    // The text, or null when it is empty after trimming.
    TKwFieldValues& textOrNull(const QString& field, const QString& value);
    // A key: an integer as it is, null for a null, empty or non-numeric value.
    TKwFieldValues& id(const QString& field, const QVariant& value);
    TKwFieldValues& number(const QString& field, Decimal value);
    TKwFieldValues& integer(const QString& field, qlonglong value);
    // 'yyyy-mm-dd' and 'yyyy-mm-dd hh:mm:ss'; an invalid date gives null.
    TKwFieldValues& date(const QString& field, const QDate& value);
    TKwFieldValues& dateTime(const QString& field, const QDateTime& value);
    TKwFieldValues& null(const QString& field) { return raw(field, "null"); }

    bool contains(const QString& field) const { return indexOf(field) >= 0; }
    QString value(const QString& field) const; // empty when the field is not there
    void remove(const QString& field);
    // The same row without the given fields.
    TKwFieldValues without(const QStringList& fields) const;

    QStringList fields() const;
    QStringList values() const;
    int size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }

    // "a=1, b='x'": the assignments of an UPDATE.
    QString assignments() const;

private:
    int indexOf(const QString& field) const;
    QVector<QPair<QString, QString>> m_items;
};

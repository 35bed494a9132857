#pragma once

#include "db/KwFieldValues.h"

#include <QList>
#include <QString>
#include <QStringList>

// Builds INSERT, UPDATE and DELETE statements from field lists and rows of values.
//
// Values are strings. With Quote on every value becomes a quoted SQL literal (quotes
// doubled, backslashes escaped) except the word null in any letter case, which is written
// bare; with Quote off values are written exactly as given (callers quote them).
// Table is written as given (callers add back quotes where needed).
//
// Every list in a statement breaks its line (CRLF + TAB after the separator) once the items
// written on the current line are longer than 50 characters.
class TKwSQL
{
public:
    // InsertMode values.
    enum
    {
        imInsert = 0,
        imIgnore = 1,
        imReplace = 2,
        imAdd = 3
    };

    QString Table;
    QStringList Fields;
    QList<QStringList> Rows;
    QStringList KeyFields;
    QStringList KeyValues;
    QStringList NoUpdateFields;
    bool Quote = false;
    int InsertMode = imInsert;
    QString Extra;      // appended after the WHERE clause of UPDATE and DELETE
    QString SelectText; // the SELECT of InsertSelectSQL

    void Clear();
    void SetFields(const QStringList& names) { Fields = names; }
    int AddRow(const QStringList& values);
    void DeleteRow(int index);
    void ClearRows() { Rows.clear(); }
    void SetKeyFields(const QStringList& names) { KeyFields = names; }
    void SetKeyValues(const QStringList& values) { KeyValues = values; }
    void SetNoUpdateFields(const QStringList& names) { NoUpdateFields = names; }
    // One row given as field/value pairs (values written as given: Quote off).
    void SetRow(const TKwFieldValues& row);

    // Each returns an empty text when the builder's lists do not make a statement.
    QString InsertSQL() const;
    QString InsertSelectSQL() const;
    QString UpdateSQL() const;
    QString DeleteSQL() const;

    // A value as the Quote rule writes it.
    QString Value(const QString& value) const;
    // Items joined by separator, with the line-break rule above.
    static QString JoinList(const QStringList& items, const QString& separator);

private:
    QString InsertHead() const;
    QString UpdateClause(const QString& qualifier) const;
    QString KeyConditions() const;
};

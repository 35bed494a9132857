#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// One result set of a procedure call.
struct TKwResultSet
{
    QStringList Columns;
    QList<QVariantList> Rows;
};

// Calls a stored procedure on the program's connection and reads what it returns:
// every result set (a prepared CALL would lose them, so the call is sent as text) and the
// OUT and INOUT values, which travel through session user variables named @<name>.
//
//   TKwProc kode("sp_kode");
//   kode.Arg(QuotedSQL("Terima")).Out("kode");
//   kode.Exec();
//   QString nomor = kode.OutValue("kode").toString();
//
// Errors, also those raised after a first result set, are thrown as EDatabaseError.
class TKwProc
{
public:
    explicit TKwProc(const QString& name) : m_name(name) {}

    // An IN argument written as given (quote it first: QuotedSQL, FloatToSQL, ...).
    TKwProc& Arg(const QString& sqlValue);
    // An OUT argument read into OutValue(name) after the call. name: letters, digits, _.
    TKwProc& Out(const QString& name);
    // An INOUT argument: @name is set to sqlValue (written as given) before the call.
    TKwProc& InOut(const QString& name, const QString& sqlValue);

    // The CALL statement as sent.
    QString CallSQL() const;
    // Runs the call; reads every result set, then the OUT values. Decimal values come
    // back exactly (as text).
    void Exec();

    const QList<TKwResultSet>& ResultSets() const { return m_resultSets; }
    QVariant OutValue(const QString& name) const;

private:
    QString m_name;
    QStringList m_args;
    QStringList m_outNames;
    QStringList m_inOutInits; // parallel to m_outNames: initial value or empty for OUT
    QList<TKwResultSet> m_resultSets;
    QVariantList m_outValues;
};

// Calls a procedure with IN arguments written as given and no OUT values; returns its
// result sets.
QList<TKwResultSet> CallProc(const QString& name, const QStringList& sqlArgs = QStringList());

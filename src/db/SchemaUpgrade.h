#pragma once

#include <QDate>
#include <QDateTime>
#include <QStringList>

// Brings an older database up to the current schema at start. The stamp applog.aupdate
// says when the schema was last changed; every change dated later than the stamp is
// applied. A change that fails (it took effect before: an existing column, a duplicate
// row) is skipped silently. When anything was applied the stamp moves to now.
class SchemaUpgrade
{
public:
    // The changes of one date; they apply when the date is later than the stamp.
    static const QDate ParentCategories; // kategori.idparent and all stored procedures
    static const QDate NullableReturnUnit;
    static const QDate Exchanges; // the exchange tables, procedures, counters and movement kinds

    struct Plan
    {
        bool ReinstallProcedures = false; // run the whole procedure script first
        QStringList Statements;           // then these, one by one
    };

    struct Result
    {
        int Collected = 0;  // statements collected (0: the schema was current)
        QStringList Errors; // messages of the statements that failed and were skipped
    };

    // The stamp (applog.aupdate of row 1); a null QDateTime when the table or row is
    // missing, which is older than every change.
    static QDateTime ReadStamp();

    // The changes that apply to a database with this stamp.
    static Plan Collect(const QDateTime& stamp);

    // The whole upgrade on the program's connection, then the counter of every document
    // kind that has none. The procedure script runs when the plan asks for it and also when
    // the procedures in the database are not the program's own (installed by an older
    // program, or missing), and any missing lookup index is added. A failure of the procedure script is not
    // caught (it throws EDatabaseError); failures of the collected statements and the counters are.
    static Result Run();

    // Whether every procedure of the program's script is in the database with the body the
    // script gives it. A procedure whose body the connection may not read counts as current.
    static bool ProceduresCurrent();

    // The statement that writes or moves the stamp.
    static QString AppLogSQL();

    // Adds the lookup indexes of the current schema that the database lacks (a database made
    // before they were added to the schema); returns the messages of those that failed.
    static QStringList EnsureIndexes();

private:
    static bool Applies(const QDate& change, const QDateTime& stamp);
    static QStringList ExchangeStatements();
};

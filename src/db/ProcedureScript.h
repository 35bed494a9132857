#pragma once

#include <QString>
#include <QStringList>

// The program's stored procedures (the eight stock-card procedures and sp_kode) as the
// script that database creation and the schema upgrade install. The script is the resource
// ":/sql/create_procedure.sql"; its statements are separated by "$$" and each procedure is
// preceded by its DROP PROCEDURE IF EXISTS.
class ProcedureScript
{
public:
    static constexpr const char* Delimiter = "$$";

    // The whole script text. Also makes ":/sql/create_procedure.sql" readable by name.
    static QString Text();
    // The statements of the script in order, without the delimiter and surrounding blanks.
    static QStringList Statements();
    // The DROP PROCEDURE IF EXISTS and CREATE PROCEDURE statements of one procedure, in that
    // order (empty when the script holds no such procedure; the name is case-insensitive).
    static QStringList StatementsOf(const QString& procedure);
    // The names of the procedures the script creates, in script order.
    static QStringList Names();
    // Makes ":/sql/create_procedure.sql" readable (the resource lives in a static library,
    // so it is registered by hand; repeated calls are harmless).
    static void RegisterResource();
};

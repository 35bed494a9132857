/*
 * Decides from the applog stamp which dated schema changes a database still lacks, collects their
 * SQL, and runs it along with the procedure script, missing lookup indexes and counter seeding.
 * ReadStamp feeds Collect, which tests each change date with Applies. Run executes the plan,
 * records failures instead of stopping, and writes the stamp through AppLogSQL only when something
 * was collected. The exchange change takes its CREATE TABLE texts from the schema script and its
 * procedure bodies from the procedure script.
 */
#include "db/SchemaUpgrade.h"

#include "db/DatabaseCreator.h"
#include "db/KwDBModule.h"
#include "db/KwScriptRunner.h"
#include "db/Numbering.h"
#include "db/ProcedureScript.h"
#include "db/SqlScripts.h"
#include "util/KwFunctions.h"

#include <QRegularExpression>
#include <QSqlQuery>

const QDate SchemaUpgrade::ParentCategories(2015, 11, 26);
const QDate SchemaUpgrade::NullableReturnUnit(2016, 1, 25);
const QDate SchemaUpgrade::Exchanges(2016, 1, 27);

namespace {
const QStringList ExchangeTables = {"penukaran_pelanggan",          "penukaran_pelanggan_bs",
                                    "penukaran_pelanggan_standart", "penukaran_supplier",
                                    "penukaran_supplier_bs",        "penukaran_supplier_standart"};
const QStringList ExchangeProcedures = {"sp_kartu_stok_penukaran_pelanggan",
                                        "sp_kartu_stok_penukaran_supplier"};

// Indexes that lookups of the documents rely on, added to the schema after databases were made
// without them: table, index name, columns.
struct LookupIndex
{
    const char* table;
    const char* name;
    const char* columns;
};
// EnsureIndexes checks and adds each entry on its own. The columns text goes into the ALTER
// statement exactly as written, backticks included.
const LookupIndex LookupIndexes[] = {
    {"keluar", "noorderkeluar", "`noorderkeluar`"}, // the goods out of an outgoing order
    {"terima", "noorder", "`noorder`"},             // the receipts of a purchase order
};

// The CREATE TABLE statement of a table, taken from the schema script, made idempotent.
QString CreateTableIfNotExists(const QStringList& schema, const QString& table)
{
    // The closing backtick keeps "penukaran_pelanggan" from matching the CREATE of
    // "penukaran_pelanggan_bs". A table the schema lacks gives an empty text, and the caller skips
    // it.
    const QString head = "CREATE TABLE `" + table + "`";
    for (const QString& statement : schema) {
        const QString text = statement.trimmed();
        if (text.startsWith(head))
            return "CREATE TABLE IF NOT EXISTS " + text.mid(QString("CREATE TABLE ").size());
    }
    return QString();
}
} // namespace

bool SchemaUpgrade::Applies(const QDate& change, const QDateTime& stamp)
{
    // A null stamp makes every change apply. The change date counts from midnight, so a stamp
    // taken on the day before the date applies the change, while a stamp taken at any time on the
    // date itself skips it.
    return !stamp.isValid() || QDateTime(change, QTime(0, 0)) > stamp;
}

QDateTime SchemaUpgrade::ReadStamp()
{
    try {
        const QDateTime stamp = KwDB->GetDateTime("select aupdate from applog where aid=1");
        // This read only tests that aver can be read. An EDatabaseError from either read yields a
        // null stamp, so every change applies.
        KwDB->GetString("select aver from applog where aid=1");
        return stamp;
    } catch (const EDatabaseError&) {
        return QDateTime();
    }
}

SchemaUpgrade::Plan SchemaUpgrade::Collect(const QDateTime& stamp)
{
    Plan plan;
    if (Applies(ParentCategories, stamp)) {
        plan.Statements
            << " ALTER TABLE kategori  ADD COLUMN idparent INT(11) DEFAULT 0  NULL AFTER kategori;";
        // Run executes the whole procedure script before the collected statements.
        plan.ReinstallProcedures = true;
    }
    if (Applies(NullableReturnUnit, stamp))
        plan.Statements
            << " ALTER TABLE `returterima_detail`       CHANGE `idsatuan` `idsatuan` INT(11) NULL  "
               "AFTER `qty`;";
    if (Applies(Exchanges, stamp))
        plan.Statements << ExchangeStatements();
    return plan;
}

QStringList SchemaUpgrade::ExchangeStatements()
{
    QStringList statements;
    statements << " ALTER TABLE `jenistransaksi` CHANGE `jenistransaksi` `jenistransaksi` VARCHAR(30) "
                  "CHARSET utf8mb4 COLLATE utf8mb4_general_ci NULL AFTER `id`;";

    const QStringList schema = TKwScriptRunner::Split(SqlScripts::Schema(), ";");
    for (const QString& table : ExchangeTables) {
        const QString create = CreateTableIfNotExists(schema, table);
        if (!create.isEmpty())
            statements << create;
    }

    for (const QString& name : ExchangeProcedures) {
        // Never drop a procedure that cannot be created again.
        const QStringList dropAndCreate = ProcedureScript::StatementsOf(name);
        if (dropAndCreate.size() != 2)
            continue;
        // Only the script's CREATE is used, placed behind a DROP written here, so the drop comes
        // before the create in the plan.
        statements << "DROP PROCEDURE IF EXISTS  `" + name + "`" << dropAndCreate[1];
    }

    // These are plain INSERTs. On a database that already has the rows they fail as duplicates,
    // and Run records the message and goes on.
    statements << "INSERT INTO tempnomor VALUES (\"13\",\"TukarPelanggan\",0,\"PP\");"
               << "INSERT INTO tempnomor VALUES (\"14\",\"TukarSupplier\",0,\"PS\");"
               << "INSERT INTO `jenistransaksi` VALUES (\"7\",\"Pengembalian ke Supplier\");"
               << "INSERT INTO `jenistransaksi` VALUES (\"8\",\"Penukaran dari Supplier\");"
               << "INSERT INTO `jenistransaksi` VALUES (\"9\",\"Pengembalian dari Pelanggan\");"
               << "INSERT INTO `jenistransaksi` VALUES (\"10\",\"Penukaran ke Pelanggan\");";
    return statements;
}

SchemaUpgrade::Result SchemaUpgrade::Run()
{
    const Plan plan = Collect(ReadStamp());
    // The procedure script runs before the collected statements and outside their error handling,
    // so a failure in it throws out of Run.
    if (plan.ReinstallProcedures || !ProceduresCurrent())
        SqlScripts::Run(SqlScripts::Procedures(), "$$");

    Result result;
    result.Collected = plan.Statements.size();
    for (const QString& statement : plan.Statements) {
        try {
            ExecSQL(statement);
        } catch (const EDatabaseError& e) {
            result.Errors << e.message();
        }
    }
    // The stamp moves whenever anything was collected, even if every collected statement failed.
    if (result.Collected > 0)
        ExecSQL(AppLogSQL());

    result.Errors << EnsureIndexes();

    // Every document kind needs its counter before its first document is saved; existing
    // counters and prefixes are kept.
    try {
        SeedCounters();
    } catch (const EDatabaseError& e) {
        result.Errors << e.message();
    }
    return result;
}

QStringList SchemaUpgrade::EnsureIndexes()
{
    QStringList errors;
    for (const LookupIndex& index : LookupIndexes) {
        try {
            // An index over several columns has one statistics row per column, so any count above
            // zero means the index is present.
            const int present = KwDB->GetInt(
                "select count(*) from information_schema.statistics where table_schema = database() and "
                "table_name = " +
                QuotedSQL(index.table) + " and index_name = " + QuotedSQL(index.name));
            if (present == 0)
                ExecSQL(QString("ALTER TABLE `%1` ADD INDEX `%2` (%3)")
                            .arg(index.table, index.name, index.columns));
        } catch (const EDatabaseError& e) {
            errors << e.message();
        }
    }
    return errors;
}

bool SchemaUpgrade::ProceduresCurrent()
{
    // The server keeps a procedure's body (from BEGIN to END) as it was sent.
    static const QRegularExpression bodyStart(QStringLiteral("^BEGIN\\b"),
                                              QRegularExpression::MultilineOption);
    for (const QString& name : ProcedureScript::Names()) {
        const QStringList statements = ProcedureScript::StatementsOf(name);
        // value(1) is empty when the script lacks the pair. start then becomes -1, and the body
        // comparison is skipped.
        const QString create = statements.value(1);
        const int start = create.indexOf(bodyStart);
        QSqlQuery q = RunQuery("select routine_definition from information_schema.routines "
                               "where routine_schema = database() and routine_type = 'PROCEDURE' "
                               "and routine_name = " +
                               QuotedSQL(name));
        // No row means the procedure is missing. The first missing or differing procedure ends the
        // check with false.
        if (!q.next())
            return false;
        // A null definition, or a CREATE with no line starting with BEGIN, counts as current.
        // Otherwise the stored text must exactly equal the script's text from BEGIN to its end.
        if (!q.value(0).isNull() && start >= 0 && q.value(0).toString() != create.mid(start))
            return false;
    }
    return true;
}

QString SchemaUpgrade::AppLogSQL()
{
    // When row 1 already exists, only aupdate and h change; its aname and aver are kept.
    return " INSERT INTO `applog` (aid, aname, aver, aupdate, h) VALUES     (1,'" +
           QString(DatabaseCreator::AppName) + "'," + QuotedSQL(DatabaseCreator::SchemaVersion) +
           ",current_timestamp," +
           "   md5(concat_ws('|',aname,aver,(cast(time_to_sec(current_timestamp)as char) ) ) ) ) " +
           " ON DUPLICATE KEY UPDATE aupdate=current_timestamp, h=values(h);";
}

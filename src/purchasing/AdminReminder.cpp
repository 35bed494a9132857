/*
 * Runs the reminder admin command. It parses --days, connects to the named database, runs the debt
 * query from ReminderHutang, and writes one tab-separated line per row. A total line comes last,
 * computed by ReminderHutang::Total from the same SQL.
 */
#include "purchasing/AdminReminder.h"

#include "db/KwDBModule.h"
#include "purchasing/ReminderHutang.h"
#include "util/Decimal.h"

namespace {

// Accepts "--days N" and "--days=N"; when repeated, the last one wins. {"--days=7"} gives 7, no
// arguments give 0, and a trailing "--days" without a value throws, since the empty text fails
// toInt.
int ParseDays(const QStringList& arguments)
{
    int days = 0;
    for (int i = 0; i < arguments.size(); ++i) {
        QString arg = arguments.at(i);
        QString value;
        const int eq = arg.indexOf('=');
        // eq > 0 means a leading "=" is not split, so "=5" is rejected as unknown.
        if (eq > 0) {
            value = arg.mid(eq + 1);
            arg = arg.left(eq);
        } else if (arg == "--days" && i + 1 < arguments.size()) {
            value = arguments.at(++i);
        }
        if (arg != "--days")
            throw EAdminUsage("Pilihan tidak dikenal: " + arguments.at(i) +
                              " (pemakaian: reminder [--days N])");
        bool ok = false;
        days = value.trimmed().toInt(&ok);
        if (!ok)
            throw EAdminUsage("Pilihan --days memerlukan jumlah hari: " + value);
    }
    return days;
}

QString Amount(const QVariant& value)
{
    return FormatDecimal(Decimal::fromVariant(value), 2);
}

} // namespace

int AdminReminder(const AdminOptions& options, QTextStream& out)
{
    // Options are parsed before connecting, so a bad option fails without touching the database.
    const int days = ParseDays(options.Arguments);
    RequireDatabaseName(options);
    AdminConnect(options, options.Database);
    const QString sql = ReminderHutang::DebtSQL(days);
    for (const QVariantMap& row : GetRows(sql))
        out << row.value("jatuhtempo").toDate().toString("dd/MM/yyyy") << '\t'
            << row.value("namasupplier").toString() << '\t' << row.value("nofaktur").toString() << '\t'
            << Amount(row.value("total")) << '\t' << Amount(row.value("terbayar")) << '\t'
            << Amount(row.value("sisaHutang")) << '\n';
    // The total comes from its own query over the same SQL, not from adding up the printed lines.
    out << "Total Hutang\t" << FormatDecimal(ReminderHutang::Total(sql), 2) << '\n';
    return aeOk;
}

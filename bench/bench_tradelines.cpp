// Times the line grid of a priced document growing to 200 lines: adding a line and the
// keystroke-level recompute (line amount stored, document summary summed, footer redrawn)
// after each change. Target: every recompute under 50 ms at 200 lines.
// Run with the variables of scripts/test.sh (TOKORA_TEST_HOST/PORT/USER/PASSWORD), for example:
// scripts/testdb.sh start DIR, then TOKORA_TEST_PORT=... build/bench/bench_tradelines.
#include "TestServer.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "trade/ui/TTradeLineGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
const int Lines = 200;

struct Stats
{
    // Milliseconds per event. print sorts them in place before reading the percentile and the
    // maximum.
    std::vector<double> ms;
    void add(double v) { ms.push_back(v); }
    void print(const char* what)
    {
        std::sort(ms.begin(), ms.end());
        double sum = 0;
        for (double v : ms)
            sum += v;
        std::printf("%-44s avg %7.2f ms  p95 %7.2f ms  max %7.2f ms\n", what, sum / ms.size(),
                    ms[size_t(ms.size() * 0.95)], ms.back());
    }
};
} // namespace

int main(int argc, char* argv[])
{
    // The offscreen platform must be set before QApplication is built so that the grid can be
    // shown without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!TestServer::available()) {
        std::fprintf(stderr, "Set TOKORA_TEST_PORT (and _HOST/_USER/_PASSWORD) to a running server.\n");
        return 2;
    }
    const QString db = TestServer::createDatabase("benchlines");
    {
        TKwDB kwdb;
        kwdb.Reconnect(TestServer::host(), TestServer::user(), TestServer::port(), db,
                       TestServer::password());
        TradeLineTable table(TradeDocument::OrderBeli);
        table.Create();
        TTradeLineGrid grid(&table);
        grid.createFooter(nullptr);
        grid.resize(1200, 600);
        grid.show();
        TradeTotals totals;
        // Each linesChanged signal re-sums the document totals into totals, which are printed at
        // the end.
        QObject::connect(&grid, &TTradeLineGrid::linesChanged, [&] { table.RecalcTotals(totals); });

        Stats add, qty, price, discount;
        QElapsedTimer t;
        for (int i = 0; i < Lines; ++i) {
            t.start();
            grid.appendLine();
            TKwDataset& ds = *table.lines();
            ds["kodebarang"].setValue(QString("B%1").arg(i, 5, 10, QChar('0')));
            ds["satuan"].setValue("PCS");
            ds.post();
            add.add(t.nsecsElapsed() / 1e6);
            // edit, then the field change; processEvents runs the pending events so their cost
            // falls inside the measurement.
            auto change = [&](const char* field, const QString& value, Stats& s) {
                t.start();
                ds.edit();
                ds[field].setValue(value); // the grid recomputes, stores and sums
                app.processEvents();
                s.add(t.nsecsElapsed() / 1e6);
            };
            // Quantities cycle from 1 to 7.
            change("qty", QString::number(1 + i % 7), qty);
            change("hargabeli", QString::number(1000 + i * 13), price);
            change("diskpersen", "2.5", discount);
        }
        std::printf("Document of %d lines (working table over the server on port %d)\n", Lines,
                    TestServer::port());
        add.print("add a line");
        qty.print("recompute after qty");
        price.print("recompute after price");
        discount.print("recompute after a discount");
        std::printf("total %s, %d lines summed\n", qPrintable(FormatDecimal(totals.total, 2)),
                    table.lines()->recordCount());
    }
    TestServer::dropDatabase(db);
    return 0;
}

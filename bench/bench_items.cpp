// The item register over 10,000 items and 1,000,000 stock-card rows, read in the background as
// the program reads it: the bare list query beside opening the register, re-reading it after a
// save and after a search, and the longest time the window thread was kept from its event loop
// meanwhile. Needs a server: run under
// scripts/testdb.sh, e.g.
//   scripts/testdb.sh start /tmp/benchdb    (prints PORT PID)
//   TOKORA_TEST_PORT=PORT TOKORA_TEST_PASSWORD=tokora-test QT_QPA_PLATFORM=offscreen build/bench/bench_items
//   scripts/testdb.sh stop /tmp/benchdb

#include "../tests/master/tst_item_database.h"
#include "db/KwDatasetReader.h"
#include "master/ItemStore.h"
#include "master/ui/TfrmDataBarang.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Fills a database with 10,000 items in five warehouses and a million stock-card rows. Then, in
// each of five rounds, it times the bare list query, opening the list dataset with search texts,
// and three steps of the item register window started from the event loop: opening the window,
// re-reading after a save, and a search. RunStep times each window step until the register's
// background read ends, while StallMeter's 5 ms ticker records the longest gap between event-loop
// turns. The medians are printed beside the bare query's median.
const int Items = 10000;
const int Warehouses = 5;
const qint64 CardRows = 1000000;
// An odd count, so Median takes the true middle value: with 5 repeats, the third smallest.
const int Repeats = 5;

double Milliseconds(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// Takes a copy, sorts it and returns the element at size / 2; an empty vector would be out of
// range.
double Median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

void Fill()
{
    ExecSQL("INSERT INTO satuan (idsatuan, kode, satuan) VALUES (1,'PCS','Pcs'),(2,'BOX','Box')");
    ExecSQL("INSERT INTO gudang (idgudang, asalgudang) SELECT seq, CONCAT('Gudang ', seq) FROM seq_1_to_5");
    ExecSQL("INSERT INTO kategori (idkategori, tipe, kategori, idparent) VALUES (1,'Stok','Umum',0)");
    ExecSQL("INSERT INTO merk (idmerk, merk) VALUES (1,'Merk')");
    ExecSQL("INSERT INTO tipe (idtipe, tipe) VALUES (1,'Tipe')");
    // seq runs from 0 to Items - 1, giving codes B000000 to B009999. ELT picks by seq MOD 10 + 1,
    // so 8 items in 10 are 'Stok', 1 is 'Non-Stok' and 1 is 'Jasa'.
    ExecSQL(
        QString(
            "INSERT INTO barang (kodebarang, nama, grup, idkategori, idmerk, idtipe, idsatuan, hargapokok, "
            "multisatuan, stokminimum) SELECT CONCAT('B', LPAD(seq, 6, '0')), CONCAT('Barang nomor ', seq), "
            "ELT(seq MOD 10 + 1,'Stok','Stok','Stok','Stok','Stok','Stok','Stok','Non-Stok','Jasa','Stok'), "
            "1, 1, 1, 1, 1000, seq MOD 2, seq MOD 700 FROM seq_0_to_%1")
            .arg(Items - 1));
    // Only items with multisatuan = 1 (odd seq) get a second unit row.
    ExecSQL("INSERT INTO barang_satuan SELECT kodebarang, 1, 2, 12, 1 FROM barang WHERE multisatuan=1");
    ExecSQL("INSERT INTO barang_harga SELECT kodebarang, 1, IF(multisatuan=1, 14400, 1500), "
            "IF(multisatuan=1, 2, 1) "
            "FROM barang");
    // Each seq maps to one item and warehouse pair: seq 7 gives item B000001 and warehouse 3, so
    // every item appears once in each of the five warehouses.
    ExecSQL(QString("INSERT INTO barang_stok SELECT CONCAT('B', LPAD(seq DIV %1, 6, '0')), seq MOD %1 + 1 "
                    "FROM seq_0_to_%2")
                .arg(Warehouses)
                .arg(Items * Warehouses - 1));
    // 50,000 item and warehouse pairs. In the card rows, seq 123456 gives item B003456, warehouse
    // 12 MOD 5 + 1 = 3 and nourut 123456 DIV 50000 + 1 = 3, so each pair gets 20 rows numbered 1
    // to 20.
    const qint64 pairs = qint64(Items) * Warehouses;
    // Five inserts of 200,000 rows each, seq ranges 0–199999, 200000–399999 and so on.
    for (qint64 from = 0; from < CardRows; from += 200000)
        ExecSQL(
            QString("INSERT INTO kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, "
                    "stok_out, harga_in, harga_saldo, iduser) SELECT CONCAT('B', LPAD(seq MOD %1, 6, '0')), "
                    "(seq DIV %1) MOD %2 + 1, seq DIV %3 + 1, 'AWAL', '2026-01-01', IF(seq MOD 3=0,0,10), "
                    "IF(seq MOD 3=0,7,0), 1000, 10000, 1 FROM seq_%4_to_%5")
                .arg(Items)
                .arg(Warehouses)
                .arg(pairs)
                .arg(from)
                .arg(from + 199999));
    // Refreshes the table statistics after the bulk inserts, so the list query is planned on the
    // filled tables.
    ExecSQL("ANALYZE TABLE barang, kartu_stok, barang_harga, barang_satuan, barang_stok");
}

// The baseline: the register's list query read row by row. Every value is fetched, and the row
// count is returned through rows.
double BareQuery(int& rows)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q = RunQuery(ItemStore::ListSQL(false));
    rows = 0;
    const int columns = q.record().count();
    while (q.next()) {
        for (int i = 0; i < columns; ++i)
            q.value(i);
        ++rows;
    }
    return Milliseconds(t);
}

// Longest wait of the event loop (a 5 ms ticker) while a step started from the loop runs and the
// window's list is read.
struct StallMeter
{
    QElapsedTimer clock;
    // last starts at 0 on a clock started in the constructor, so the first gap counts from
    // construction. A gap well above 5 ms means the loop was held.
    qint64 last = 0;
    qint64 longest = 0;
    QTimer ticker;
    StallMeter()
    {
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [this] { note(); });
        clock.start();
        ticker.start();
    }
    void note()
    {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    }
};

// Runs step from the event loop, as a menu or a key does, and waits until the register's list
// is read; returns the milliseconds until then and puts the longest stall into `stall`.
double RunStep(const std::function<void()>& step, const std::function<TfrmDataBarang*()>& window,
               double& stall)
{
    QElapsedTimer t;
    t.start();
    StallMeter meter;
    // The step runs from a zero-delay timer, as a menu action would. The note calls on either side
    // of it make the step's own run time count as one gap.
    QTimer::singleShot(0, [&] {
        meter.note();
        step();
        meter.note();
    });
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // window() returns null until the opening step has created the window, so this also waits for
    // that. The loop then waits until the list has finished reading and is open.
    while (!window() || window()->qryDaftar->isReading() || !window()->qryDaftar->isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double ms = Milliseconds(t);
    // Taken after the time is read, so the gap since the last tick also counts toward the longest
    // stall.
    meter.note();
    stall = double(meter.longest);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (!TestServer::available()) {
        std::printf("no server: set TOKORA_TEST_PORT (see the comment at the top)\n");
        return 1;
    }
    ItemDatabase db("bench_items", false);
    TUser.Akses[TfrmDataBarang::MenuBarang] = THakSet{haStatus, haTambah, haUbah, haHapus, haCetak};
    QElapsedTimer fill;
    fill.start();
    Fill();
    std::printf("filled %d items, %lld card rows in %.1f s\n", Items, CardRows, fill.elapsed() / 1000.0);

    KwDatasetReader::SetEnabled(true); // as the program does
    QVector<double> bare, dataset, open, reread, search, openStall, rereadStall, searchStall;
    int rows = 0;
    int listed = 0;
    int found = 0;
    for (int r = 0; r < Repeats; ++r) {
        bare << BareQuery(rows);
        {
            QElapsedTimer d;
            d.start();
            TKwDataset ds;
            ds.setKeepSearchTexts(true);
            ds.setSQL(ItemStore::ListSQL(false));
            ds.open();
            dataset << Milliseconds(d);
        }

        TfrmDataBarang* window = nullptr;
        // The lambda captures window by reference, so RunStep sees the pointer the opening step
        // assigns.
        auto current = [&] { return window; };
        double stall = 0;
        open << RunStep(
            [&] {
                window = new TfrmDataBarang();
                window->show();
                window->MenuWindowCreated();
            },
            current, stall);
        openStall << stall;
        listed = window->qryDaftar->recordCount();
        // Places the current row halfway down the list before the re-read.
        window->qryDaftar->setRecNo(listed / 2);

        // The re-read after the item editor saved (the register keeps its row).
        reread << RunStep([&] { window->ReloadList(false); }, current, stall);
        rereadStall << stall;

        window->edtKeyword->setText("nomor 12");
        search << RunStep([&] { window->RunSearch(); }, current, stall);
        searchStall << stall;
        found = window->qryDaftar->recordCount();
        // Deleted each round, so every round's opening builds a fresh window.
        delete window;
    }
    KwDatasetReader::Shutdown();
    const double bareMs = Median(bare);
    // listed, found and rows come from the last round only.
    std::printf("rows: list %d, after the search %d (medians of %d)\n", listed, found, Repeats);
    std::printf("bare list query (%d rows):        %8.1f ms\n", rows, bareMs);
    std::printf("list dataset with search texts:   %8.1f ms  (%.2f x bare)\n", Median(dataset),
                Median(dataset) / bareMs);
    std::printf("open the register (rows in):      %8.1f ms  (%.2f x bare)\n", Median(open),
                Median(open) / bareMs);
    std::printf("re-read after a save:             %8.1f ms  (%.2f x bare)\n", Median(reread),
                Median(reread) / bareMs);
    std::printf("search (re-read done):            %8.1f ms  (%.2f x bare)\n", Median(search),
                Median(search) / bareMs);
    std::printf("longest stall of the window thread: open %.0f ms, re-read %.0f ms, search %.0f ms "
                "(target: at most 100 ms)\n",
                Median(openStall), Median(rereadStall), Median(searchStall));
    // Returns 0 whatever the figures are: the 100 ms target is printed, not checked.
    return 0;
}

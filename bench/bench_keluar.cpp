// Goods out of 100 lines from an outgoing order, saved through the document logic over a stock
// card of 1,000,000 rows: the whole save (the order and stock-on-hand checks under their locks,
// header, lines, order flags and the stock-card procedure) beside the stock-card procedure
// alone on the same lines. The database holds a history of earlier goods out of other orders, as
// a shop's does after a while (what the order lookups must not read through). Needs a server: run under
// scripts/testdb.sh, e.g.
//   scripts/testdb.sh start /tmp/benchdb    (prints PORT PID)
//   TOKORA_TEST_PORT=PORT TOKORA_TEST_PASSWORD=tokora-test build/bench/bench_keluar [card rows]
//   scripts/testdb.sh stop /tmp/benchdb

#include "DocumentFixture.h"
#include "TestServer.h"
#include "db/KwDBModule.h"
#include "framework/DocumentFile.h"
#include "framework/DocumentStore.h"
#include "outgoing/KeluarDocument.h"
#include "outgoing/OrderKeluarDocument.h"
#include "util/KwFunctions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>

namespace {

const int Items = 10000;
const int Warehouses = 5;
const int Lines = 100;
const int Repeats = 31; // the median of many: one save is a few milliseconds on a shared machine
const int HistoryDocuments = 5000; // earlier goods out, of other orders
const int HistoryLines = 20;

double Milliseconds(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

double Median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

QString Code(int n)
{
    return QString("B%1").arg(n, 6, 10, QChar('0'));
}

// The items of the benchmark's documents: spread through the item list.
QStringList DocumentItems()
{
    QStringList items;
    for (int n = 0; n < Lines; ++n)
        items << Code(n * (Items / Lines) + 7);
    return items;
}

QJsonArray LinesOf(const QString& qty)
{
    QJsonArray lines;
    for (const QString& item : DocumentItems())
        lines.append(QJsonObject{{"kodebarang", item}, {"qty", qty}});
    return lines;
}

// The stock-card procedure alone: the same 100 lines written as a goods out of their own,
// booked and rolled back.
double ProcedureAlone(int gudang, int round)
{
    const QString number = QString("BKBENCH%1").arg(round);
    KwTransaction trans;
    ExecSQL("INSERT INTO keluar (nonota, tanggal, idgudang, iduser, subtotal) VALUES ('" + number +
            "', '2026-03-03', " + QString::number(gudang) + ", 1, 0)");
    QStringList rows;
    int nourut = 0;
    for (const QString& item : DocumentItems())
        rows << QString("('%1', %2, '%3', 1, 1, 0)").arg(number).arg(++nourut).arg(item);
    ExecSQL("INSERT INTO keluardetail (nonota, nourut, kodebarang, qty, idsatuan, hargajual) VALUES " +
            rows.join(", "));
    QElapsedTimer timer;
    timer.start();
    ExecSQL("CALL sp_kartu_stok_keluar('" + number + "')");
    return Milliseconds(timer); // not committed: rolled back
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!TestServer::available()) {
        std::fprintf(stderr, "no server: set TOKORA_TEST_PORT (see the comment at the top of this file)\n");
        return 1;
    }
    const qint64 cardRows = argc > 1 ? QString(argv[1]).toLongLong() : 1000000;
    DocumentFixture fx("bench_keluar");
    const int pcs = fx.unit("PCS");
    const int pemohon = fx.employee("Budi");
    for (int w = 1; w <= Warehouses; ++w)
        fx.warehouse(QString("Gudang %1").arg(w));
    const int gudang = KwDB->GetInt("SELECT MIN(idgudang) FROM gudang");

    QElapsedTimer fill;
    fill.start();
    ExecSQL(QString("INSERT INTO barang (kodebarang, nama, grup, idsatuan, hargapokok) SELECT CONCAT('B', "
                    "LPAD(seq, 6, '0')), CONCAT('Barang ', seq), 'Stok', %1, 1000 FROM seq_0_to_%2")
                .arg(pcs)
                .arg(Items - 1));
    ExecSQL("INSERT INTO barang_stok (kodebarang, idgudang) SELECT kodebarang, idgudang FROM barang, gudang");
    // Card rows spread evenly over every item and warehouse.
    const qint64 pairs = qint64(Items) * Warehouses;
    ExecSQL(QString("INSERT INTO kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, "
                    "harga_in, jenistransaksi, harga_saldo, iduser) "
                    "SELECT CONCAT('B', LPAD(seq MOD %1, 6, '0')), %2 + (seq DIV %1) MOD %3, seq DIV %4 + 1, "
                    "'AWAL', '2026-01-01', 10, 1000, 4, 10000, 1 FROM seq_0_to_%5")
                .arg(Items)
                .arg(gudang)
                .arg(Warehouses)
                .arg(pairs)
                .arg(cardRows - 1));
    // Earlier goods out of other orders, their lines spread over the items (the benchmark's
    // items among them); their stock is not on the card above, which only the totals need.
    ExecSQL(QString("INSERT INTO keluar (nonota, noorderkeluar, tanggal, idgudang, iduser, subtotal) "
                    "SELECT CONCAT('BKH', seq), CONCAT('OKH', seq DIV 2), '2026-02-01', %1, 1, 0 "
                    "FROM seq_1_to_%2")
                .arg(gudang)
                .arg(HistoryDocuments));
    ExecSQL(
        QString("INSERT INTO keluardetail (nonota, nourut, kodebarang, qty, idsatuan, hargajual) "
                "SELECT CONCAT('BKH', d.seq), l.seq, CONCAT('B', LPAD((d.seq * %1 + l.seq * 7) MOD %2, 6, "
                "'0')), 1, %3, 0 FROM seq_1_to_%4 d, seq_1_to_%5 l")
            .arg(Items / Lines)
            .arg(Items)
            .arg(pcs)
            .arg(HistoryDocuments)
            .arg(HistoryLines));
    ExecSQL("ANALYZE TABLE kartu_stok, keluar, keluardetail");
    std::printf("%lld card rows over %d items and %d warehouses, %d earlier goods out of %d lines (filled in "
                "%.1f s); goods out of %d lines, median of %d\n",
                cardRows, Items, Warehouses, HistoryDocuments, HistoryLines, Milliseconds(fill) / 1000, Lines,
                Repeats);

    // One order asking for plenty of each item, so that every goods out below fits.
    TOrderKeluarDocument order;
    DocumentFile::Read(order, QJsonObject{{"tanggal", "2026-03-02"},
                                          {"idpemohon", pemohon},
                                          {"idkaryawan", pemohon},
                                          {"orderkeluardetail", LinesOf("1000")}});
    const QString noorder = order.Save();

    QVector<double> saves, procedures;
    for (int round = 0; round < Repeats; ++round) {
        TKeluarDocument doc;
        DocumentFile::Read(doc, QJsonObject{{"tanggal", "2026-03-03"},
                                            {"noorderkeluar", noorder},
                                            {"idgudang", gudang},
                                            {"keluardetail", LinesOf("1")}});
        QElapsedTimer timer;
        timer.start();
        const QString number = doc.Save();
        saves << Milliseconds(timer);
        DocumentStore::Unpost(TKeluarDocument::Def(), number);
        DocumentStore::Delete(TKeluarDocument::Def(), number);
        procedures << ProcedureAlone(gudang, round);
    }
    const double save = Median(saves), procedure = Median(procedures);
    std::printf("%28s %10s\n", "", "ms");
    std::printf("%28s %10.1f\n", "save through the logic", save);
    std::printf("%28s %10.1f\n", "stock-card procedure alone", procedure);
    std::printf("%28s %10.2f   (target: within 1.5)\n", "ratio", save / procedure);
    return 0;
}

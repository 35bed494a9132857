// Spreadsheet import figures for a sheet of 100,000 items (13 columns): reading the .xlsx
// alone, staging it, opening the staging grid's rows and saving into barang. Reading runs
// without a server; the rest needs one (see bench_stockcard.cpp for starting it):
//   TOKORA_TEST_PORT=PORT TOKORA_TEST_PASSWORD=tokora-test build/bench/bench_import [rows]

#include "TestServer.h"
#include "db/DatabaseCreator.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "master/ImportStaging.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <xlsxwriter.h>

namespace {

// Writes a 13-column .xlsx of the given number of items with libxlsxwriter, then times reading it
// through the same sheet reader the staging import uses. If a test server is reachable, it also
// times staging the rows, reading the staging table back as a grid, and saving into barang.
// Seconds returns the time since the last restart and then restarts the timer, so each printed
// figure covers only the step just before it. Reading needs no server, so the program ends with
// status 0 after that step when none is available.
void WriteItems(const QString& path, int rows)
{
    lxw_workbook_options options = {};
    // Constant-memory mode flushes each row as it is written, so rows must go out in rising order,
    // as the loop writes them; memory stays flat at 100,000 rows.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    for (int i = 0; i < rows; ++i) {
        // Data start at zero-based row 7; the rows above it are left empty.
        const lxw_row_t r = lxw_row_t(7 + i);
        // Codes are padded to seven digits: i = 42 gives "BR0000042".
        worksheet_write_string(sheet, r, 0, QString("BR%1").arg(i, 7, 10, QChar('0')).toUtf8().constData(),
                               nullptr);
        // The 13-digit number is written as a text cell, not a numeric one: i = 5 gives
        // "8990000000005".
        worksheet_write_string(sheet, r, 1, QString::number(8990000000000LL + i).toUtf8().constData(),
                               nullptr);
        worksheet_write_string(sheet, r, 2, QString("Barang nomor %1").arg(i).toUtf8().constData(), nullptr);
        worksheet_write_string(sheet, r, 3, "catatan", nullptr);
        worksheet_write_string(sheet, r, 4, "Stok", nullptr);
        for (int c = 5; c <= 8; ++c)
            worksheet_write_number(sheet, r, lxw_col_t(c), 1, nullptr);
        // Written as a text cell, so the reader gets the string as it stands rather than a number.
        worksheet_write_string(sheet, r, 9, "1.234,5", nullptr);
        worksheet_write_number(sheet, r, 10, 1, nullptr);
        worksheet_write_number(sheet, r, 11, 5, nullptr);
        worksheet_write_number(sheet, r, 12, 10.25, nullptr);
    }
    workbook_close(book);
}

double Seconds(QElapsedTimer& t)
{
    const double s = t.nsecsElapsed() / 1e9;
    t.restart();
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // atoi yields 0 for a non-numeric argument, which gives a sheet with no data rows.
    const int rows = argc > 1 ? atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const QString file = dir.filePath("barang.xlsx");
    QElapsedTimer t;
    t.start();
    WriteItems(file, rows);
    printf("sheet of %d rows written: %.2f s, %.1f MB\n", rows, Seconds(t), QFile(file).size() / 1e6);

    TImportStaging staging(ImportDefinitionOf("barang"));
    std::unique_ptr<TSheetReader> reader = CreateSheetReader(file);
    reader->Open(file);
    int seen = 0;
    // The callback only counts the rows the reader delivers, so this figure is reading alone, with
    // nothing staged.
    reader->ReadRows(staging.sheetColumns(), [&](int, const QVector<TSheetCell>&) { ++seen; });
    printf("read %d rows: %.2f s\n", seen, Seconds(t));

    if (!TestServer::available()) {
        printf("no server: staging and saving not measured\n");
        return 0;
    }
    TKwDB kwdb;
    // Connects to the server's mysql database, so a connection exists before the benchmark's own
    // database is created.
    kwdb.Reconnect(TestServer::host(), TestServer::user(), TestServer::port(), "mysql",
                   TestServer::password());
    const QString db = TestServer::createDatabase("benchimport");
    DatabaseCreator::Create(db);
    // Each lookup table gets one row with id 1 before staging starts.
    ExecSQL("insert into tipe (idtipe, tipe) values (1, 'T')");
    ExecSQL("insert into kategori (idkategori, tipe, kodekategori, kategori, idparent) values (1, 'Stok', "
            "'K', 'K', 0)");
    ExecSQL("insert into merk (idmerk, merk) values (1, 'M')");
    ExecSQL("insert ignore into satuan (idsatuan, kode, satuan) values (1, 'PCS', 'Pieces')");
    // Restarted so that the staging time leaves out creating and filling the database.
    t.restart();
    // The key columns are set before the staging table is created and the file is appended to it.
    staging.SetKeyColumns(staging.ReadKeyColumns());
    staging.CreateStagingTable();
    staging.AppendFile(file);
    printf("staged %d rows: %.2f s\n", staging.RowCount(), Seconds(t));
    auto grid = OpenQuery("select * from " + TImportStaging::TableName);
    printf("grid rows read (%d): %.2f s\n", grid->recordCount(), Seconds(t));
    staging.Save();
    printf("saved into barang (%d rows): %.2f s\n", kwdb.GetInt("select count(*) from barang"), Seconds(t));
    TestServer::dropDatabase(db);
    return 0;
}

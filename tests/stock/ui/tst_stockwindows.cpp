// The stock adjustment and the stock transfer as a clerk enters them, by keyboard alone: from
// the register's new-document key (Ctrl+F1) to "Simpan" (Ctrl+S), then the register's
// unposting, change and delete.

#include "../StockCardRows.h"
#include "DocumentFixture.h"
#include "KeyboardSteps.h"
#include "ScriptedMessages.h"
#include "TestServer.h"
#include "access/HakAkses.h"
#include "access/TUser.h"
#include "app/ui/MenuWindows.h"
#include "app/ui/TKwMdiArea.h"
#include "app/ui/TfrmMenuUtama.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "db/TypeUnit.h"
#include "framework/DocumentFile.h"
#include "framework/ui/TDocumentLineGrid.h"
#include "framework/ui/TKwLookupEdit.h"
#include "printing/KwCompanyDataset.h"
#include "printing/KwReportRenderer.h"
#include "printing/KwReportTemplate.h"
#include "stock/ui/TfrmDataMutasiBarang.h"
#include "stock/ui/TfrmDataPenyesuaianStok.h"
#include "stock/ui/TfrmMutasiBarang.h"
#include "stock/ui/TfrmPenyesuaianStok.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace KeyboardSteps;

namespace {

// Indexes into TUser.Akses for the adjustment and the transfer menu entries. menuEntriesAndRights
// narrows these two entries and restores them before it ends.
const int MenuPenyesuaian = 16;
const int MenuMutasi = 17;

// Notes the first step at which the focus is not where the clerk expects it.
struct FocusCheck
{
    // Holds only the first failure. Later checks never overwrite it, so the report names the
    // earliest step that went wrong. An empty string means every step so far passed.
    QString failure;
    // Compares the focused widget with the expected one. On a miss it records the focused widget's
    // object name and class, or "nothing". It returns false once any failure is held, so a modal
    // handler can stop at its first miss with a plain return.
    bool at(QWidget* widget, const QString& what)
    {
        if (failure.isEmpty() && Focus() != widget)
            failure =
                "focus is not on " + what + " but on " +
                (Focus() ? Focus()->objectName() + " " + Focus()->metaObject()->className() : "nothing");
        return failure.isEmpty();
    }
    // Records the message unless a failure is already held, and always returns false. This lets a
    // handler end in one statement as return void(focus.fail(...)).
    bool fail(const QString& what)
    {
        if (failure.isEmpty())
            failure = what;
        return false;
    }
};

// Reads the field from the dataset's current record. After the grid moves to another line, the
// same call reads that line instead.
Decimal Dec(TKwDataset* lines, const char* field)
{
    return Decimal::fromVariant((*lines)[field].value());
}

// The text of a register's list report over the period's documents with their lines (empty
// when pdftotext is missing).
QString PrintedList(const QString& file, const QString& sql)
{
    TKwReportInput input;
    // The register's own line query supplies the report's main table. It is exposed under the
    // alias Laporan, with fixed header variables for a 2026 period.
    QSqlQuery rows = RunQuery(sql);
    input.main = TKwReportTable::fromQuery(rows);
    input.alias = "Laporan";
    input.variables.SetVariables({"NamaPerusahaan", "Judul", "Tgl1", "Tgl2", "NamaUser"},
                                 {"Toko Uji", "Daftar", QDate(2026, 1, 1), QDate(2026, 12, 31), "Tester"});
    input.further.insert("Company", TKwCompanyDataset::Open({{"NamaPerusahaan", "Toko Uji"}}));
    // The temporary directory and its PDF are removed when the function returns. pdftotext is
    // therefore run and read to the end inside it.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("daftar.pdf");
    TKwReportRenderer(TKwReportTemplate::load(qEnvironmentVariable("TOKORA_SOURCE_DIR") + "/report/" + file),
                      input)
        .toPdf(pdf);
    // The PDF is rendered before this check, so rendering runs even where the text comparison is
    // skipped.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        return QString();
    QProcess text;
    // -layout keeps each report row on one text line, and "-" sends the text to standard output,
    // which is read back as UTF-8.
    text.start("pdftotext", {"-layout", pdf, "-"});
    text.waitForFinished();
    return QString::fromUtf8(text.readAllStandardOutput());
}

// Returns the first and last day of the server's current month. Example: server date 14 March,
// then addDays(1-14) gives 1 March; addMonths(1) gives 1 April; addDays(-1) gives 31 March.
TRegisterPeriod ThisMonth()
{
    const QDate today = KwDB->ServerTime().date();
    return {today.addDays(1 - today.day()), today.addDays(1 - today.day()).addMonths(1).addDays(-1)};
}

} // namespace

// Qt Test runs these slots in declaration order, and they share one database. The adjustment saved
// by newAdjustmentByKeyboard is unposted, reopened and deleted by changingTheDateAsksFirst.
// Reordering the slots or running one alone breaks the later expectations.
class TestStockWindows : public QObject
{
    Q_OBJECT
    std::unique_ptr<DocumentFixture> m_fx;
    // Ids of the two warehouses made in initTestCase. The tests compare detail rows and
    // per-warehouse stock against them.
    int m_utama = 0, m_toko = 0;

    // Uses the server clock rather than the local one, so these dates agree with those the windows
    // read from KwDB->ServerTime. The yyyy-MM-dd form is what the SQL and the JSON document take.
    QString daysAgo(int days) const
    {
        return KwDB->ServerTime().date().addDays(-days).toString("yyyy-MM-dd");
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        m_fx = std::make_unique<DocumentFixture>("stockwin");
        const int pcs = m_fx->unit("PCS");
        m_fx->item("A1", "Sabun Mandi", pcs, "1500");
        m_fx->item("A2", "Sikat Gigi", pcs, "800");
        // Cost prices are written directly as 1000 for A1 and 500 for A2. They reappear as the
        // harga of the saved adjustment lines (1000.0000 and 500.0000).
        ExecSQL("UPDATE barang SET hargapokok=1000 WHERE kodebarang='A1'");
        ExecSQL("UPDATE barang SET hargapokok=500 WHERE kodebarang='A2'");
        m_utama = m_fx->warehouse("Gudang Utama");
        m_toko = m_fx->warehouse("Toko Depan");
        m_fx->employee("Budi Santoso");
        // Opening card stock dated today: 10 Sabun in Gudang Utama and 4 Sikat in Toko Depan.
        // Every quantity the tests expect is counted from these two rows.
        StockCardRows::Add("A1", m_utama, daysAgo(0), "10", "0");
        StockCardRows::Add("A2", m_toko, daysAgo(0), "4", "0");
    }
    void cleanupTestCase() { m_fx.reset(); }

    // Sabun counted 7 of the 10 the card holds: the adjustment stores -3 and the card shows 7.
    void newAdjustmentByKeyboard()
    {
        // Collects the text of every message shown during the test and answers confirmations
        // queued with queueConfirm. The final comparison requires the list to match exactly, so
        // any extra message fails the test.
        ScriptedMessages messages;
        TfrmDataPenyesuaianStok registerWindow;
        registerWindow.show();
        registerWindow.MenuWindowCreated();
        QVERIFY(QTest::qWaitForWindowExposed(&registerWindow));

        FocusCheck focus;
        bool saved = false;
        // Registered before Ctrl+F1 is pressed, this handler drives the entry window that the key
        // opens. It reports only through focus and saved, which are checked after the press
        // returns.
        WhenModalOpens([&](QWidget* modal) {
            auto* w = qobject_cast<TfrmPenyesuaianStok*>(modal);
            if (!w) {
                focus.fail("no adjustment window");
                return;
            }
            // Each check confirms that Return or F4 carried the focus on in the clerk's order:
            // Tanggal, Karyawan, Tipe, Memo, then the line grid.
            if (!focus.at(w->dtpTanggal, "Tanggal"))
                return;
            Press(Qt::Key_Return);
            if (!focus.at(w->edtKaryawan->edit(), "Karyawan"))
                return;
            ChooseInPicker("Budi", w);
            Press(Qt::Key_F4);
            if (!focus.at(w->cmbTipe, "Tipe"))
                return;
            // The type chosen with End is stored in the header as idtipe 5, which is checked after
            // saving.
            Press(Qt::Key_End); // the last type: "Stok Opname"
            Press(Qt::Key_Return);
            if (!focus.at(w->mmoMemo, "Memo"))
                return;
            Type("Rak A");
            Press(Qt::Key_Return);
            if (!focus.at(w->dbgLines, "the line grid"))
                return;
            // Down on the empty grid appends the first line, which receives the item picked next.
            Press(Qt::Key_Down); // a new line
            ChooseInPicker("Sabun", w);
            Press(Qt::Key_F4);
            QTest::qWait(100); // the clerk looks at the line before typing
            // Picking the item must fill the line from the stock card: code A1, warehouse Gudang
            // Utama and sebelum 10.
            TKwDataset* lines = w->dbgLines->lines();
            if (lines->recordCount() != 1 || (*lines)["kodebarang"].asString() != "A1" ||
                (*lines)["asalgudang"].asString() != "Gudang Utama" || Dec(lines, "sebelum") != Decimal(10))
                return void(focus.fail("the item was not picked with its warehouse and its stock"));
            // The cursor must already sit on Sekarang, so the counted quantity can be typed
            // without moving.
            if (!focus.at(w->dbgLines, "the line grid") ||
                w->dbgLines->currentIndex().column() != w->dbgLines->columnOfField("sekarang"))
                return void(focus.fail("the cursor is not on Sekarang"));
            // With 7 counted against sebelum 10, the adjust quantity becomes 7 − 10 = −3. WaitFor
            // polls for up to 2000 ms for the value after Tab leaves the cell.
            Type("7");
            Press(Qt::Key_Tab);
            if (!WaitFor([&] { return Dec(lines, "qty") == Decimal(-3); }, 2000))
                return void(focus.fail("Adjust shows " + Dec(lines, "qty").toString()));
            // 7.000,00 is written with dot grouping and a decimal comma. It matches 7 counted at
            // cost 1000.
            if (w->edtTotal->text() != "7.000,00")
                return void(focus.fail("Total shows " + w->edtTotal->text()));
            // A second line: Sikat, kept in the shop only, counted as the card holds.
            Press(Qt::Key_Return, Qt::ControlModifier);
            ChooseInPicker("Sikat", w);
            Press(Qt::Key_F4);
            // Sikat has card stock only in Toko Depan, and the new line must show that warehouse
            // with sebelum 4.
            if (lines->recordCount() != 2 || (*lines)["asalgudang"].asString() != "Toko Depan" ||
                Dec(lines, "sebelum") != Decimal(4))
                return void(focus.fail("the second item was not picked with its warehouse and stock"));
            // Counting 4 of 4 gives qty 0. The line is still stored, as A2/…/0.0000 in the detail
            // check.
            Type("4");
            Press(Qt::Key_Return); // stores the line and leaves the grid
            Press(Qt::Key_S, Qt::ControlModifier);
            // The window closing after Ctrl+S is taken as the sign that the save went through.
            saved = !w->isVisible();
        });
        // The register grid must hold the focus for Ctrl+F1 to reach the register's new-document
        // key.
        QApplication::setActiveWindow(&registerWindow);
        QCOMPARE(Focus(), static_cast<QWidget*>(registerWindow.dbgDaftar));
        Press(Qt::Key_F1, Qt::ControlModifier);
        // The recorded messages are appended to the failure so a wrong step shows what the window
        // said.
        QVERIFY2(focus.failure.isEmpty(), qPrintable(focus.failure + " | " + messages.texts().join(" | ")));
        QVERIFY2(saved, qPrintable(messages.texts().join(" | ")));
        QCOMPARE(messages.texts(), QStringList({"Data telah disimpan."}));

        // Reading the header without a WHERE clause depends on this being the only stoktaking row
        // in the database.
        const QVariantMap header = GetRow("SELECT * FROM stoktaking");
        QCOMPARE(header.value("idtipe").toInt(), 5);
        QCOMPARE(header.value("memo").toString(), QString("Rak A"));
        QCOMPARE(header.value("posting").toInt(), 1);
        // GROUP_CONCAT ordered by nourut lists each line as kodebarang/idgudang/qty/harga, in the
        // order the lines were entered.
        QCOMPARE(
            KwDB->GetString("SELECT GROUP_CONCAT(CONCAT(kodebarang,'/',idgudang,'/',qty,'/',harga) ORDER BY "
                            "nourut) FROM stoktaking_detail"),
            QString("A1/%1/-3.0000/1000.0000,A2/%2/0.0000/500.0000").arg(m_utama).arg(m_toko));
        // Saving also posted the document. Sabun's stock is now 10 − 3 = 7, and Sikat's qty 0
        // leaves it at 4.
        QCOMPARE(m_fx->stock("A1", m_utama), Decimal(7));
        QCOMPARE(m_fx->stock("A2", m_toko), Decimal(4));
        QCOMPARE(registerWindow.qryDaftar->recordCount(), 1);
        // For a posted document the register's posting action reads &Unposting and the change
        // button is disabled.
        QCOMPARE(registerWindow._Posting->text(), QString("&Unposting"));
        QVERIFY(!registerWindow.btnOptUbah->isEnabled());
        QCOMPARE(registerWindow.qryDetail->recordCount(), 2);

        // The list report prints the adjustment with its lines.
        const QString printed =
            PrintedList("DataPenyesuaianStok.fr3", TfrmDataPenyesuaianStok::LinesReportSQL(ThisMonth()));
        // The report check is skipped when pdftotext is missing, because PrintedList then returns
        // an empty string.
        if (!printed.isEmpty())
            QVERIFY2(printed.contains(header.value("nostoktaking").toString()) &&
                         printed.contains("Sabun Mandi") && printed.contains("Sikat Gigi") &&
                         printed.contains("Stok Opname"),
                     qPrintable(printed));
    }

    // Unposted, the adjustment opens for a change: a new date asks before the lines are
    // emptied; No keeps lines and date, Yes empties them.
    void changingTheDateAsksFirst()
    {
        ScriptedMessages messages;
        TfrmDataPenyesuaianStok registerWindow;
        registerWindow.show();
        registerWindow.MenuWindowCreated();
        QVERIFY(QTest::qWaitForWindowExposed(&registerWindow));
        QApplication::setActiveWindow(&registerWindow);
        QCOMPARE(Focus(), static_cast<QWidget*>(registerWindow.dbgDaftar));
        // Ctrl+F5 unposts the selected adjustment. Posting becomes 0, Sabun's stock returns to 10,
        // and the document opens for change.
        Press(Qt::Key_F5, Qt::ControlModifier);
        QCOMPARE(KwDB->GetInt("SELECT posting FROM stoktaking"), 0);
        QCOMPARE(m_fx->stock("A1", m_utama), Decimal(10));
        QVERIFY(registerWindow.btnOptUbah->isEnabled());

        // Captured before the window opens. The stored document is dated today by the previous
        // test.
        const QDate date = KwDB->ServerTime().date();
        FocusCheck focus;
        WhenModalOpens([&](QWidget* modal) {
            auto* w = qobject_cast<TfrmPenyesuaianStok*>(modal);
            if (!w)
                return void(focus.fail("no adjustment window"));
            if (!focus.at(w->dtpTanggal, "Tanggal"))
                return;
            TKwDataset* lines = w->dbgLines->lines();
            // The reopened lines must show sebelum 10 and sekarang 7, consistent with the stored
            // qty −3.
            if (lines->recordCount() != 2 || Dec(lines, "sebelum") != Decimal(10) ||
                Dec(lines, "sekarang") != Decimal(7))
                return void(focus.fail("the stored lines were not read back with Sebelum and Sekarang"));
            // Answers the next confirmation No. It is queued before the keys that trigger the
            // question.
            messages.queueConfirm(false);
            Press(Qt::Key_PageDown); // a day earlier
            // Return commits the date one day earlier. With lines present, this must ask
            // MsgDateChange before emptying them.
            Press(Qt::Key_Return);
            if (!messages.texts().contains(TfrmPenyesuaianStok::MsgDateChange))
                return void(focus.fail("no question before the lines are emptied"));
            // After No, the date is back to the original and both lines remain.
            if (w->dtpTanggal->date() != date || lines->recordCount() != 2)
                return void(focus.fail("No did not keep the date and the lines"));
            if (!focus.at(w->dtpTanggal, "Tanggal after No"))
                return;
            // This time Yes is queued. The lines must be emptied and the document date must become
            // one day earlier.
            messages.queueConfirm(true);
            Press(Qt::Key_PageDown);
            Press(Qt::Key_Return);
            if (lines->recordCount() != 0 || w->Document().Date() != date.addDays(-1))
                return void(focus.fail("Yes did not empty the lines for the new date"));
            // Escape closes the window without saving, so the stored adjustment stays as it was.
            Press(Qt::Key_Escape);
        });
        // F2 opens the register's selected document for change, which runs the handler above.
        Press(Qt::Key_F2);
        QVERIFY2(focus.failure.isEmpty(), qPrintable(focus.failure + " | " + messages.texts().join(" | ")));
        // Exactly two questions are expected, one for each answer.
        QCOMPARE(messages.texts().count(TfrmPenyesuaianStok::MsgDateChange), 2);
        // Nothing was saved: the adjustment is as it was, and it is deleted from the register.
        QCOMPARE(m_fx->count("SELECT COUNT(*) FROM stoktaking_detail"), 2);
        QApplication::setActiveWindow(&registerWindow);
        QCOMPARE(Focus(), static_cast<QWidget*>(registerWindow.dbgDaftar));
        // Shift+Delete with Yes removes the header and both lines. Sabun's stock stays 10 because
        // the document was already unposted.
        messages.queueConfirm(true);
        Press(Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(m_fx->count("SELECT COUNT(*) FROM stoktaking"), 0);
        QCOMPARE(m_fx->count("SELECT COUNT(*) FROM stoktaking_detail"), 0);
        QCOMPARE(m_fx->stock("A1", m_utama), Decimal(10));
    }

    // Sabun moved from the store to the shop: the destination can't be the source, and a
    // quantity above the 10 there or below 0 is corrected as it is typed.
    void newTransferByKeyboard()
    {
        ScriptedMessages messages;
        TfrmDataMutasiBarang registerWindow;
        registerWindow.show();
        registerWindow.MenuWindowCreated();
        QVERIFY(QTest::qWaitForWindowExposed(&registerWindow));
        // A snapshot of every card row before the transfer. It is compared after unposting, so the
        // transfer may leave no rows behind and change no others.
        const QString before = StockCardRows::Snapshot();

        FocusCheck focus;
        bool saved = false;
        WhenModalOpens([&](QWidget* modal) {
            auto* w = qobject_cast<TfrmMutasiBarang*>(modal);
            if (!w)
                return void(focus.fail("no transfer window"));
            if (!focus.at(w->dtpTanggal, "Tanggal Mutasi"))
                return;
            Press(Qt::Key_Return);
            if (!focus.at(w->edtKaryawan->edit(), "Karyawan"))
                return;
            ChooseInPicker("Budi", w);
            Press(Qt::Key_F4);
            if (!focus.at(w->edtAsal->edit(), "Asal Gudang"))
                return;
            ChooseInPicker("Utama", w);
            Press(Qt::Key_F4);
            if (!focus.at(w->edtTujuan->edit(), "Tujuan Gudang"))
                return;
            // Choosing the source again as destination must show MsgSameWarehouse and clear the
            // destination key. The focus stays on Tujuan for another pick.
            ChooseInPicker("Utama", w);
            Press(Qt::Key_F4);
            if (!messages.texts().contains(TMutasiStokDocument::MsgSameWarehouse) ||
                !w->edtTujuan->key().isNull())
                return void(focus.fail("the source was taken as destination"));
            if (!focus.at(w->edtTujuan->edit(), "Tujuan Gudang again"))
                return;
            ChooseInPicker("Toko", w);
            Press(Qt::Key_F4);
            if (!focus.at(w->mmoMemo, "Memo"))
                return;
            Press(Qt::Key_Return);
            if (!focus.at(w->dbgLines, "the line grid"))
                return;
            Press(Qt::Key_Down);
            ChooseInPicker("Sabun", w);
            Press(Qt::Key_F4);
            QTest::qWait(100); // the clerk looks at the line before typing
            TKwDataset* lines = w->dbgLines->lines();
            // qtyada is the item's stock in the source warehouse: the 10 Sabun in Gudang Utama.
            if (lines->recordCount() != 1 || (*lines)["kodebarang"].asString() != "A1" ||
                Dec(lines, "qtyada") != Decimal(10))
                return void(focus.fail("the item was not picked with the stock of the source"));
            if (w->dbgLines->currentIndex().column() != w->dbgLines->columnOfField("qty"))
                return void(focus.fail("the cursor is not on Qty Mutasi"));
            // 12 exceeds the 10 on hand. The window must show MsgQtyOver, set qty to 10 and put
            // the cursor back on Qty Mutasi.
            Type("12");
            Press(Qt::Key_Tab);
            if (!WaitFor([&] { return messages.texts().contains(TMutasiStokDocument::MsgQtyOver); }, 2000) ||
                Dec(lines, "qty") != Decimal(10))
                return void(focus.fail("12 of 10 was not set to 10 but " + Dec(lines, "qty").toString()));
            if (!focus.at(w->dbgLines, "the line grid") ||
                w->dbgLines->currentIndex().column() != w->dbgLines->columnOfField("qty"))
                return void(focus.fail("the cursor is not back on Qty Mutasi"));
            QTest::qWait(100);
            // A negative quantity must bring MsgQtyMinus and reset qty to 0.
            Type("-1");
            Press(Qt::Key_Tab);
            if (!WaitFor([&] { return messages.texts().contains(TMutasiStokDocument::MsgQtyMinus); }, 2000) ||
                Dec(lines, "qty") != Decimal(0))
                return void(focus.fail("-1 was not set to 0 but " + Dec(lines, "qty").toString()));
            QTest::qWait(100);
            // 6 is within 0..10 and is kept. Return stores the line before Ctrl+S.
            Type("6");
            Press(Qt::Key_Return);
            Press(Qt::Key_S, Qt::ControlModifier);
            saved = !w->isVisible();
        });
        QApplication::setActiveWindow(&registerWindow);
        QCOMPARE(Focus(), static_cast<QWidget*>(registerWindow.dbgDaftar));
        Press(Qt::Key_F1, Qt::ControlModifier);
        QVERIFY2(focus.failure.isEmpty(), qPrintable(focus.failure + " | " + messages.texts().join(" | ")));
        QVERIFY2(saved, qPrintable(messages.texts().join(" | ")));
        // The messages must appear in exactly this order, each once, ending with the save
        // confirmation.
        QCOMPARE(messages.texts(),
                 QStringList({TMutasiStokDocument::MsgSameWarehouse, TMutasiStokDocument::MsgQtyOver,
                              TMutasiStokDocument::MsgQtyMinus, "Data telah disimpan."}));

        const QVariantMap header = GetRow("SELECT * FROM mutasistok");
        QCOMPARE(header.value("idgudang_asal").toInt(), m_utama);
        QCOMPARE(header.value("idgudang_tujuan").toInt(), m_toko);
        QCOMPARE(KwDB->GetString("SELECT CONCAT(kodebarang,'/',qty) FROM mutasistok_detail"),
                 QString("A1/6.0000"));
        // Posted on save: Gudang Utama goes from 10 to 10 − 6 = 4, and Toko Depan from no Sabun to
        // 6.
        QCOMPARE(m_fx->stock("A1", m_utama), Decimal(4));
        QCOMPARE(m_fx->stock("A1", m_toko), Decimal(6));
        QCOMPARE(registerWindow.qryDaftar->recordCount(), 1);
        QCOMPARE(registerWindow._Posting->text(), QString("&Unposting"));
        QCOMPARE(registerWindow.qryDetail->recordCount(), 1);
        const QString printed =
            PrintedList("DataMutasiStok.fr3", TfrmDataMutasiBarang::LinesReportSQL(ThisMonth()));
        if (!printed.isEmpty())
            QVERIFY2(printed.contains(header.value("nomutasistok").toString()) &&
                         printed.contains("Sabun Mandi") && printed.contains("Toko Depan"),
                     qPrintable(printed));

        // Unposted, exactly the transfer's rows leave the card; then it is deleted.
        QApplication::setActiveWindow(&registerWindow);
        QCOMPARE(Focus(), static_cast<QWidget*>(registerWindow.dbgDaftar));
        // Unposting must remove exactly the card rows the transfer added, so the snapshot equals
        // the one taken before.
        Press(Qt::Key_F5, Qt::ControlModifier);
        QCOMPARE(StockCardRows::Snapshot(), before);
        // Once unposted, the delete button is enabled. Shift+Delete with Yes then removes the
        // header and its lines.
        QVERIFY(registerWindow.btnOptHapus->isEnabled());
        messages.queueConfirm(true);
        Press(Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(m_fx->count("SELECT COUNT(*) FROM mutasistok"), 0);
        QCOMPARE(m_fx->count("SELECT COUNT(*) FROM mutasistok_detail"), 0);
    }

    // The menu entries open both registers; the rights of the user's level gate every door: the
    // register (view), a new document (add), a stored one (change), posting and delete.
    void menuEntriesAndRights()
    {
        ScriptedMessages messages;
        // Registers the windows that the menu actions open. Without this the triggers below would
        // find nothing to show.
        RegisterMenuWindows();
        Company[cpNama] = "Toko Uji"; // no program settings at login
        TfrmMenuUtama main;
        main.SetStartSequenceEnabled(false);
        main.show();
        main.SetLogin(true);
        QApplication::setActiveWindow(&main);
        // Finds an open MDI subwindow whose widget has the given class name.
        auto opened = [&main](const QString& className) {
            for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
                if (sub->widget() && className == sub->widget()->metaObject()->className())
                    return true;
            return false;
        };
        auto closeAll = [&main] {
            for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
                sub->close();
            // Processes pending deferred deletions at once, so windows closed here are gone before
            // later checks look for subwindows.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        main.action("_PenyesuaianStok")->trigger();
        QVERIFY(opened("TfrmDataPenyesuaianStok"));
        main.action("_MutasiStok")->trigger();
        QVERIFY(opened("TfrmDataMutasiBarang"));
        closeAll();

        // A posted adjustment, and a level that may only look at adjustments and transfers.
        TStokTakingDocument doc;
        // Builds a stored adjustment from JSON: today's date, idtipe 2, the lowest employee id,
        // and one A1 line in Gudang Utama counted 9. Save returns the document number used below.
        DocumentFile::Read(
            doc, QJsonDocument::fromJson(QString(R"({"tanggal": "%1", "idtipe": 2,
            "idkaryawan": %2, "stoktaking_detail": [{"kodebarang": "A1", "idgudang": %3, "sekarang": 9}]})")
                                             .arg(daysAgo(0))
                                             .arg(KwDB->GetInt("SELECT MIN(idkaryawan) FROM karyawan"))
                                             .arg(m_utama)
                                             .toUtf8())
                     .object());
        const QString number = doc.Save();
        // Keeps the full adjustment rights so both entries can be restored at the end.
        const THakSet all = TUser.Akses[MenuPenyesuaian];
        TUser.Akses[MenuPenyesuaian] = THakSet{haStatus};
        TUser.Akses[MenuMutasi] = THakSet{haStatus};
        // Without the add or change right, three calls must refuse: a new adjustment, the stored
        // one, and a new transfer. Each refusal shows MsgTidakBerhak once.
        QVERIFY(!ShowPenyesuaianStok(QString(), nullptr, nullptr));
        QVERIFY(!ShowPenyesuaianStok(number, nullptr, nullptr));
        QVERIFY(!ShowMutasiBarang(QString(), nullptr, nullptr));
        QCOMPARE(messages.texts().count(MsgTidakBerhak), 3);
        {
            // Scoped so the register window is destroyed before the menu entry is tried without
            // the view right.
            TfrmDataPenyesuaianStok registerWindow;
            registerWindow.show();
            registerWindow.MenuWindowCreated();
            // The saved document is the register's only row, so it is the current one.
            QCOMPARE(registerWindow.CurrentKey().toString(), number);
            // With view only, posting or delete must be disabled. Triggering posting anyway must
            // leave posting at 1.
            QVERIFY(!registerWindow._Posting->isEnabled() || !registerWindow.btnOptHapus->isEnabled());
            registerWindow._Posting->trigger();
            QCOMPARE(KwDB->GetInt("SELECT posting FROM stoktaking"), 1);
        }
        // Without the view right the menu entry opens nothing.
        TUser.Akses[MenuMutasi] = THakSet{};
        main.action("_MutasiStok")->trigger();
        QVERIFY(!opened("TfrmDataMutasiBarang"));
        // Restores both rights. It then removes the document's card rows, lines and header,
        // leaving no stock or documents behind.
        TUser.Akses[MenuPenyesuaian] = all;
        TUser.Akses[MenuMutasi] = all;
        ExecSQL("DELETE FROM kartu_stok WHERE kodetransaksi=" + QuotedSQL(number));
        ExecSQL("DELETE FROM stoktaking_detail");
        ExecSQL("DELETE FROM stoktaking");
    }
};

// Creates the application object and runs every private slot of TestStockWindows in order.
QTEST_MAIN(TestStockWindows)
#include "tst_stockwindows.moc"

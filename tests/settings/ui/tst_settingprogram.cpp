/*
 * Drives the program settings dialog by keystrokes against a test database, then checks what it
 * stores and what the program keeps in memory. openDialog shows a fresh dialog for each test,
 * rowOf and editPrefix find and edit a counter row of the Nota grid, and storedLogo reads the
 * logo's length from the setting table. All tests share one database installed in initTestCase,
 * and QtTest runs them in declaration order. Their order matters: the RX prefix written by
 * prefixEditUsedByNextNumber is what duplicatePrefixRefused expects to remain. The user gets the
 * haStatus right on Akses[3] first; refusedWithoutRight takes it away and gives it back.
 */
#include "../../db/tst_stockcard_database.h"
#include "KeyboardScript.h"
#include "ScriptedMessages.h"
#include "access/TUser.h"
#include "db/KwTransaction.h"
#include "db/Numbering.h"
#include "db/SettingStore.h"
#include "db/TypeUnit.h"
#include "framework/ui/KwDBGrid.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/TfrmSettingProgram.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Opens the dialog without its modal loop, as exec() would show it.
std::unique_ptr<TfrmSettingProgram> openDialog()
{
    // Each call builds a new dialog; the unique_ptr closes it when the test's scope ends.
    auto d = std::make_unique<TfrmSettingProgram>();
    d->setWindowModality(Qt::ApplicationModal); // as exec() shows it: the opener owns it
    d->show();
    // The dialog becomes the active window so focus, and with it the typed keys, land in it.
    QApplication::setActiveWindow(d.get());
    return d;
}

// Scans qryNota record by record for the row whose tabel field equals the name; it returns -1 when
// no counter has that name, and callers check for that.
int rowOf(TfrmSettingProgram& d, const QString& tabel)
{
    for (int r = 0; r < d.qryNota->recordCount(); ++r)
        if (d.qryNota->valueAt(r, d.qryNota->fieldIndex("tabel")).toString() == tabel)
            return r;
    return -1;
}

// Types a prefix into the "Awalan Nota" cell of a row by keyboard; Enter leaves the grid, which
// writes the row.
void editPrefix(TfrmSettingProgram& d, int row, const QString& prefix)
{
    // Alt+N is the Nota tab's mnemonic, since its title without '&' reads "Nota"; the check
    // confirms that the grid then has focus.
    Keys("{Alt+N}");
    QCOMPARE(Focused(), static_cast<QWidget*>(d.dbgNota));
    // Home then Ctrl+Home puts the cursor on the first record, so the Down presses count from row
    // 0.
    Keys("{Home}{Ctrl+Home}");
    for (int r = 0; r < row; ++r)
        Keys("{Down}");
    Keys("{End}" + prefix + "{Enter}");
}

QString storedLogo()
{
    // ifnull turns a missing logo into the text NULL, so tests always compare a string; otherwise
    // it gives the byte length of the stored logo.
    return testdb::Value("select ifnull(length(nilai), 'NULL') from setting where nama='logo'");
}
} // namespace

// The program settings dialog driven through its widgets.
class TestSettingProgram : public QObject
{
    Q_OBJECT
    QString m_db;

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        m_db = testdb::Install("settingprog");
        // With tempnomor emptied, the dialog shows 14 counters whose noakhir sum to 0, as
        // freshDatabaseShowsFourteenCounters checks.
        testdb::Exec("DELETE FROM tempnomor");
        TUser.clear();
        TUser.IdUser = 1;
        // Grants the right the dialog needs to open; refusedWithoutRight clears this same entry.
        TUser.Akses[3] = THakSet{haStatus};
    }
    void cleanupTestCase()
    {
        // m_db stays empty when initTestCase stopped before the install, so nothing is removed
        // then.
        if (!m_db.isEmpty())
            testdb::Remove(m_db);
        TUser.clear();
    }

    void freshDatabaseShowsFourteenCounters()
    {
        auto d = openDialog();
        QCOMPARE(d->qryNota->recordCount(), 14);
        QCOMPARE(testdb::Value("select sum(noakhir) from tempnomor"), QString("0"));
        // The dialog opens on the company tab, which is why the later tests can type the name
        // straight away.
        QCOMPARE(d->pgcSetting->currentWidget(), d->tsPerusahaan);
        QCOMPARE(d->pgcSetting->tabText(1).remove('&'), QString("Nota"));
    }

    void prefixEditUsedByNextNumber()
    {
        ScriptedMessages messages;
        auto d = openDialog();
        const int row = rowOf(*d, "ReturKeluar");
        QVERIFY(row >= 0);
        editPrefix(*d, row, "RX");
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join("; ")));
        // The counter was reset, so the first number drawn after the RX prefix is RX followed by
        // 0000001.
        d->reject(); // prefix edits stay even when the dialog is cancelled
        KwTransaction t;
        QCOMPARE(Numbering::Draw("ReturKeluar"), QString("RX0000001"));
        t.Commit();
    }

    void duplicatePrefixRefused()
    {
        ScriptedMessages messages;
        auto d = openDialog();
        const int row = rowOf(*d, "ReturKeluar");
        // Takes a prefix that another counter already has, so writing it into ReturKeluar has to
        // be refused.
        const QString taken = testdb::Value(
            "select prefix from tempnomor where tabel<>'ReturKeluar' and prefix is not null limit 1");
        editPrefix(*d, row, taken);
        QVERIFY2(messages.last().startsWith("Terjadi duplikasi data"), qPrintable(messages.last()));
        // The refused edit leaves the RX from prefixEditUsedByNextNumber in the store.
        QCOMPARE(testdb::Value("select prefix from tempnomor where tabel='ReturKeluar'"), QString("RX"));
        // Drops the refused value that is still pending in the grid's dataset.
        d->qryNota->cancel();
    }

    void requiredCompanyFields_data()
    {
        QTest::addColumn<QString>("nama");
        QTest::addColumn<QString>("alamat");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << "  "
                                 << "Jl. Mawar"
                                 << "Nama perusahaan harus diisi";
        // The address is blank across two lines (Ctrl+Enter breaks the line), and it still counts
        // as empty.
        QTest::newRow("no address") << "Toko"
                                    << " {Ctrl+Enter} "
                                    << "Alamat Kantor harus diisi";
    }
    void requiredCompanyFields()
    {
        QFETCH(QString, nama);
        QFETCH(QString, alamat);
        QFETCH(QString, message);
        ScriptedMessages messages;
        auto d = openDialog();
        QCOMPARE(Focused(), static_cast<QWidget*>(d->edtNama));
        // Ctrl+A selects the field so typing replaces it, Enter moves from the name to the
        // address, and Alt+O presses OK.
        Keys("{Ctrl+A}" + nama + "{Enter}{Ctrl+A}" + alamat + "{Alt+O}");
        QCOMPARE(messages.last(), message);
        // A refused save keeps the dialog open.
        QVERIFY(d->isVisible());
    }

    void logoSavedAndCleared()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("logo.jpg");
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(file, "JPG"));

        ScriptedMessages messages;
        // The file chooser opened by Alt+L answers with this file, as the non-null Logo() below
        // shows.
        messages.queueFile(file);
        auto d = openDialog();
        Keys("{Ctrl+A}Toko Maju{Enter}{Ctrl+A}Jl. Mawar 1{Ctrl+Enter}Bandung{Enter}{Ctrl+A}022-1234{Alt+L}");
        QVERIFY(!d->Logo().isNull());
        Keys("{Alt+O}");
        // The dialog closing means the save was accepted; on failure, the messages shown are
        // printed.
        QVERIFY2(!d->isVisible(), qPrintable(messages.texts().join("; ")));
        QVERIFY(storedLogo() != "NULL");

        // Clearing the name and logo in memory makes the reopened dialog read them from the store.
        Company[cpNama].clear();
        LogoStream.clear();
        auto again = openDialog();
        QCOMPARE(again->edtNama->text(), QString("Toko Maju"));
        // The store keeps one line per field: the address lines are joined, none is lost.
        QCOMPARE(again->memAlamat->toPlainText(), QString("Jl. Mawar 1, Bandung"));
        QCOMPARE(again->Logo().size(), QSize(40, 20));
        // Alt+H clears the logo from the dialog; Alt+O then stores NULL and empties LogoStream
        // too.
        Keys("{Alt+H}");
        QVERIFY(again->Logo().isNull());
        Keys("{Alt+O}");
        QCOMPARE(storedLogo(), QString("NULL"));
        QVERIFY(LogoStream.isEmpty());

        auto third = openDialog();
        QVERIFY(third->Logo().isNull());
    }

    // The program's company values and logo change only once the store has them; a store that
    // can not be read when the dialog opens leaves the logo of the prints in place.
    void memoryFollowsTheStoreOnly()
    {
        ScriptedMessages messages;
        Company[cpNama] = "Toko Lama";
        LogoStream = "JPEG";
        // Renaming the table makes the setting store unreadable both when the dialog opens and
        // when it saves.
        testdb::Exec("RENAME TABLE setting TO setting_tersimpan");
        auto d = openDialog();
        QCOMPARE(LogoStream, QByteArray("JPEG"));
        QCOMPARE(Company[cpNama], QString("Toko Lama"));
        // Drops the messages shown while opening, so the check below sees only those of the save.
        messages.clear();
        Keys("{Ctrl+A}Toko Baru{Enter}Jl. Baru{Alt+O}");
        QVERIFY(!messages.texts().isEmpty());
        QVERIFY(d->isVisible());
        QCOMPARE(Company[cpNama], QString("Toko Lama"));
        QCOMPARE(LogoStream, QByteArray("JPEG"));
        // With the table back, the same open dialog saves on the next Alt+O.
        testdb::Exec("RENAME TABLE setting_tersimpan TO setting");
        Keys("{Alt+O}");
        QVERIFY(!d->isVisible());
        QCOMPARE(Company[cpNama], QString("Toko Baru"));
    }

    void refusedWithoutRight()
    {
        ScriptedMessages messages;
        TUser.Akses[3] = THakSet();
        // Without the right the dialog is never shown, and ShowSettingProgram returns Rejected.
        QCOMPARE(ShowSettingProgram(), int(QDialog::Rejected));
        QCOMPARE(messages.last(), QString("Anda tidak diperkenankan mengakses menu ini"));
        TUser.Akses[3] = THakSet{haStatus};
    }
};

QTEST_MAIN(TestSettingProgram)
#include "tst_settingprogram.moc"

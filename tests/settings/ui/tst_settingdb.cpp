/*
 * Drives the database settings dialog through its keys and buttons, against the test server.
 * init() resets the module to the values the dialog treats as the built-in server, and dialogFor()
 * then unticks the built-in box and types the test server's settings into the fields.
 * ScriptedMessages answers the confirmations and file choosers queued on it and records every
 * message the dialog shows. Databases made by newName() are dropped in cleanupTestCase, and the
 * tests that write the settings file remove it afterwards.
 */
#include "KeyboardScript.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "TestServer.h"
#include "access/TUser.h"
#include "db/DatabaseCreator.h"
#include "db/KwDBModule.h"
#include "db/SchemaUpgrade.h"
#include "db/TypeUnit.h"
#include "settings/DatabaseSetup.h"
#include "settings/ui/TfrmSettingDB.h"
#include "util/KwFunctions.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// The database settings dialog driven through its widgets, against the test server.
class TestSettingDB : public QObject
{
    Q_OBJECT
    TKwDB* m_db = nullptr;
    QTemporaryDir m_appDir;
    QStringList m_dropAtEnd;

    // Appends the current epoch milliseconds modulo 100000000; for example, prefix "dlgbaru" at
    // 123456789012 ms gives "dlgbaru_56789012". The name is recorded so the database is dropped at
    // the end.
    QString newName(const QString& prefix)
    {
        const QString name = prefix + "_" + QString::number(QDateTime::currentMSecsSinceEpoch() % 100000000);
        m_dropAtEnd << name;
        return name;
    }

    // Shown and active, as the program opens it.
    static void show(TfrmSettingDB& d)
    {
        d.show();
        // The window must be active so that the keys sent by Keys() reach the dialog.
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
    }
    // Tab, round the dialog, until the field has the focus.
    static void tabTo(QWidget* field)
    {
        // Gives up after 30 Tabs, and the QCOMPARE then fails with the widget that has the focus.
        for (int i = 0; i < 30 && Focused() != field; ++i)
            Keys("{Tab}");
        QCOMPARE(Focused(), field);
    }
    // Tab to the field, and type the text over what it holds.
    static void typeInto(QLineEdit* field, const QString& text)
    {
        tabTo(field);
        // Ctrl+A and Delete clear whatever the field held before the text is typed.
        Keys("{Ctrl+A}{Delete}" + text);
        QCOMPARE(field->text(), text);
    }
    // Tab to the box, and Space when it is not as wanted.
    static void tick(QCheckBox* box, bool on)
    {
        tabTo(box);
        // Space is pressed only when the box differs from the wanted state, so calling tick twice
        // does not flip it back.
        if (box->isChecked() != on)
            Keys("{Space}");
        QCOMPARE(box->isChecked(), on);
    }

    // A dialog filled from the module, its fields then pointed at the test server by keys.
    std::unique_ptr<TfrmSettingDB> dialogFor(const QString& database,
                                             const QString& password = TestServer::password())
    {
        auto dialog = std::make_unique<TfrmSettingDB>();
        dialog->LoadFromModule();
        show(*dialog);
        // QCOMPARE returns from the enclosing function, which cannot compile in a function that
        // returns a value, so the check runs inside a void lambda.
        [&] { QCOMPARE(Focused(), static_cast<QWidget*>(dialog->edtServer)); }(); // its first field
        // Unticking the built-in server enables the port, user and password fields so they can be
        // typed into.
        tick(dialog->chkServerBawaan, false);
        typeInto(dialog->edtServer, TestServer::host());
        typeInto(dialog->edtPort, QString::number(TestServer::port()));
        typeInto(dialog->edtUsername, TestServer::user());
        typeInto(dialog->edtPassword, password);
        typeInto(dialog->edtDatabase, database);
        return dialog;
    }

    static void click(QPushButton* button)
    {
        // A disabled button would ignore the click, so the check fails first, naming the button.
        QVERIFY2(button->isEnabled(), qPrintable(button->text()));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    struct Buttons
    {
        // The flags are in the order checkButtons compares them: OK, Buat Database, Backup,
        // Restore and Test Koneksi.
        bool simpan, buat, backup, restore, test;
    };
    static void checkButtons(const TfrmSettingDB& d, Buttons b)
    {
        QCOMPARE(d.btnOK->isEnabled(), b.simpan);
        QCOMPARE(d.btnBuatDatabase->isEnabled(), b.buat);
        QCOMPARE(d.btnBackup->isEnabled(), b.backup);
        QCOMPARE(d.btnRestore->isEnabled(), b.restore);
        QCOMPARE(d.btnTestKoneksi->isEnabled(), b.test);
    }

    static QMap<QString, qlonglong> checksums(const QString& database)
    {
        return TestDatabase::Checksums(database);
    }

    // A database with a few rows to back up.
    QString smallDatabase()
    {
        const QString name = newName("dlgdata");
        TestServer::adminExec("create database `" + name + "`");
        TestServer::adminExec("create table `" + name + "`.barang (id int primary key, nama varchar(40))");
        TestServer::adminExec("insert into `" + name + "`.barang values (1, 'Buku'), (2, 'Pensil')");
        return name;
    }

    // A database of the program's schema, as the program leaves it after its first start, with a
    // few items.
    QString programDatabase()
    {
        const QString name = newName("dlgtoko");
        TestServer::adminExec("create database `" + name + "`");
        // The module is left connected to the new database, which DatabaseCreator and
        // SchemaUpgrade then work on.
        m_db->Reconnect(TestServer::host(), TestServer::user(), TestServer::port(), name,
                        TestServer::password());
        DatabaseCreator::Create(name);
        SchemaUpgrade::Run();
        ExecSQL("INSERT INTO barang (kodebarang, nama) VALUES ('A1', 'Buku'), ('A2', 'Pensil')");
        return name;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_appDir.isValid());
        // The settings file and the default backup folder are placed under the temporary folder,
        // which is why edtDirectory is expected to show that path.
        SetAppDirs(m_appDir.path());
        qputenv("TEMP", m_appDir.path().toLocal8Bit());
        // Parented to the test object, so it lives until the end of the run.
        m_db = new TKwDB(this);
    }
    void cleanupTestCase()
    {
        for (const QString& name : m_dropAtEnd)
            TestServer::dropDatabase(name);
    }
    void init()
    {
        // Every test starts logged out and with the settings that the "defaults" row treats as the
        // built-in server.
        TUser.clear();
        m_db->SetHost("localhost");
        m_db->SetPort(9393);
        m_db->SetUser("root");
        m_db->SetPassword("pavo418");
        m_db->SetDatabase("kw_tokorav2");
    }

    void builtinServerSettings_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("defaults") << "root" << 9393 << "pavo418" << true;
        // Empty values and port 0 also count as the built-in server, so the box is ticked.
        QTest::newRow("empty user, port 0, empty password") << "" << 0 << "" << true;
        QTest::newRow("other user") << "kasir" << 9393 << "pavo418" << false;
        QTest::newRow("other port") << "root" << 3306 << "pavo418" << false;
        QTest::newRow("other password") << "root" << 9393 << "rahasia" << false;
    }
    void builtinServerSettings()
    {
        QFETCH(QString, user);
        QFETCH(int, port);
        QFETCH(QString, password);
        QFETCH(bool, ticked);
        m_db->SetUser(user);
        m_db->SetPort(port);
        m_db->SetPassword(password);
        TfrmSettingDB d;
        d.LoadFromModule();
        QCOMPARE(d.windowTitle(), QString("Setting Database"));
        QCOMPARE(d.chkServerBawaan->isChecked(), ticked);
        QCOMPARE(d.edtServer->text(), QString("localhost"));
        QCOMPARE(d.edtDatabase->text(), QString("kw_tokorav2"));
        // A ticked box disables the three fields, and an unticked one enables them.
        for (QLineEdit* edit : {d.edtPort, d.edtUsername, d.edtPassword})
            QCOMPARE(edit->isEnabled(), !ticked);
        if (ticked) {
            QCOMPARE(d.edtPort->text(), QString("9393"));
            QCOMPARE(d.edtUsername->text(), QString("root"));
            QCOMPARE(d.edtPassword->text(), QString("pavo418"));
        } else {
            QCOMPARE(d.edtUsername->text(), user);
            QCOMPARE(d.edtPassword->text(), password);
        }
        QCOMPARE(d.edtPassword->echoMode(), QLineEdit::Password);
        QCOMPARE(d.btnOK->text(), QString("Simpan"));
        checkButtons(d, {false, false, false, false, true});
        // The read-only note is expected to hold exactly eight lines.
        QCOMPARE(d.memKeterangan->toPlainText().split('\n').size(), 8);
        QVERIFY(d.memKeterangan->isReadOnly());
        QCOMPARE(d.edtDirectory->text(), QDir(m_appDir.path()).absolutePath());
    }

    void untickingKeepsValues()
    {
        TfrmSettingDB d;
        d.LoadFromModule();
        show(d);
        tick(d.chkServerBawaan, false);
        QCOMPARE(d.edtPort->text(), QString("9393"));
        QCOMPARE(d.edtUsername->text(), QString("root"));
        QCOMPARE(d.edtPassword->text(), QString("pavo418"));
        for (QLineEdit* edit : {d.edtPort, d.edtUsername, d.edtPassword})
            QVERIFY(edit->isEnabled());
        // Ticking again puts the built-in values back.
        typeInto(d.edtUsername, "kasir");
        tick(d.chkServerBawaan, true);
        QCOMPARE(d.edtUsername->text(), QString("root"));
        QVERIFY(!d.edtUsername->isEnabled());
    }

    void portTakesOnlyDigits()
    {
        TfrmSettingDB d;
        d.LoadFromModule();
        show(d);
        tick(d.chkServerBawaan, false);
        tabTo(d.edtPort);
        // Letters, the dash and the space are dropped, so "3a3x0-6 " leaves "3306".
        Keys("{Ctrl+A}{Delete}3a3x0-6 ");
        QCOMPARE(d.edtPort->text(), QString("3306"));
        QTest::keyClick(d.edtPort, Qt::Key_Backspace);
        QCOMPARE(d.edtPort->text(), QString("330"));
    }

    void missingDatabaseThenCreate()
    {
        TOKORA_REQUIRE_SERVER();
        ScriptedMessages messages;
        const QString name = newName("dlgbaru");
        auto d = dialogFor(name);
        click(d->btnTestKoneksi);
        QCOMPARE(d->StatusLines(), (QStringList{"Mencoba terkoneksi dengan database....",
                                                "Server terhubung tetapi database tidak ditemukan"}));
        // With the server reached but the database missing, Buat Database and Restore are enabled
        // while OK and Backup stay disabled.
        checkButtons(*d, {false, true, false, true, true});

        click(d->btnBuatDatabase);
        // The first two status lines come from the test connection, so only the lines added by the
        // creation are compared.
        QCOMPARE(d->StatusLines().mid(2),
                 (QStringList{"Mencoba terkoneksi dengan database.... Database terhubung.",
                              "Mencoba membuat database... Database berhasil dibuat"}));
        // the test server listens on 127.0.0.1 only, and says so
        QCOMPARE(
            messages.texts(),
            QStringList{"Database berhasil dibuat.\r\nServer database ini hanya melayani komputer ini\r\n"
                        "(bind-address 127.0.0.1); komputer lain baru bisa\r\nterkoneksi setelah setting "
                        "server tersebut diubah."});
        checkButtons(*d, {true, false, false, true, true});
        QVERIFY(DatabaseCreator::HasTables(name));
        QCOMPARE(KwDB->GetString("select database()"), name);
        // A new database holds 30 access rows for level 1.
        QCOMPARE(KwDB->GetInt("select count(*) from user_hakakses where idlevel=1"), 30);
    }

    // By keyboard: the dialog opens in its first field, and the focus stays where the user was
    // after Test Koneksi and Buat Database (pressed with its accelerator).
    void keyboardFocusStaysPut()
    {
        TOKORA_REQUIRE_SERVER();
        ScriptedMessages messages;
        const QString name = newName("dlgfokus");
        auto d = dialogFor(name);
        tabTo(d->btnTestKoneksi);
        Keys("{Enter}");
        QCOMPARE(d->StatusLines().last(), QString("Server terhubung tetapi database tidak ditemukan"));
        QCOMPARE(Focused(), static_cast<QWidget*>(d->btnTestKoneksi));
        QVERIFY(d->btnBuatDatabase->text().contains('&'));
        // Alt+B is the accelerator of Buat Database; the focus must remain on Test Koneksi
        // afterwards.
        Keys("{Alt+B}");
        QVERIFY(DatabaseCreator::HasTables(name));
        QCOMPARE(Focused(), static_cast<QWidget*>(d->btnTestKoneksi));
        QVERIFY(d->btnOK->isEnabled());
        QCOMPARE(d->btnOK->text().remove('&'), QString("Simpan"));
    }

    void connectedDatabase_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<bool>("restore");
        // Restore is enabled only for user 1, whether nobody is logged in or another user is.
        QTest::newRow("user 1 may restore") << 1 << true;
        QTest::newRow("nobody logged in") << 0 << false;
        QTest::newRow("another user") << 2 << false;
    }
    void connectedDatabase()
    {
        TOKORA_REQUIRE_SERVER();
        QFETCH(int, user);
        QFETCH(bool, restore);
        TUser.IdUser = user;
        // The "mysql" database exists on the server, so the connection reaches a database.
        auto d = dialogFor("mysql");
        click(d->btnTestKoneksi);
        QCOMPARE(d->StatusLines(), QStringList{"Mencoba terkoneksi dengan database.... Database terhubung."});
        checkButtons(*d, {true, false, true, restore, true});
    }

    void connectionErrors_data()
    {
        QTest::addColumn<bool>("wrongPassword");
        QTest::addColumn<QString>("pattern");
        // The error line holds the server's message and code 1045, separated by \r\n;
        // DotMatchesEverythingOption lets .+ cross line breaks.
        QTest::newRow("wrong password") << true << "^Terjadi kesalahan \r\nPesan : .+\r\nKode : 1045$";
        QTest::newRow("nothing on the port") << false << "^Tidak dapat terkoneksi ke server$";
    }
    void connectionErrors()
    {
        TOKORA_REQUIRE_SERVER();
        QFETCH(bool, wrongPassword);
        QFETCH(QString, pattern);
        ScriptedMessages messages;
        auto d = dialogFor("mysql");
        click(d->btnTestKoneksi);
        checkButtons(*d, {true, false, true, false, true}); // connected first, then it fails
        if (!wrongPassword)
            typeInto(d->edtPort, "1"); // nothing listens there
        else
            typeInto(d->edtPassword, "salah");
        click(d->btnTestKoneksi);
        const QString line = d->StatusLines().last();
        QVERIFY2(QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption)
                     .match(line)
                     .hasMatch(),
                 qPrintable(line));
        // After the failed test only Test Koneksi stays enabled.
        checkButtons(*d, {false, false, false, false, true});
    }

    void backupThenRestoreFromTheDialog()
    {
        TOKORA_REQUIRE_SERVER();
        ScriptedMessages messages;
        TUser.IdUser = 1;
        const QString name = programDatabase();
        QTemporaryDir folder;
        auto d = dialogFor(name);
        typeInto(d->edtDirectory, folder.path());
        click(d->btnTestKoneksi);
        click(d->btnBackup);
        QCOMPARE(d->StatusLines().last(), QString("Mencoba proses backup database.... Selesai"));
        const QStringList files = QDir(folder.path()).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        // The backup file is named host_port_database_yyyyMMdd_four digits.sql.kwb.
        QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(TestServer::host()) + "_" +
                                    QString::number(TestServer::port()) + "_" + name + "_" +
                                    QDate::currentDate().toString("yyyyMMdd") + "_\\d{4}\\.sql\\.kwb$")
                     .match(files.first())
                     .hasMatch(),
                 qPrintable(files.first()));
        const QMap<QString, qlonglong> before = checksums(name);
        // The deletion after the checksums were taken means only a successful restore makes the
        // checksums equal again.
        ExecSQL("delete from barang where kodebarang = 'A2'");

        // No to the question, then a cancelled chooser, then another extension: nothing happens.
        messages.queueConfirm(false);
        click(d->btnRestore);
        messages.queueConfirm(true);
        messages.queueFile(QString());
        click(d->btnRestore);
        messages.queueConfirm(true);
        messages.queueFile(folder.path() + "/catatan.txt");
        click(d->btnRestore);
        // The three attempts, refused, cancelled and a non-backup file, add no status line to the
        // two from the connection and the backup.
        QCOMPARE(d->StatusLines().size(), 2);
        QCOMPARE(KwDB->GetInt("select count(*) from barang"), 1);

        // The restore shows how far it is while the client imports.
        QList<int> shown;
        // Records every value the progress bar takes during the restore.
        connect(d->pbProses, &QProgressBar::valueChanged, this, [&shown](int value) { shown << value; });
        messages.queueConfirm(true);
        messages.queueFile(folder.filePath(files.first()));
        click(d->btnRestore);
        QCOMPARE(d->StatusLines().last(), QString("Mencoba proses restore database.... Selesai"));
        QCOMPARE(checksums(name), before);
        QVERIFY(!shown.isEmpty());
        // The first message shown is the confirmation question before the first attempt.
        QVERIFY(messages.shown.first().second.startsWith(
            "Proses ini akan mengganti isi database dengan isi file backup.\r\n"));
        QVERIFY(d->btnRestore->isEnabled());
        QVERIFY(d->pbProses->isHidden());
    }

    // A dump of several databases chosen in the dialog: refused with the way to make a plain one,
    // the database untouched, the button usable again.
    void hostileRestoreFromTheDialog()
    {
        TOKORA_REQUIRE_SERVER();
        ScriptedMessages messages;
        TUser.IdUser = 1;
        const QString name = programDatabase();
        QTemporaryDir folder;
        // Mimics a dump made with --databases, with CREATE DATABASE and USE of another database.
        QFile file(folder.filePath("semua.sql"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("CREATE DATABASE /*!32312 IF NOT EXISTS*/ `lain`;\nUSE `lain`;\nDROP TABLE IF EXISTS "
                   "`barang`;\n");
        file.close();
        auto d = dialogFor(name);
        click(d->btnTestKoneksi);
        const QMap<QString, qlonglong> before = checksums(name);
        messages.queueConfirm(true);
        messages.queueFile(file.fileName());
        click(d->btnRestore);
        QCOMPARE(d->StatusLines().last(), QString("Mencoba proses restore database.... Gagal"));
        QCOMPARE(messages.shown.last().first, MessageService::Warning);
        QVERIFY2(messages.last().contains("mysqldump --databases") &&
                     messages.last().contains("Database tidak diubah."),
                 qPrintable(messages.last()));
        QCOMPARE(checksums(name), before);
        QVERIFY(d->btnRestore->isEnabled());
    }

    void failedBackupIsReported()
    {
        TOKORA_REQUIRE_SERVER();
        ScriptedMessages messages;
        auto d = dialogFor(smallDatabase());
        // The folder does not exist, so the backup must fail with one warning and leave the button
        // usable.
        typeInto(d->edtDirectory, m_appDir.path() + "/tidak/ada");
        click(d->btnTestKoneksi);
        click(d->btnBackup);
        QCOMPARE(d->StatusLines().last(), QString("Mencoba proses backup database.... Gagal"));
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown.first().first, MessageService::Warning);
        QVERIFY(d->btnBackup->isEnabled());
    }

    void directoryChooser()
    {
        ScriptedMessages messages;
        TfrmSettingDB d;
        // A queued path answers the chooser; an empty one stands for a cancelled chooser, which
        // keeps the previous folder.
        messages.queueFile("/srv/cadangan");
        QTest::mouseClick(d.btnDirectory, Qt::LeftButton);
        QCOMPARE(d.edtDirectory->text(), QString("/srv/cadangan"));
        messages.queueFile(QString());
        QTest::mouseClick(d.btnDirectory, Qt::LeftButton);
        QCOMPARE(d.edtDirectory->text(), QString("/srv/cadangan"));
    }

    // Writing the backup folder keeps the connection settings, a password with letters
    // outside ASCII and a folder with them included.
    void backupFolderKeepsTheConnectionSettings()
    {
        QFile::remove(KwDB->SettingsFile());
        const QString password = QString::fromUtf8("pässwörd ü");
        m_db->SetPassword(password);
        // The password is saved first, so the check below shows that saving the backup folder does
        // not overwrite it.
        m_db->SaveSettings();
        DatabaseSetup::SaveBackupFolder(QString::fromUtf8("/srv/cadangan é"));
        m_db->SetPassword(QString());
        QVERIFY(m_db->LoadSettings());
        QCOMPARE(m_db->Password(), password);
        QCOMPARE(DatabaseSetup::BackupFolder(), QString::fromUtf8("/srv/cadangan é"));
        QFile::remove(KwDB->SettingsFile());
    }

    void simpanStoresTheSettings()
    {
        TOKORA_REQUIRE_SERVER();
        ScriptedMessages messages;
        const QString name = newName("dlgsimpan");
        QFile::remove(KwDB->SettingsFile());
        auto d = dialogFor(name);
        click(d->btnTestKoneksi);
        click(d->btnBuatDatabase);
        // Drops the messages from creating the database, so only the one from OK is compared.
        messages.clear();
        typeInto(d->edtDirectory, "/srv/cadangan");
        click(d->btnOK);
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(messages.texts(), QStringList{"Setting disimpan"});
        QCOMPARE(
            d->StatusLines().mid(d->StatusLines().size() - 2),
            (QStringList{"Mencoba terkoneksi dengan database.... Database terhubung.", "Setting disimpan"}));
        // The settings file is read back directly, so the check does not depend on the module's
        // own loading.
        QSettings ini(KwDB->SettingsFile(), QSettings::IniFormat);
        QCOMPARE(ini.value("database/databasename").toString(), name);
        QCOMPARE(ini.value("database/port").toInt(), TestServer::port());
        QCOMPARE(ini.value("backup/directory").toString(), QString("/srv/cadangan"));

        // A new dialog reads the folder back.
        TfrmSettingDB again;
        // A new dialog shows the saved folder without LoadFromModule being called.
        QCOMPARE(again.edtDirectory->text(), QString("/srv/cadangan"));
        QFile::remove(KwDB->SettingsFile());
    }
};

QTEST_MAIN(TestSettingDB)
#include "tst_settingdb.moc"

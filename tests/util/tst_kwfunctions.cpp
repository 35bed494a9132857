/*
 * Checks the shared helpers: message boxes through a scripted message service, SQL literals and
 * numbers, date arithmetic and formatting patterns, environment lookups, running programs and
 * Obscure. SQL literals are checked both as text and by reading them back from a MySQL server,
 * over one named connection that server() opens on first use and reuses. Tests that need the
 * server skip through TOKORA_REQUIRE_SERVER, and md5Hex uses it only when available. Tests that
 * switch to Indonesian names rely on cleanup to restore the locale's names.
 */
#include "ScriptedMessages.h"
#include "TestServer.h"
#include "util/KwDateFormat.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"

#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>

class TestKwFunctions : public QObject
{
    Q_OBJECT

    QSqlDatabase server()
    {
        const QString name = "tst_kwfunctions";
        // The named connection is reused, so it is opened only once per run.
        if (QSqlDatabase::contains(name))
            return QSqlDatabase::database(name);
        QSqlDatabase db = QSqlDatabase::addDatabase("QMYSQL", name);
        db.setHostName(TestServer::host());
        db.setPort(TestServer::port());
        db.setUserName(TestServer::user());
        db.setPassword(TestServer::password());
        if (!db.open())
            qFatal("%s", qPrintable(db.lastError().text()));
        // utf8mb4 lets four-byte characters such as emoji reach the server and come back intact.
        QSqlQuery(db).exec("SET NAMES utf8mb4");
        return db;
    }

    QString serverValue(const QString& sql)
    {
        QSqlQuery q(server());
        // The result is the first column of the first row; a failed query or an empty result ends
        // the run.
        if (!q.exec(sql) || !q.next())
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return q.value(0).toString();
    }

private slots:
    // Tests may switch to Indonesian names, so the locale's names come back before the next test.
    void cleanup() { KwDateFormat::useLocaleNames(); }

    void messageBoxes()
    {
        ScriptedMessages messages;
        // One queued "yes"; with nothing left in the queue, the second confirm answers no.
        messages.queueConfirm(true);
        QVERIFY(ShowConfirm("Hapus data?"));
        QVERIFY(!ShowConfirm("Lagi?"));
        ShowInfo("Data telah disimpan.");
        ShowWarning("Awas");
        ShowError("Salah");
        QCOMPARE(messages.shown.size(), 5);
        // Five boxes in all: two confirms, then info, warning and error at indexes 2, 3 and 4.
        QCOMPARE(messages.shown[2].first, MessageService::Info);
        QCOMPARE(messages.shown[3].first, MessageService::Warning);
        QCOMPARE(messages.shown[4].first, MessageService::Error);

        // With the abort flag the box is shown first, then the action ends silently.
        QVERIFY_EXCEPTION_THROWN(ShowWarning("Kode harus diisi", true), EAbort);
        QCOMPARE(messages.last(), QString("Kode harus diisi"));
        QVERIFY_EXCEPTION_THROWN(ShowError("Gagal", true), EAbort);
        QCOMPARE(messages.last(), QString("Gagal"));
        try {
            // RaiseError throws EKwError carrying the text unchanged.
            RaiseError("Pesan kesalahan");
            QFAIL("no exception");
        } catch (const EKwError& e) {
            QCOMPARE(e.message(), QString("Pesan kesalahan"));
        }
    }

    void quotedSQL_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("literal");
        // The rules these rows fix: a single quote is doubled, a backslash is doubled, NUL becomes
        // \0, and double quotes, control characters and non-ASCII text pass unchanged.
        QTest::newRow("plain") << "Toko Maju"
                               << "'Toko Maju'";
        QTest::newRow("empty") << ""
                               << "''";
        QTest::newRow("quote") << "Jum'at"
                               << "'Jum''at'";
        QTest::newRow("trailing backslash") << "C:\\data\\"
                                            << "'C:\\\\data\\\\'";
        // The backslash is doubled, so it cannot escape the doubled quote that follows it.
        QTest::newRow("backslash quote") << "a\\' OR 1=1 -- "
                                         << "'a\\\\'' OR 1=1 -- '";
        QTest::newRow("injection") << "x'); DROP TABLE barang; --"
                                   << "'x''); DROP TABLE barang; --'";
        QTest::newRow("nul") << QString::fromUtf16(u"a\0b", 3) << "'a\\0b'";
        QTest::newRow("control and unicode") << "baris\r\n\tKopi ☕ 😀 \x1a"
                                             << "'baris\r\n\tKopi ☕ 😀 \x1a'";
        QTest::newRow("double quote") << "15\" monitor"
                                      << "'15\" monitor'";
    }

    void quotedSQL()
    {
        QFETCH(QString, value);
        QFETCH(QString, literal);
        QCOMPARE(QuotedSQL(value), literal);
    }

    // The server reads every literal back as exactly the value that was quoted.
    void quotedSQLOnServer_data() { quotedSQL_data(); }
    void quotedSQLOnServer()
    {
        TOKORA_REQUIRE_SERVER();
        QFETCH(QString, value);
        QCOMPARE(serverValue("SELECT " + QuotedSQL(value)), value);
        // The server must also treat the literal as a string equal to its character cast,
        // answering "1".
        QCOMPARE(serverValue("SELECT " + QuotedSQL(value) + " = CAST(" + QuotedSQL(value) + " AS CHAR)"),
                 QString("1"));
    }

    void everyLatin1CharacterSurvivesTheServer()
    {
        TOKORA_REQUIRE_SERVER();
        QString all;
        // All 256 code points from U+0000 to U+00FF, NUL and control codes included.
        for (int u = 0; u < 0x100; ++u)
            all += QChar(u);
        QCOMPARE(serverValue("SELECT " + QuotedSQL(all)), all);
    }

    void floatToSQL_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("1234.5") << 1234.5 << "1234.5";
        QTest::newRow("whole") << 1500000.0 << "1500000";
        QTest::newRow("negative") << -0.25 << "-0.25";
        QTest::newRow("zero") << 0.0 << "0";
        // Up to 15 significant digits are kept: a third shows 15 threes, and 0.1 + 0.2 rounds to
        // 0.3.
        QTest::newRow("one third") << 1.0 / 3 << "0.333333333333333";
        QTest::newRow("0.1+0.2") << 0.1 + 0.2 << "0.3";
        QTest::newRow("15 digits") << 123456789012.345 << "123456789012.345";
        // Very large and very small values switch to exponent form.
        QTest::newRow("large") << 1e20 << "1e+20";
        QTest::newRow("small") << 0.00001 << "1e-05";
    }

    void floatToSQL()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        // A workstation whose decimal separator is a comma and thousands separator a dot.
        const QLocale before;
        // Both Qt's default locale and the C library's locale use a decimal comma; the second
        // setlocale is tried only when the first name is unavailable.
        QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
        const std::string oldC = std::setlocale(LC_ALL, nullptr);
        std::setlocale(LC_ALL, "id_ID.UTF-8") || std::setlocale(LC_ALL, "de_DE.UTF-8");
        const QString result = FloatToSQL(value);
        // Both locales are restored before any comparison, so a failure cannot leave them changed
        // for later tests.
        std::setlocale(LC_ALL, oldC.c_str());
        QLocale::setDefault(before);
        // Confirms that the locale used really writes a decimal comma, so the case actually tested
        // something.
        QCOMPARE(QLocale(QLocale::Indonesian).decimalPoint(), QChar(','));
        QCOMPARE(result, text);
    }

    void floatToSQLRefusesWhatSQLCannotHold()
    {
        // NaN and infinity have no SQL literal and raise instead.
        QVERIFY_EXCEPTION_THROWN(FloatToSQL(qQNaN()), EKwError);
        QVERIFY_EXCEPTION_THROWN(FloatToSQL(qInf()), EKwError);
    }

    void quotedDates()
    {
        const QDateTime moment(QDate(2016, 1, 27), QTime(15, 30, 5));
        // Here "mm" is the month and "nn" the minutes; QuotedDate keeps only the date, so the time
        // shows as 00:00.
        QCOMPARE(QuotedDate("yyyy-mm-dd", moment), QString("'2016-01-27'"));
        QCOMPARE(QuotedDate("yyyy-mm-dd hh:nn", moment), QString("'2016-01-27 00:00'"));
        QCOMPARE(QuotedDateTime(moment), QString("'2016-01-27 15:30:05'"));
        QCOMPARE(FormatDateOnly("dd/mm/yyyy hh:nn", moment), QString("27/01/2016 00:00"));
        QCOMPARE(BoolToInt(true), 1);
        QCOMPARE(BoolToInt(false), 0);
    }

    void monthEnds_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        // Any day of February 2016 gives the 29th, since 2016 is a leap year; February 2015 gives
        // the 28th.
        for (int d : {1, 15, 28, 29})
            QTest::addRow("2016-02-%02d", d) << QDate(2016, 2, d) << QDate(2016, 2, 1) << QDate(2016, 2, 29);
        QTest::newRow("31 January") << QDate(2016, 1, 31) << QDate(2016, 1, 1) << QDate(2016, 1, 31);
        QTest::newRow("February 2015") << QDate(2015, 2, 10) << QDate(2015, 2, 1) << QDate(2015, 2, 28);
        QTest::newRow("December") << QDate(2015, 12, 31) << QDate(2015, 12, 1) << QDate(2015, 12, 31);
        QTest::newRow("30-day month") << QDate(2016, 4, 30) << QDate(2016, 4, 1) << QDate(2016, 4, 30);
    }

    void monthEnds()
    {
        QFETCH(QDate, day);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        const QTime time(13, 45, 10);
        // Only the day changes; the time of day is kept.
        QCOMPARE(FirstOfMonth(QDateTime(day, time)), QDateTime(first, time));
        QCOMPARE(LastOfMonth(QDateTime(day, time)), QDateTime(last, time));
        QCOMPARE(LastOfMonth(day), last);
    }

    void addYearsAndSeconds()
    {
        QCOMPARE(AddYears(1, QDate(2016, 1, 31)), QDate(2017, 1, 31));
        QCOMPARE(AddYears(4, QDate(2016, 2, 29)), QDate(2020, 2, 29));
        QCOMPARE(AddYears(-1, QDate(2016, 3, 1)), QDate(2015, 3, 1));
        // A year added to 29 February that lands in a non-leap year raises instead of moving the
        // day.
        QVERIFY_EXCEPTION_THROWN(AddYears(1, QDate(2016, 2, 29)), EKwError);
        const QDateTime t(QDate(2016, 12, 31), QTime(23, 59, 30));
        // 45 seconds after 23:59:30 on 31 December crosses into the next year.
        QCOMPARE(AddSeconds(45, t), QDateTime(QDate(2017, 1, 1), QTime(0, 0, 15)));
        QCOMPARE(AddSeconds(-86400, t), QDateTime(QDate(2016, 12, 30), QTime(23, 59, 30)));
    }

    void formatDateTime_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<QString>("text");
        const QDateTime newYear(QDate(2016, 1, 1), QTime(15, 5, 9, 7));
        // Patterns: "mmmm" and "dddd" give Indonesian full names, upper and lower case mean the
        // same, and "m" right after an hour means minutes.
        QTest::newRow("long date") << "dddd, dd mmmm yyyy" << newYear << "Jumat, 01 Januari 2016";
        QTest::newRow("sunday") << "dddd" << QDateTime(QDate(2016, 1, 3), QTime()) << "Ahad";
        QTest::newRow("saturday") << "dddd" << QDateTime(QDate(2016, 1, 2), QTime()) << "Sabtu";
        QTest::newRow("december") << "d mmmm yy" << QDateTime(QDate(2015, 12, 7), QTime()) << "7 Desember 15";
        QTest::newRow("upper case words") << "DD MMMM YYYY HH:NN" << newYear << "01 Januari 2016 15:05";
        QTest::newRow("sql") << "yyyy-mm-dd hh:nn:ss" << newYear << "2016-01-01 15:05:09";
        QTest::newRow("time") << "HH:nn" << newYear << "15:05";
        QTest::newRow("m after hour is minute") << "h:mm" << newYear << "15:05";
        QTest::newRow("unpadded") << "d/m/yy h:n:s" << newYear << "1/1/16 15:5:9";
        QTest::newRow("milliseconds") << "ss.zzz" << newYear << "09.007";
        // "am/pm" and "A/P" switch to a 12-hour clock, so hour 15 prints as 03 and hour 0 as 12.
        QTest::newRow("12 hours") << "hh:nn am/pm" << newYear << "03:05 pm";
        QTest::newRow("12 hours upper") << "h A/P" << QDateTime(QDate(2016, 1, 1), QTime(0, 1)) << "12 A";
        // Text in single or double quotes is copied as is, and an unclosed quote runs to the end
        // of the pattern.
        QTest::newRow("quoted literal") << "'Jam' hh 'dan' \"mm\" nn" << newYear << "Jam 15 dan mm 05";
        QTest::newRow("unclosed literal") << "dd 'sisa" << newYear << "01 sisa";
        // "ddddd" gives the short date, while "t" and "tt" give the short and long time.
        QTest::newRow("short date words") << "ddddd" << newYear << "01/01/2016";
        QTest::newRow("t and tt") << "t|tt" << newYear << "15:05|15:05:09";
    }

    void formatDateTime()
    {
        QFETCH(QString, pattern);
        QFETCH(QDateTime, value);
        QFETCH(QString, text);
        // Indonesian names are set before formatting; cleanup resets them.
        SetIndonesianNames();
        QCOMPARE(FormatDateTime(pattern, value), text);
    }

    void everyIndonesianName()
    {
        SetIndonesianNames();
        QStringList months;
        for (int m = 1; m <= 12; ++m)
            months << FormatDateTime("mmmm", QDate(2016, m, 1));
        QCOMPARE(months, KwDateFormat::indonesianMonthNames());
        QStringList days;
        for (int d = 3; d <= 9; ++d) // 3 January 2016 is a Sunday
            days << FormatDateTime("dddd", QDate(2016, 1, d));
        // The week starts on Sunday, which is named Ahad.
        QCOMPARE(days, QStringList({"Ahad", "Senin", "Selasa", "Rabu", "Kamis", "Jumat", "Sabtu"}));
    }

    void shortNamesFollowTheLocale()
    {
        const QLocale before;
        // With an English locale, full names are English until SetIndonesianNames.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const QDateTime value(QDate(2016, 1, 1), QTime());
        QCOMPARE(FormatDateTime("dddd dd mmmm", value), QString("Friday 01 January"));
        SetIndonesianNames();
        // Afterwards the full names are Indonesian, while "ddd" and "mmm" still follow the locale.
        QCOMPARE(FormatDateTime("ddd dd mmm yyyy / dddd mmmm", value),
                 QString("Fri 01 Jan 2016 / Jumat Januari"));
        // Only the default locale is restored here; cleanup restores the names.
        QLocale::setDefault(before);
    }

    void md5Hex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty") << ""
                               << "D41D8CD98F00B204E9800998ECF8427E";
        QTest::newRow("abc") << "abc"
                             << "900150983CD24FB0D6963F7D28E17F72";
        QTest::newRow("password") << "admin"
                                  << "21232F297A57A5A743894A0E4A801FC3";
        // No fixed digest for the non-ASCII text: it is checked only for its form and, when a
        // server is present, against the server's md5().
        QTest::newRow("non-ASCII") << "kata sandi é ☕" << QString();
    }

    void md5Hex()
    {
        QFETCH(QString, text);
        QFETCH(QString, digest);
        const QString ours = MD5Hex(text);
        // 32 hexadecimal digits in upper case.
        QCOMPARE(ours.size(), 32);
        QCOMPARE(ours, ours.toUpper());
        if (!digest.isEmpty())
            QCOMPARE(ours, digest);
        // The server is optional here, so the fixed digests are still checked without it.
        if (TestServer::available()) {
            // The server's md5() gives small letters; compared without regard to case they match.
            const QString theirs = serverValue("SELECT md5(" + QuotedSQL(text) + ")");
            QCOMPARE(theirs, theirs.toLower());
            QCOMPARE(theirs.toUpper(), ours);
            QCOMPARE(serverValue("SELECT " + QuotedSQL(ours) + " = md5(" + QuotedSQL(text) + ")"),
                     QString("1"));
        }
    }

    void environment()
    {
        qputenv("TOKORA_TST_VAR", "nilai");
        QCOMPARE(GetEnv("TOKORA_TST_VAR"), QString("nilai"));
        qunsetenv("TOKORA_TST_VAR");
        // An unset variable gives an empty string.
        QCOMPARE(GetEnv("TOKORA_TST_VAR"), QString());
        qputenv("COMPUTERNAME", "KASIR-01");
        QCOMPARE(ComputerName(), QString("KASIR-01"));
        qunsetenv("COMPUTERNAME");
        // Without COMPUTERNAME a name is still returned.
        QVERIFY(!ComputerName().isEmpty());
        qputenv("TEMP", "/tmp/tokora-temp/");
        // A trailing slash is dropped; with TEMP unset, QDir::tempPath() is used.
        QCOMPARE(TempDir(), QString("/tmp/tokora-temp"));
        qunsetenv("TEMP");
        QCOMPARE(TempDir(), QDir::tempPath());
    }

    void runAndWait()
    {
        // The child's exit code is returned.
        QCOMPARE(RunAndWait("/bin/sh", {"-c", "exit 3"}), 3);
        // While waiting, the event loop runs (timers tick, windows repaint).
        bool ticked = false;
        // A zero-delay timer can only fire if events are processed during the one-second wait.
        QTimer::singleShot(0, [&] { ticked = true; });
        QCOMPARE(RunAndWait("/bin/sh", {"-c", "sleep 1"}), 0);
        QVERIFY(ticked);
        QProcessEnvironment extra;
        // The extra variable reaches the child only; errors receives its error output, so the
        // "stdout" line is not part of it.
        extra.insert("MYSQL_PWD", "rahasia");
        QString errors;
        QCOMPARE(RunAndWait("/bin/sh", {"-c", "echo \"$MYSQL_PWD\" >&2; echo stdout"}, true, extra, &errors),
                 0);
        QCOMPARE(errors, QString("rahasia\n"));
        // Arguments go to the program as they are, spaces and quotes included.
        QTemporaryDir dir;
        const QString file = dir.filePath("hasil dump \"1\".sql");
        // With sh -c the argument after the script is $0, so the file name becomes $1, spaces and
        // quotes intact.
        QCOMPARE(RunAndWait("/bin/sh", {"-c", "echo ok > \"$1\"", "sh", file}), 0);
        QVERIFY(QFile::exists(file));
        try {
            // A program that cannot be started raises EKwError naming the program.
            RunAndWait("/tidak/ada/program", {});
            QFAIL("no exception");
        } catch (const EKwError& e) {
            QVERIFY2(e.message().startsWith("Program /tidak/ada/program tidak dapat dijalankan"),
                     qPrintable(e.message()));
        }
    }

    void obscureChangesEveryUnitAndIsItsOwnInverse()
    {
        // Every one of the 65536 UTF-16 code units: it must change, keep length 1, and come back
        // when Obscure is applied again.
        for (int u = 0; u <= 0xFFFF; ++u) {
            const QString one(QChar(static_cast<char16_t>(u)));
            const QString hidden = Obscure(one);
            QCOMPARE(hidden.size(), 1);
            QVERIFY2(hidden != one, qPrintable(QString::number(u, 16)));
            QCOMPARE(Obscure(hidden), one);
            const char16_t h = hidden.at(0).unicode();
            // Never a control code from a printable character, never a surrogate from a
            // non-surrogate, surrogate halves keep their half.
            const bool control = u < 0x20 || (u >= 0x7F && u <= 0x9F);
            // U+00AD is left out of the printable check.
            if (!control && u != 0xAD)
                QVERIFY2(h >= 0x20 && !(h >= 0x7F && h <= 0x9F), qPrintable(QString::number(u, 16)));
            // Printable ASCII other than space stays printable ASCII other than space.
            if (u >= 0x20 && u <= 0x7E && u != 0x20)
                QVERIFY(h > 0x20 && h <= 0x7E);
            // A surrogate half stays the same kind of half, so a pair stays valid UTF-16.
            QCOMPARE(QChar::isHighSurrogate(h), QChar::isHighSurrogate(static_cast<char16_t>(u)));
            QCOMPARE(QChar::isLowSurrogate(h), QChar::isLowSurrogate(static_cast<char16_t>(u)));
        }
    }

    void obscuredPasswordSurvivesTheSettingsFile_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("ascii") << "pavo418";
        // Characters that have a meaning in ini files, with leading and trailing spaces.
        QTest::newRow("ini specials") << " ;=,\"#[]\\'%/ spasi ";
        QTest::newRow("latin-1") << "Pässwörd ¡ÿ";
        QTest::newRow("beyond latin-1") << "kata☕sandi日本語";
        QTest::newRow("surrogate pair") << "emoji😀!";
        QTest::newRow("empty") << "";
    }

    void obscuredPasswordSurvivesTheSettingsFile()
    {
        QFETCH(QString, password);
        const QString hidden = Obscure(password);
        QCOMPARE(hidden.size(), password.size());
        // The empty password stays empty; any other must differ once obscured.
        QCOMPARE(hidden.isEmpty() || hidden != password, true);
        QTemporaryDir dir;
        const QString path = dir.filePath("setting.ini");
        // The value is written and read back with the default codec and with UTF-8.
        for (const char* codec : {static_cast<const char*>(nullptr), "UTF-8"}) {
            {
                QSettings ini(path, QSettings::IniFormat);
                if (codec)
                    ini.setIniCodec(codec);
                // The inner scope destroys the writing QSettings, which writes the file before it
                // is read back.
                ini.setValue("database/password", hidden);
            }
            QSettings ini(path, QSettings::IniFormat);
            if (codec)
                ini.setIniCodec(codec);
            // Applying Obscure to the stored value must give back the original password.
            QCOMPARE(Obscure(ini.value("database/password").toString()), password);
        }
    }
};

QTEST_GUILESS_MAIN(TestKwFunctions)
#include "tst_kwfunctions.moc"

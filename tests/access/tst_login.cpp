/*
 * Tests login, logout, password changes and the reading of level rights against a fresh database
 * on the test server. initTestCase builds that database through AccessDatabase. It then adds
 * levels 3 and 4, rights rows for level 3 only, and users 10 to 13. All tests share this one
 * database in slot order, so anything a test stores stays there for the tests after it. init
 * clears the session before each test. cleanupTestCase drops the database first and clears the
 * session last.
 */
#include "ScriptedMessages.h"
#include "TestServer.h"
#include "access/EnsureRights.h"
#include "access/GantiPassword.h"
#include "access/HakAkses.h"
#include "access/Login.h"
#include "access_database.h"
#include "util/KwExceptions.h"

#include <QtTest>

class TestLogin : public QObject
{
    Q_OBJECT
    std::unique_ptr<AccessDatabase> db;

    // Reads the stored hash straight from the table, so a check sees what reached the database
    // rather than what the session holds.
    static QString pwdOf(int idUser)
    {
        return KwDB->GetString("select pwd from `user` where iduser=" + QString::number(idUser));
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        db = std::make_unique<AccessDatabase>("login");
        // Level 3 holds rights on menu ids 1 and 19 only, plus a row beyond the menu table.
        ExecSQL("insert into user_level (idlevel, namalevel) values (3, 'Gudang'), (4, 'Tanpa Hak')");
        // The columns status to cetak match bits 1, 2, 4, 8 and 16. So the row (3, 19, 1, 1, 0, 0,
        // 1) reads as status + tambah + cetak, the set loginFillsTheSession expects for menu 19.
        ExecSQL("insert into user_hakakses (idlevel, idmenu, status, tambah, ubah, hapus, cetak) values "
                "(3, 1, 1, 0, 0, 0, 0), (3, 19, 1, 1, 0, 0, 1), (3, 20, 0, 1, 0, 0, 0), "
                "(3, 31, 1, 1, 1, 1, 1), (3, 45, 1, 1, 1, 1, 1)");
        ExecSQL("insert into `user` (iduser, uname, nama, idkaryawan, pwd, idlevel, aktif) values "
                "(10, 'budi', 'Budi Santoso', 5, md5('rahasia'), 3, 1), "
                "(11, 'siti', 'Siti', null, upper(md5('Kapital')), 4, 1), "
                "(12, 'lama', 'Pegawai Lama', null, md5('lama'), 3, 0), "
                "(13, 'kutip', 'Kutip', null, md5('it''s \\\\ \"x\"'), 4, 1)");
    }

    void cleanupTestCase()
    {
        db.reset();
        TUser.clear();
    }

    void init() { TUser.clear(); }

    void login_data()
    {
        QTest::addColumn<QString>("uname");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("idUser");

        // The user name is matched regardless of case, and the seed users log in with the empty
        // password.
        QTest::newRow("seed admin, capitals, empty password") << "ADMIN"
                                                              << "" << 1;
        QTest::newRow("seed kasir") << "kasir"
                                    << "" << 2;
        // A non-empty password fails for a user whose stored password is empty.
        QTest::newRow("admin with a password") << "admin"
                                               << "x" << 0;
        QTest::newRow("right password") << "budi"
                                        << "rahasia" << 10;
        QTest::newRow("name in mixed case") << "BuDi"
                                            << "rahasia" << 10;
        // The password is matched with its case: "Rahasia" fails where "rahasia" works.
        QTest::newRow("password case matters") << "budi"
                                               << "Rahasia" << 0;
        QTest::newRow("wrong password") << "budi"
                                        << "salah" << 0;
        // The stored hash is in capitals, yet the typed password still matches, so the hash
        // comparison ignores hex case.
        QTest::newRow("stored md5 in capitals") << "siti"
                                                << "Kapital" << 11;
        QTest::newRow("inactive user") << "lama"
                                       << "lama" << 0;
        QTest::newRow("unknown user") << "tidakada"
                                      << "" << 0;
        QTest::newRow("quote, backslash and double quotes") << "kutip"
                                                            << "it's \\ \"x\"" << 13;
        // The name holds a quote and a comparison that is always true; the test expects it to
        // match no user.
        QTest::newRow("quote in the name") << "x' or '1'='1"
                                           << "" << 0;
    }

    void login()
    {
        QFETCH(QString, uname);
        QFETCH(QString, password);
        QFETCH(int, idUser);
        // Login returns true exactly when it sets a user id. On failure, the id stays at the 0 set
        // by init.
        QCOMPARE(TLogin::Login(uname, password), idUser != 0);
        QCOMPARE(TUser.IdUser, idUser);
        // Only a successful login keeps the typed plain password in the session.
        if (idUser)
            QCOMPARE(TUser.Password, password);
    }

    void loginFillsTheSession()
    {
        QVERIFY(TLogin::Login("budi", "rahasia"));
        QCOMPARE(TUser.UName, QString("budi"));
        QCOMPARE(TUser.Nama, QString("Budi Santoso"));
        QCOMPARE(TUser.IdLevel, 3);
        QCOMPARE(TUser.IdKaryawan, 5);

        // Exactly menu ids 1 and 19 (and 20 without its status): rows beyond 30 are no rights.
        for (int menu = 1; menu <= MenuCount; ++menu) {
            const THakSet expected = menu == 1    ? THakSet{haStatus}
                                     : menu == 19 ? THakSet{haStatus, haTambah, haCetak}
                                     : menu == 20 ? THakSet{haTambah}
                                                  : THakSet{};
            // The sets are compared as ints, so a failure prints both bit patterns.
            QCOMPARE(int(TUser.Akses[std::size_t(menu)].bits()), int(expected.bits()));
        }
        QVERIFY(CekHakAkses(19, haTambah));
        QVERIFY(!CekHakAkses(19, haUbah));
        QVERIFY(!CekHakAkses(20, haTambah)); // tambah without status opens nothing
    }

    void levelWithoutRightsRowsLogsInWithNoRights()
    {
        // Level 4 has no rights rows, yet login still succeeds with every set empty. The null
        // employee id reads as 0.
        QVERIFY(TLogin::Login("siti", "Kapital"));
        QCOMPARE(TUser.IdLevel, 4);
        QCOMPARE(TUser.IdKaryawan, 0);
        for (const THakSet& s : TUser.Akses)
            QVERIFY(s.isEmpty());
    }

    void failedLoginKeepsTheSession()
    {
        QVERIFY(TLogin::Login("budi", "rahasia"));
        // A failed login leaves the earlier session in place; only Logout clears it.
        QVERIFY(!TLogin::Login("admin", "salah"));
        QCOMPARE(TUser.IdUser, 10);
        TLogin::Logout();
        QCOMPARE(TUser.IdUser, 0);
        QVERIFY(!CekHakAkses(1));
    }

    void validate_data()
    {
        QTest::addColumn<QString>("lama");
        QTest::addColumn<QString>("baru");
        QTest::addColumn<QString>("ulangi");
        QTest::addColumn<int>("check");
        QTest::addColumn<QString>("message");

        // The old password is checked first, with its case, then the new one against its repeat.
        // An empty new password passes.
        QTest::newRow("ok") << "rahasia"
                            << "baru"
                            << "baru" << int(TGantiPassword::Ok) << "";
        QTest::newRow("empty new password") << "rahasia"
                                            << ""
                                            << "" << int(TGantiPassword::Ok) << "";
        QTest::newRow("old in other case")
            << "RAHASIA"
            << "baru"
            << "baru" << int(TGantiPassword::PasswordLamaSalah) << "Password lama salah";
        // Both checks would fail here, but only the old-password result is returned, which shows
        // the order of the checks.
        QTest::newRow("old wrong and new differ")
            << "x"
            << "a"
            << "b" << int(TGantiPassword::PasswordLamaSalah) << "Password lama salah";
        QTest::newRow("new differ") << "rahasia"
                                    << "baru"
                                    << "Baru" << int(TGantiPassword::PasswordBaruTidakSama)
                                    << "Password baru tidak sama";
    }

    void validate()
    {
        QFETCH(QString, lama);
        QFETCH(QString, baru);
        QFETCH(QString, ulangi);
        QFETCH(int, check);
        QFETCH(QString, message);
        // Validate compares against the session's password, so this test needs no login.
        TUser.Password = "rahasia";
        const TGantiPassword::Check result = TGantiPassword::Validate(lama, baru, ulangi);
        QCOMPARE(int(result), check);
        // Message gives empty text for Ok.
        QCOMPARE(TGantiPassword::Message(result), message);
    }

    void changedPasswordWorksAtTheNextLogin()
    {
        QVERIFY(TLogin::Login("kasir", ""));
        // Save stores the md5 hash of the new text and updates the session password. The quote in
        // the text is checked against the database's own md5 of the escaped literal.
        TGantiPassword::Save("kata'sandi");
        QCOMPARE(TUser.Password, QString("kata'sandi"));
        QCOMPARE(pwdOf(2), KwDB->GetString("select md5('kata''sandi')"));
        TLogin::Logout();
        // After the change, the old empty password no longer logs in.
        QVERIFY(!TLogin::Login("kasir", ""));
        QVERIFY(TLogin::Login("Kasir", "kata'sandi"));
        // The empty password is allowed and stored as the md5 of the empty text.
        TGantiPassword::Save("");
        QCOMPARE(pwdOf(2), KwDB->GetString("select md5('')"));
    }

    void rightsWrittenForTheLevelsAreRead()
    {
        // Level 1 gets all five rights on every menu. Level 3 keeps its own rows and gets rows of
        // zeros for the menus it lacked.
        EnsureRights(1);
        EnsureRights(3);
        QVERIFY(TLogin::Login("admin", ""));
        for (int menu = 1; menu <= MenuCount; ++menu)
            QCOMPARE(int(TUser.Akses[std::size_t(menu)].bits()), 0x1f);
        // Rows added for the other level are all 0; its own rows stay as they were.
        QVERIFY(TLogin::Login("budi", "rahasia"));
        QCOMPARE(int(TUser.Akses[19].bits()), int(THakSet{haStatus, haTambah, haCetak}.bits()));
        // Menu 2 had no row for level 3 before, so it now has a row of zeros and is refused. Menu
        // 1 keeps its status right.
        QVERIFY(!CekHakAkses(2));
        QVERIFY(CekHakAkses(1));
        TLogin::Logout();
    }

    void passwordChangeNeedsALogin()
    {
        // init has cleared the session, so Save throws EKwError and user 1's stored hash stays as
        // it was.
        const QString before = pwdOf(1);
        QVERIFY_EXCEPTION_THROWN(TGantiPassword::Save("x"), EKwError);
        QCOMPARE(pwdOf(1), before);
    }
};

QTEST_GUILESS_MAIN(TestLogin)
#include "tst_login.moc"

/*
 * Checks the rights test on the global session TUser without any database. Each test fills the
 * session's per-menu rights by hand, then asks CekHakAkses or RequireHakAkses. init clears the
 * session before every test, so each test starts with no one logged in and no rights. The cases
 * show three rules: a right counts only when the menu's status right is held too; an empty request
 * still needs status; and menu ids 0, 31 and -1 hold nothing.
 */
#include "ScriptedMessages.h"
#include "access/HakAkses.h"
#include "util/KwExceptions.h"

#include <QtTest>

// Registers THakSet with the meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(THakSet)

class TestHakAkses : public QObject
{
    Q_OBJECT
private slots:
    // Clearing here keeps the rights set by one data row from reaching the next row.
    void init() { TUser.clear(); }

    void cekHakAkses_data()
    {
        QTest::addColumn<int>("menu");
        QTest::addColumn<THakSet>("held");
        QTest::addColumn<THakSet>("asked");
        QTest::addColumn<bool>("granted");

        // Every asked right must be held, and status must be held as well. For example, "add
        // without status" holds haTambah and asks for haTambah, yet it is refused because haStatus
        // is missing.
        QTest::newRow("status asked and held") << 20 << THakSet{haStatus} << THakSet{haStatus} << true;
        QTest::newRow("add without status") << 20 << THakSet{haTambah} << THakSet{haTambah} << false;
        QTest::newRow("open without status") << 20 << THakSet{haTambah} << THakSet{haStatus} << false;
        QTest::newRow("add with status") << 20 << THakSet{haStatus, haTambah} << THakSet{haTambah} << true;
        QTest::newRow("two asked, one held")
            << 5 << THakSet{haStatus, haUbah} << THakSet{haUbah, haHapus} << false;
        QTest::newRow("all held") << 30 << THakSet{haStatus, haTambah, haUbah, haHapus, haCetak}
                                  << THakSet{haUbah, haHapus, haCetak} << true;
        // The two rows pair up: an empty request is granted only when status is held.
        QTest::newRow("empty request needs status") << 1 << THakSet{haStatus} << THakSet{} << true;
        QTest::newRow("empty request without status") << 1 << THakSet{haCetak} << THakSet{} << false;
        QTest::newRow("other menu") << 19 << THakSet{haStatus} << THakSet{haStatus} << true;
    }

    void cekHakAkses()
    {
        QFETCH(int, menu);
        QFETCH(THakSet, held);
        QFETCH(THakSet, asked);
        QFETCH(bool, granted);
        // A non-zero id stands for a logged-in user here; nobodyLoggedInFailsEverything covers the
        // session with no id.
        TUser.IdUser = 7;
        TUser.Akses[std::size_t(menu)] = held;
        QCOMPARE(CekHakAkses(menu, asked), granted);
        // Another menu id holds nothing.
        QVERIFY(!CekHakAkses(menu == 1 ? 2 : 1, asked));
    }

    void nobodyLoggedInFailsEverything()
    {
        // The loop also covers 0 and MenuCount + 1, one step outside each end of the menu range.
        for (int menu = 0; menu <= MenuCount + 1; ++menu) {
            QVERIFY(!CekHakAkses(menu));
            QVERIFY(!CekHakAkses(menu, THakSet{}));
            QVERIFY(!CekHakAkses(menu, {haStatus, haTambah, haUbah, haHapus, haCetak}));
        }
    }

    void menuIdsOutsideTheTableHoldNothing()
    {
        TUser.IdUser = 1;
        // Every entry of the array is filled, so the refusals below come from the id range and not
        // from empty sets.
        for (auto& s : TUser.Akses)
            s = THakSet{haStatus, haTambah};
        QVERIFY(CekHakAkses(30, haTambah));
        QVERIFY(!CekHakAkses(0));
        QVERIFY(!CekHakAkses(31));
        QVERIFY(!CekHakAkses(-1));
    }

    void setBitsFollowTheRights()
    {
        // One bit per right, in order: 1, 2, 4, 8, 16. All five together give 31 (0x1f), the value
        // tst_login expects for the administrator.
        QCOMPARE(int(THakSet{haStatus}.bits()), 1);
        QCOMPARE(int(THakSet{haTambah}.bits()), 2);
        QCOMPARE(int(THakSet{haUbah}.bits()), 4);
        QCOMPARE(int(THakSet{haHapus}.bits()), 8);
        QCOMPARE(int(THakSet{haCetak}.bits()), 16);
    }

    void refusalShowsTheMessageAndAborts()
    {
        ScriptedMessages messages;
        TUser.IdUser = 1;
        TUser.Akses[3] = THakSet{haStatus};
        // A granted request shows nothing. A refused one shows exactly one error message and then
        // throws EAbort.
        RequireHakAkses(3); // granted: nothing shown
        QVERIFY(messages.shown.isEmpty());
        QVERIFY_EXCEPTION_THROWN(RequireHakAkses(3, {haHapus}), EAbort);
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown.first().first, MessageService::Error);
        QCOMPARE(messages.last(), QString("Anda tidak diperkenankan mengakses menu ini"));
    }

    void clearEmptiesTheSession()
    {
        TUser.IdUser = 3;
        TUser.IdLevel = 2;
        TUser.IdKaryawan = 4;
        TUser.UName = "kasir";
        TUser.Nama = "Kasir";
        TUser.Password = "x";
        TUser.Akses[10] = THakSet{haStatus};
        // clear sets the ids to 0, empties the texts and empties every rights set.
        TUser.clear();
        QCOMPARE(TUser.IdUser, 0);
        QCOMPARE(TUser.IdLevel, 0);
        QCOMPARE(TUser.IdKaryawan, 0);
        QVERIFY(TUser.UName.isEmpty() && TUser.Nama.isEmpty() && TUser.Password.isEmpty());
        for (const THakSet& s : TUser.Akses)
            QVERIFY(s.isEmpty());
    }

    void menuNames()
    {
        // Names exist for ids 1 to 30; ids 0 and 31 give empty text.
        QCOMPARE(MenuName(1), QString("Pengguna"));
        QCOMPARE(MenuName(21), QString("Retur keluar"));
        QCOMPARE(MenuName(30), QString("Penukaran Barang Supplier"));
        QVERIFY(MenuName(0).isEmpty());
        QVERIFY(MenuName(31).isEmpty());
    }
};

// GUI-less main, since these checks create no widgets.
QTEST_GUILESS_MAIN(TestHakAkses)
#include "tst_hakakses.moc"

/*
 * Drives the user window and the user-level window through keys, clicks and their widgets, then
 * checks the rows they leave in a fresh database. initTestCase writes the administrator level's
 * rights with EnsureRightsSQL(1), and init logs the seed administrator in before each test.
 * openWindow shows a window, makes it active and calls its MenuWindowCreated. Keys and Focused act
 * on the focused widget. All tests share the database, so rows a test adds stay for the later
 * tests unless it removes them.
 */
#include "../access_database.h"
#include "KeyboardScript.h"
#include "ScriptedMessages.h"
#include "access/EnsureRights.h"
#include "access/HakAkses.h"
#include "access/Login.h"
#include "access/TUser.h"
#include "access/UserAdmin.h"
#include "access/ui/TfrmDataUser.h"
#include "access/ui/TfrmDataUserLevel.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"
#include <QToolButton>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// Reads the first value of the result as text. An empty or non-numeric result gives 0 through
// toInt.
int count(const QString& sql)
{
    return KwDB->GetString(sql).toInt();
}

// Logs in as the administrator (all rights on the user and level windows).
void loginAdmin()
{
    // On failure, QVERIFY returns only from this helper, and the test goes on.
    QVERIFY(TLogin::Login("admin", ""));
}

template <class T> std::unique_ptr<T> openWindow()
{
    // The returned pointer owns the window, so the window is destroyed when the test ends.
    auto w = std::make_unique<T>();
    w->show();
    QApplication::setActiveWindow(w.get());
    w->MenuWindowCreated();
    return w;
}

// Tab through the window until the field has the focus.
void tabTo(QWidget* field)
{
    // At most 30 presses of Tab. If the field is never reached, the QCOMPARE fails.
    for (int i = 0; i < 30 && Focused() != field; ++i)
        Keys("{Tab}");
    QCOMPARE(Focused(), field);
}

// Enter through the fields until Simpan has the focus, then Enter presses it.
void saveWithEnter(TfrmDataDtl* w)
{
    // In these windows, Enter moves from one field to the next until it reaches the Simpan button.
    for (int i = 0; i < 30 && Focused() != w->btnPost; ++i)
        Keys("{Enter}");
    QCOMPARE(Focused(), static_cast<QWidget*>(w->btnPost));
    Keys("{Enter}");
}

// Clicks a cell of a grid through its viewport.
void clickCell(QAbstractItemView* grid, int row, int column, bool twice = false)
{
    // Scrolling first puts the cell inside the viewport; otherwise its visualRect could lie
    // outside and the click would miss.
    grid->scrollTo(grid->model()->index(row, column));
    const QRect r = grid->visualRect(grid->model()->index(row, column));
    if (twice)
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    else
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
}
} // namespace

// The user and level windows driven through their widgets.
class TestUserWindows : public QObject
{
    Q_OBJECT
    std::unique_ptr<AccessDatabase> db;

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        db = std::make_unique<AccessDatabase>("userwin");
        // Runs the SQL directly, where tst_login calls EnsureRights; either way level 1 gets its
        // rights rows.
        ExecSQL(EnsureRightsSQL(1));
    }
    void cleanupTestCase()
    {
        db.reset();
        TUser.clear();
    }
    void init() { loginAdmin(); }

    void newLevelGetsThirtyRowsOfZeros()
    {
        ScriptedMessages messages;
        auto w = openWindow<TfrmDataUserLevel>();
        // Insert starts a new level with the focus in its name field.
        Keys("{Insert}");
        QCOMPARE(Focused(), static_cast<QWidget*>(w->edtNama));
        Keys("Gudang");
        saveWithEnter(w.get());
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join("; ")));
        const QString level = KwDB->GetString("select idlevel from user_level where namalevel='Gudang'");
        QVERIFY(!level.isEmpty());
        // The new level gets one rights row per menu id, 30 in all, and every one is zero.
        QCOMPARE(count("select count(*) from user_hakakses where idlevel=" + level), 30);
        QCOMPARE(count("select count(*) from user_hakakses where idlevel=" + level +
                       " and status+tambah+ubah+hapus+cetak>0"),
                 0);
        // After saving, the window stays on the new level. Its grid lists the 30 rows in menu
        // order, starting with MenuName(1).
        QCOMPARE(w->CurrentLevel(), level.toInt());
        QCOMPARE(w->qryHak->recordCount(), 30);
        QCOMPARE(w->qryHak->valueAt(0, w->qryHak->fieldIndex("menuname")).toString(), QString("Pengguna"));
    }

    // A right set in the grid reaches a user of that level at his next login, not before.
    void gridChangeReachesUserAtNextLogin()
    {
        ExecSQL("insert into user_level (namalevel) values ('Terima')");
        const int level = KwDB->GetString("select max(idlevel) from user_level").toInt();
        ExecSQL(
            QString("insert into `user` (uname, nama, pwd, idlevel, aktif) values ('tono', 'Tono', md5('t'), "
                    "%1, 1)")
                .arg(level));
        // The level and the user are made with SQL alone, and EnsureRightsSQL adds the level's
        // rows of zeros.
        ExecSQL(EnsureRightsSQL(level));

        QVERIFY(TLogin::Login("tono", "t"));
        // A copy of the user's session, taken before any right changes.
        const TUserRecord tono = TUser;
        QVERIFY(!CekHakAkses(19));
        loginAdmin();

        auto w = openWindow<TfrmDataUserLevel>();
        QVERIFY(w->qryDaftar->locate("idlevel", level));
        QVERIFY(!w->RightsEditing());
        // Row 18 is menu 19, since rows run from menu 1. Column 1 is status. The click changes
        // nothing while rights editing is off.
        clickCell(w->dbgHak, 18, 1); // read-only: nothing changes
        QCOMPARE(count(QString("select status from user_hakakses where idlevel=%1 and idmenu=19").arg(level)),
                 0);

        w->btnSettingHak->click();
        QVERIFY(w->RightsEditing());
        QCOMPARE(w->btnSettingHak->text(), QString("Selesai Setting"));
        clickCell(w->dbgHak, 18, 1);      // Status of "Penerimaan Barang"
        // The double click sets all five rights of menu 1, so their sum below is 5.
        clickCell(w->dbgHak, 0, 0, true); // a double click flips the whole first row
        // The concat order is status, tambah, ubah, hapus, cetak, so "10000" means only status is
        // set on menu 19.
        QCOMPARE(
            KwDB->GetString(QString("select concat(status,tambah,ubah,hapus,cetak) from user_hakakses where "
                                    "idlevel=%1 and idmenu=19")
                                .arg(level)),
            QString("10000"));
        QCOMPARE(
            count(QString("select status+tambah+ubah+hapus+cetak from user_hakakses where idlevel=%1 and "
                          "idmenu=1")
                      .arg(level)),
            5);

        // The title of "Tambah" sets the right on every menu entry, a second click clears it.
        QHeaderView* header = w->dbgHak->horizontalHeader();
        // Clicks 5 pixels inside the left edge of header section 2, the Tambah column, at
        // mid-height.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
        // The first click sets tambah on all 30 rows (sum 30). The second click clears it on every
        // row, menu 1 included (sum 0).
        QCOMPARE(count(QString("select sum(tambah) from user_hakakses where idlevel=%1").arg(level)), 30);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
        QCOMPARE(count(QString("select sum(tambah) from user_hakakses where idlevel=%1").arg(level)), 0);

        w->btnSettingHak->click();
        QVERIFY(!w->RightsEditing());
        QCOMPARE(w->btnSettingHak->text(), QString("Setting Hak Akses"));

        // The session taken before the change keeps its rights until the next login.
        TUser = tono;
        QVERIFY(!CekHakAkses(19));
        QVERIFY(TLogin::Login("tono", "t"));
        QVERIFY(CekHakAkses(19));
        QVERIFY(!CekHakAkses(19, haTambah));
    }

    void ownLevelAndAdministratorStayLocked_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("administrator") << 1;
        QTest::newRow("own level") << 2;
    }
    void ownLevelAndAdministratorStayLocked()
    {
        QFETCH(int, level);
        // Takes one right away from the administrator level in the data, so the test can see it
        // being put back.
        ExecSQL("update user_hakakses set status=0 where idlevel=1 and idmenu=5");
        // With the session's level at 2, the level-2 row counts as the session's own level.
        TUser.IdLevel = 2; // the session's level for the own-level row
        auto w = openWindow<TfrmDataUserLevel>();
        QVERIFY(w->qryDaftar->locate("idlevel", level));
        // For either level, the button leaves rights editing off and keeps its label.
        w->btnSettingHak->click();
        QVERIFY(!w->RightsEditing());
        QCOMPARE(w->btnSettingHak->text(), QString("Setting Hak Akses"));
        // The administrator's rights were made whole again.
        QCOMPARE(count("select status from user_hakakses where idlevel=1 and idmenu=5"), 1);
    }

    void builtInLevelsRefused_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QString>("message");
        QTest::newRow("edit admin") << 1 << false << "User Level Administrator tidak bisa diedit";
        QTest::newRow("edit kasir") << 2 << false << "User Level Kasir tidak bisa diedit";
        QTest::newRow("delete admin") << 1 << true << "Administrator tidak dapat dihapus";
        QTest::newRow("delete kasir") << 2 << true << "User Level Kasir tidak bisa dihapus";
    }
    // F2 edits and Shift+Delete deletes. defaultConfirm answers yes to every question, so each
    // refusal comes from the rule and not from a No.
    void builtInLevelsRefused()
    {
        QFETCH(int, level);
        QFETCH(bool, deleting);
        QFETCH(QString, message);
        ScriptedMessages messages;
        messages.defaultConfirm = true;
        auto w = openWindow<TfrmDataUserLevel>();
        QVERIFY(w->qryDaftar->locate("idlevel", level));
        Keys(deleting ? "{Shift+Delete}" : "{F2}");
        QCOMPARE(messages.last(), message);
        // After a refusal, the list stays in browse and the level row still exists.
        QCOMPARE(w->qryDaftar->state(), TKwDataset::dsBrowse);
        QCOMPARE(count(QString("select count(*) from user_level where idlevel=%1").arg(level)), 1);
    }

    void lastAdministratorCannotBeDeleted()
    {
        ScriptedMessages messages;
        messages.defaultConfirm = true;
        ExecSQL(
            "insert into `user` (uname, nama, pwd, idlevel, aktif) values ('boss', 'Boss', md5(''), 1, 1)");
        auto w = openWindow<TfrmDataUser>();
        // The id is set after the window opens, so neither administrator is the session's own
        // user.
        TUser.IdUser = 99; // someone else is logged in: only the administrator rule applies

        // Two administrators: the second one may go.
        QVERIFY(w->qryDaftar->locate("uname", "boss"));
        Keys("{Shift+Delete}");
        QCOMPARE(count("select count(*) from `user` where uname='boss'"), 0);

        // Moving user 1 out of level 1 in the data leaves one administrator: refused.
        ExecSQL("insert into `user` (uname, nama, pwd, idlevel, aktif) values ('bos2', 'Bos Dua', md5(''), "
                "1, 1)");
        // Moving user 1 to level 2 in the data leaves two users at level 1. RefreshData re-reads
        // the list. Deleting the second of them is then refused, since it would leave a single
        // administrator.
        ExecSQL("update `user` set idlevel=2 where iduser=1");
        RefreshData(w->qryDaftar, 0);
        QVERIFY(w->qryDaftar->locate("uname", "bos2"));
        messages.clear();
        Keys("{Shift+Delete}");
        QCOMPARE(messages.last(), QString("Administrator tidak dapat dihapus"));
        QCOMPARE(count("select count(*) from `user` where uname='bos2'"), 1);
        // Restores user 1 and removes the second administrator, so the later tests see the seed
        // users again.
        ExecSQL("update `user` set idlevel=1 where iduser=1");
        ExecSQL("delete from `user` where uname='bos2'");
    }

    void protectedUsersRefused_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QString>("message");
        // init logged in user 1, so this row deletes the session's own user.
        QTest::newRow("delete self") << 1 << true << "User sedang aktif jadi tidak bisa dihapus";
        QTest::newRow("delete kasir") << 2 << true << "User Kasir tidak bisa dihapus";
    }
    void protectedUsersRefused()
    {
        QFETCH(int, user);
        QFETCH(bool, deleting);
        QFETCH(QString, message);
        ScriptedMessages messages;
        messages.defaultConfirm = true;
        auto w = openWindow<TfrmDataUser>();
        QVERIFY(w->qryDaftar->locate("iduser", user));
        Keys(deleting ? "{Shift+Delete}" : "{F2}");
        QCOMPARE(messages.last(), message);
        QCOMPARE(count(QString("select count(*) from `user` where iduser=%1").arg(user)), 1);
    }

    void refusalTexts()
    {
        TUser.IdUser = 5;
        // The session's own user is refused for editing; the empty text for user 1 means the edit
        // is allowed.
        QCOMPARE(TUserAdmin::EditUserRefusal(5), QString("User sedang aktif jadi tidak bisa diedit"));
        QCOMPARE(TUserAdmin::EditUserRefusal(1), QString());
        QCOMPARE(TUserAdmin::DeleteUserRefusal(1, 1), QString("User Administrator tidak bisa dihapus"));
        QCOMPARE(TUserAdmin::DeleteLevelRefusal(0), QString("Administrator tidak dapat dihapus"));
        // A column text that carries a semicolon and further SQL makes SetColumnSQL throw
        // EKwError.
        QVERIFY_EXCEPTION_THROWN(TUserAdmin::SetColumnSQL(3, "status=1;drop", true), EKwError);
    }

    // A new user: the password is stored as md5, also an empty one; a change without
    // "Ganti Password" keeps it.
    void passwordStoredAsMd5()
    {
        ScriptedMessages messages;
        auto w = openWindow<TfrmDataUser>();
        Keys("{Insert}");
        // A new user's password field is shown and enabled, and the "Ganti Password" check box is
        // hidden.
        QVERIFY(w->edtPassword->isVisible());
        QVERIFY(w->edtPassword->isEnabled());
        QVERIFY(!w->chkGantiPassword->isVisible());
        QCOMPARE(Focused(), static_cast<QWidget*>(w->edtUName));
        Keys("rina{Tab}Rina");
        tabTo(w->cbLevel);
        Keys("Kasir"); // the level is picked by typing its name
        // Typing the level's name picks it; the Kasir level has id 2.
        QCOMPARE(w->cbLevel->currentData().toInt(), 2);
        saveWithEnter(w.get());
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join("; ")));
        // No password was typed, so the stored hash is the md5 of the empty text. aktif is 1 and
        // the employee id is null.
        QCOMPARE(KwDB->GetString("select pwd from `user` where uname='rina'"), MD5Hex(""));
        QCOMPARE(count("select aktif from `user` where uname='rina'"), 1);
        QVERIFY(KwDB->GetString("select ifnull(idkaryawan,'null') from `user` where uname='rina'") == "null");

        QCOMPARE((*w->qryDaftar)["uname"].asString(), QString("rina")); // the saved row is current
        Keys("{F2}");
        // When editing, the password field stays disabled until Space ticks the check box.
        QVERIFY(w->chkGantiPassword->isVisible());
        QVERIFY(!w->edtPassword->isEnabled());
        tabTo(w->chkGantiPassword);
        Keys("{Space}");
        QVERIFY(w->edtPassword->isEnabled());
        tabTo(w->edtPassword);
        Keys("baru");
        // The field masks each typed character with '#', so the four letters of "baru" show as
        // four marks.
        QCOMPARE(w->edtPassword->displayText(), QString("####"));
        saveWithEnter(w.get());
        QCOMPARE(KwDB->GetString("select pwd from `user` where uname='rina'"), MD5Hex("baru"));

        // An edit that leaves the check box unticked keeps the stored hash.
        Keys("{F2}");
        tabTo(w->edtNama);
        Keys("{End} Sari");
        saveWithEnter(w.get());
        QCOMPARE(KwDB->GetString("select pwd from `user` where uname='rina'"), MD5Hex("baru"));
        QVERIFY(TLogin::Login("rina", "baru"));
    }

    // A user added by keyboard alone, the employee picked with F4 (and taken off with Delete).
    void newUserByKeyboard()
    {
        // Employee 77 with nik K077. The Pick step below names that nik in lower case, and the
        // field then shows the employee's name.
        ExecSQL("INSERT INTO karyawan (idkaryawan, nik, nama) VALUES (77, 'K077', 'Budi Santoso')");
        ScriptedMessages messages;
        auto w = openWindow<TfrmDataUser>();
        QCOMPARE(Focused(), static_cast<QWidget*>(w->dbgDaftar)); // where the window opens
        // Enter moves from user name to name to password to level, as the focus checks below
        // confirm.
        Keys("{Insert}budi{Enter}Budi{Enter}rahasia{Enter}");
        QCOMPARE(Focused(), static_cast<QWidget*>(w->cbLevel));
        // Typing "K" picks the Kasir level, which is stored as idlevel 2.
        Keys("K{Enter}");
        QCOMPARE(Focused(), static_cast<QWidget*>(w->edtKaryawan));
        Keys("{Pick:TfrmDataKaryawan:k077}");
        QCOMPARE(w->edtKaryawan->text(), QString("Budi Santoso"));
        Keys("{Tab}");
        QCOMPARE(Focused(), static_cast<QWidget*>(w->btnKaryawan));
        // Backtab goes from the button back to the employee field, and two Enters move on to
        // Simpan.
        Keys("{Backtab}{Enter}{Enter}");
        QCOMPARE(Focused(), static_cast<QWidget*>(w->btnPost));
        Keys("{Enter}");
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join("; ")));
        // concat_ws joins name, employee id, level and hash with '|'.
        QCOMPARE(KwDB->GetString(
                     "select concat_ws('|', nama, idkaryawan, idlevel, pwd) from `user` where uname='budi'"),
                 "Budi|77|2|" + MD5Hex("rahasia"));

        QVERIFY(w->qryDaftar->locate("uname", "budi"));
        QCOMPARE(Focused(), static_cast<QWidget*>(w->dbgDaftar)); // back in the list after saving
        Keys("{F2}");
        tabTo(w->edtKaryawan);
        // Delete in the employee field clears the pick, and the saved row stores null.
        Keys("{Delete}");
        QCOMPARE(w->edtKaryawan->text(), QString());
        saveWithEnter(w.get());
        QCOMPARE(KwDB->GetString("select ifnull(idkaryawan, 'null') from `user` where uname='budi'"),
                 QString("null"));
    }

    void missingFieldsRefused()
    {
        ScriptedMessages messages;
        auto w = openWindow<TfrmDataUser>();
        // Only the user name "x" is filled in. Saving is refused for the missing name, and the
        // record stays in insert until Esc cancels it.
        Keys("{Insert}x");
        saveWithEnter(w.get());
        QCOMPARE(messages.last(), QString("Nama Pengguna harus diisi"));
        QCOMPARE(w->qryDaftar->state(), TKwDataset::dsInsert);
        Keys("{Esc}");
        QCOMPARE(w->qryDaftar->state(), TKwDataset::dsBrowse);
    }
};

QTEST_MAIN(TestUserWindows)
#include "tst_userwindows.moc"

/*
 * Drives the login and change-password dialogs with keys and clicks while they run modal.
 * whenShown queues the steps before the call that opens a dialog, so the steps run inside the
 * dialog's own event loop. The steps store what they see, and the test checks those values after
 * the call returns. ScriptedMessages records the messages instead of showing them. The database
 * holds the seed rows plus user 20 of level 2.
 */
#include "../access_database.h"
#include "KeyboardSteps.h"
#include "ScriptedMessages.h"
#include "TestServer.h"
#include "access/HakAkses.h"
#include "access/Login.h"
#include "access/ui/TfrmGantiPassword.h"
#include "access/ui/TfrmLogin.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Runs `steps` once the modal dialog of that class is up; rejects it if the steps leave
// it open, so that a failed check never leaves the test waiting.
template <class T> void whenShown(const std::function<void(T*)>& steps)
{
    // A zero-time timer fires at the next pass of the event loop. By then the modal dialog has
    // been shown and its exec loop is running.
    QTimer::singleShot(0, [steps] {
        T* dialog = nullptr;
        // The last visible dialog of that class wins. If none is up, the steps are dropped, and
        // the checks after the call fail instead.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<T*>(w); d && d->isVisible())
                dialog = d;
        if (!dialog)
            return;
        // Makes the dialog active so that the focus moves the steps check happen inside it.
        QApplication::setActiveWindow(dialog);
        steps(dialog);
        // A failed QVERIFY or QCOMPARE returns from the steps early. Rejecting here then ends the
        // exec so that the opening call returns.
        if (dialog->isVisible())
            dialog->reject();
    });
}

// Tab to the field, select what it holds and type over it.
void type(QLineEdit* edit, const QString& text)
{
    // On failure, QVERIFY returns only from this helper; the typing below is then skipped.
    QVERIFY(KeyboardSteps::TabTo(edit));
    // Ctrl+A selects the field's whole text, so the typed text replaces it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

} // namespace

class TestAccessDialogs : public QObject
{
    Q_OBJECT
    std::unique_ptr<AccessDatabase> db;

    static QString pwdOf(int idUser)
    {
        return KwDB->GetString("select pwd from `user` where iduser=" + QString::number(idUser));
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        db = std::make_unique<AccessDatabase>("logindlg");
        ExecSQL("insert into `user` (iduser, uname, nama, pwd, idlevel, aktif) values "
                "(20, 'dewi', 'Dewi', md5('awal'), 2, 1)");
    }

    void cleanupTestCase()
    {
        db.reset();
        TUser.clear();
    }

    void loginRefusesThenAccepts()
    {
        ScriptedMessages messages;
        TUser.clear();
        bool stayedOpen = false;
        QWidget* focusAfterRefusal = nullptr;
        QLineEdit* userField = nullptr;
        // First round: a wrong password must keep the dialog open, send the focus back to the user
        // name field and show one error message.
        whenShown<TfrmLogin>([&](TfrmLogin* dlg) {
            userField = dlg->edtUsername;
            QCOMPARE(dlg->windowTitle(), QString("Login"));
            QCOMPARE(dlg->edtPassword->echoMode(), QLineEdit::Password);
            type(dlg->edtUsername, "DEWI");
            type(dlg->edtPassword, "salah");
            dlg->btnOK->click();
            stayedOpen = dlg->isVisible();
            focusAfterRefusal = QApplication::focusWidget();
            type(dlg->edtPassword, "awal");
            // Enter on the password field moves on to OK; Enter there logs in.
            QTest::keyClick(dlg->edtPassword, Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        // ShowLogin returns true once a login was accepted.
        QVERIFY(ShowLogin());
        QVERIFY(stayedOpen);
        QCOMPARE(focusAfterRefusal, userField);
        QCOMPARE(messages.texts(), QStringList{"Username atau password login salah"});
        QCOMPARE(messages.shown.first().first, MessageService::Error);
        QCOMPARE(TUser.IdUser, 20);
        QCOMPARE(TUser.Nama, QString("Dewi"));

        // Found again by its name, with the password emptied; Cancel logs nobody in.
        TLogin::Logout();
        // Second round: Cancel makes ShowLogin return false. A count of one shows that the second
        // call left no second login window among the top-level windows.
        int logins = 0;
        QString password = "?";
        QString user;
        whenShown<TfrmLogin>([&](TfrmLogin* dlg) {
            password = dlg->edtPassword->text();
            user = dlg->edtUsername->text();
            dlg->btnBatal->click();
        });
        QVERIFY(!ShowLogin());
        for (QWidget* w : QApplication::topLevelWidgets())
            logins += w->objectName() == "frmLogin";
        QCOMPARE(logins, 1);
        // The password is emptied, while the user name stays as typed, in capitals.
        QCOMPARE(password, QString());
        QCOMPARE(user, QString("DEWI"));
        QCOMPARE(TUser.IdUser, 0);
    }

    // The connection drops while logging in: the loss is reported, the dialog stays open with
    // the focus in the password (kept), and Enter logs in over the restored connection.
    void lostConnectionKeepsTheDialogUsable()
    {
        ScriptedMessages messages;
        TUser.clear();
        // Reads the program connection's id, then kills that id from a cloned connection so that
        // the next login query fails. The block closes the clone before removeDatabase, which
        // needs the clone out of use.
        const QString id = KwDB->GetString("select connection_id()");
        {
            QSqlDatabase killer = QSqlDatabase::cloneDatabase(KwDB->Connection(), "killer");
            QVERIFY(killer.open());
            QSqlQuery(killer).exec("KILL " + id);
        }
        QSqlDatabase::removeDatabase("killer");
        bool stayedOpen = false;
        QWidget* focusAfterLoss = nullptr;
        QLineEdit* passwordField = nullptr;
        whenShown<TfrmLogin>([&](TfrmLogin* dlg) {
            passwordField = dlg->edtPassword;
            type(dlg->edtUsername, "dewi");
            type(dlg->edtPassword, "awal");
            // Enter moves from the password field to OK. Enter on OK tries the login on the
            // dropped connection, which reports the loss.
            QTest::keyClick(dlg->edtPassword, Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            stayedOpen = dlg->isVisible();
            focusAfterLoss = QApplication::focusWidget();
            // The same two Enters again: the second login attempt succeeds.
            QTest::keyClick(focusAfterLoss, Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QVERIFY(ShowLogin());
        QVERIFY(stayedOpen);
        QCOMPARE(focusAfterLoss, static_cast<QWidget*>(passwordField));
        QCOMPARE(messages.texts(), QStringList{"Database terputus, sedang mencoba koneksi ulang"});
        QCOMPARE(TUser.IdUser, 20);
        TLogin::Logout();
    }

    void changePasswordChecks()
    {
        // The change-password dialog works on a logged-in session, so the test logs in first.
        QVERIFY(TLogin::Login("dewi", "awal"));
        const QString before = pwdOf(20);
        ScriptedMessages messages;
        QString focusWrongOld;
        QString focusDifferent;
        bool shown = false;
        whenShown<TfrmGantiPassword>([&](TfrmGantiPassword* dlg) {
            shown = true;
            // The old password typed in capitals is wrong, because the case counts. The focus goes
            // to the old-password field and the hash stays unchanged.
            type(dlg->edtPasswordLama, "AWAL");
            type(dlg->edtPasswordBaru, "baru");
            type(dlg->edtUlangiPassword, "baru");
            dlg->btnOK->click();
            focusWrongOld = QApplication::focusWidget()->objectName();
            QCOMPARE(pwdOf(20), before);
            // The new field still holds "baru" from the first try, so only the repeat differs. The
            // focus then goes to the new-password field.
            type(dlg->edtPasswordLama, "awal");
            type(dlg->edtUlangiPassword, "beda");
            dlg->btnOK->click();
            focusDifferent = QApplication::focusWidget()->objectName();
            QCOMPARE(pwdOf(20), before);
            type(dlg->edtUlangiPassword, "baru");
            dlg->btnOK->click();
        });
        QAction action("Ganti Password", nullptr);
        // Returns true once the dialog has saved the new password.
        QVERIFY(ShowChangePassword(nullptr, &action));
        QVERIFY(shown);
        QCOMPARE(messages.texts(), QStringList({"Password lama salah", "Password baru tidak sama",
                                                "Password berhasil diganti"}));
        // Refusals are shown as warnings and the success as info.
        QCOMPARE(messages.shown.at(0).first, MessageService::Warning);
        QCOMPARE(messages.shown.at(2).first, MessageService::Info);
        QCOMPARE(focusWrongOld, QString("edtPasswordLama"));
        QCOMPARE(focusDifferent, QString("edtPasswordBaru"));
        QCOMPARE(TUser.Password, QString("baru"));
        TLogin::Logout();
        QVERIFY(!TLogin::Login("dewi", "awal"));
        QVERIFY(TLogin::Login("dewi", "baru"));
        TLogin::Logout();
    }
};

QTEST_MAIN(TestAccessDialogs)
#include "tst_accessdialogs.moc"

/*
 * Builds the login dialog and the function that shows it. The picture is drawn in code. The user
 * name and password fields sit beside it in the data panel of the TfrmDialog base. Each time the
 * dialog is shown, the password is emptied and the focus is placed. OK passes both texts to
 * TLogin::Login and closes with Accepted only on success. ShowLogin reuses a login window that
 * already exists before it makes a new one.
 */
#include "access/ui/TfrmLogin.h"

#include "access/Login.h"
#include "db/KwDBModule.h"
#include "framework/ui/MenuWindow.h"
#include "util/KwFunctions.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

// A person with a key: the picture of the login dialog.
QPixmap loginPicture()
{
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(33, 110, 200));
    p.drawEllipse(QRectF(18, 6, 22, 22));
    QPainterPath body;
    // The body is a dome: a curve from (8,58) to (50,58) pulled up toward y 36. The path is closed
    // along the bottom edge.
    body.moveTo(8, 58);
    body.cubicTo(8, 36, 50, 36, 50, 58);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(QColor(230, 160, 20));
    p.setPen(QPen(QColor(150, 100, 10), 1.5));
    // The gold ring and the two strokes below it form a key at the lower right, overlapping the
    // body.
    p.drawEllipse(QRectF(40, 36, 14, 14));
    p.setPen(QPen(QColor(150, 100, 10), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(52, 48), QPointF(60, 58));
    p.drawLine(QPointF(57, 54), QPointF(54, 57));
    return pm;
}

} // namespace

TfrmLogin::TfrmLogin(QWidget* parent) : TfrmDialog(parent)
{
    setObjectName("frmLogin");
    setWindowTitle("Login");

    auto* layout = new QHBoxLayout(pnlData);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    // pnlData is the data panel of the TfrmDialog base. Widgets made in it are owned by it.
    imgLogin = new QLabel(pnlData);
    imgLogin->setObjectName("imgLogin");
    imgLogin->setPixmap(loginPicture());
    imgLogin->setAlignment(Qt::AlignTop);
    layout->addWidget(imgLogin);

    auto* form = new QFormLayout();
    edtUsername = new QLineEdit(pnlData);
    edtUsername->setObjectName("edtUsername");
    // User names are capped at 20 characters as typed. The password field has no cap.
    edtUsername->setMaxLength(20);
    edtPassword = new QLineEdit(pnlData);
    edtPassword->setObjectName("edtPassword");
    edtPassword->setEchoMode(QLineEdit::Password);
    form->addRow("Username", edtUsername);
    form->addRow("Password", edtPassword);
    // Stretch 1 gives the form all the extra width, so the picture keeps its 64-pixel size.
    layout->addLayout(form, 1);

    // The tab order runs through the two fields and then btnOK and btnBatal, which come from the
    // base dialog.
    setTabOrder(edtUsername, edtPassword);
    setTabOrder(edtPassword, btnOK);
    setTabOrder(btnOK, btnBatal);
}

void TfrmLogin::showEvent(QShowEvent* event)
{
    TfrmDialog::showEvent(event);
    // A password never waits in the dialog for the next login.
    edtPassword->clear();
    // A remembered user name sends the focus to the password, so a returning user only types that.
    if (edtUsername->text().isEmpty())
        edtUsername->setFocus();
    else
        edtPassword->setFocus();
}

void TfrmLogin::btnOKClick()
{
    bool loggedIn = false;
    try {
        loggedIn = TLogin::Login(edtUsername->text(), edtPassword->text());
    } catch (const std::exception& e) {
        // A lost connection is reported (and restored) by the database module; the dialog
        // stays open with the focus where the user types again.
        ShowDBError(this, e);
        // After the error message the dialog is brought back to the front, because it stays open
        // for another try.
        activateWindow();
        if (edtUsername->text().isEmpty())
            edtUsername->setFocus();
        else
            edtPassword->setFocus();
        return;
    }
    // A wrong name or password keeps the dialog open. The message is the same for both, so it does
    // not say which was wrong.
    if (!loggedIn) {
        edtUsername->setFocus();
        ShowError("Username atau password login salah");
        return;
    }
    // accept() ends exec() with Accepted, which ShowLogin turns into true.
    accept();
}

bool ShowLogin(QWidget* parent)
{
    if (!parent)
        parent = TMdiFrame::MainWindow();
    TfrmLogin* login = nullptr;
    // A login window made by an earlier call is found among the top-level windows by its object
    // name and type and shown again. In that case the parent passed now is not used.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == "frmLogin" && qobject_cast<TfrmLogin*>(w)) {
            login = static_cast<TfrmLogin*>(w);
            break;
        }
    }
    if (!login)
        login = new TfrmLogin(parent);
    return login->exec() == QDialog::Accepted;
}

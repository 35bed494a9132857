/*
 * Builds the password-change dialog with three masked edits, and checks and saves the new password
 * through TGantiPassword. ShowChangePassword runs it modally, using a main-window action's title
 * and icon.
 */
#include "access/ui/TfrmGantiPassword.h"

#include "access/GantiPassword.h"
#include "framework/ui/MenuWindow.h"
#include "util/KwFunctions.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmGantiPassword::TfrmGantiPassword(QWidget* parent) : TfrmDialog(parent)
{
    setObjectName("frmGantiPassword");
    setWindowTitle("Ganti Password");

    auto* form = new QFormLayout(pnlData);
    form->setContentsMargins(16, 16, 16, 16);
    auto passwordEdit = [this](const char* name) {
        auto* edit = new QLineEdit(pnlData);
        edit->setObjectName(name);
        edit->setEchoMode(QLineEdit::Password);
        return edit;
    };
    edtPasswordLama = passwordEdit("edtPasswordLama");
    edtPasswordBaru = passwordEdit("edtPasswordBaru");
    edtUlangiPassword = passwordEdit("edtUlangiPassword");
    form->addRow("Password Lama", edtPasswordLama);
    form->addRow("Password Baru", edtPasswordBaru);
    form->addRow("Ulangi password baru", edtUlangiPassword);

    setTabOrder(edtPasswordLama, edtPasswordBaru);
    setTabOrder(edtPasswordBaru, edtUlangiPassword);
    // Tab moves through the three edits and then OK and Batal.
    setTabOrder(edtUlangiPassword, btnOK);
    setTabOrder(btnOK, btnBatal);
    edtPasswordLama->setFocus();
}

void TfrmGantiPassword::btnOKClick()
{
    const TGantiPassword::Check check =
        TGantiPassword::Validate(edtPasswordLama->text(), edtPasswordBaru->text(), edtUlangiPassword->text());
    // On any failed check the dialog stays open. A wrong old password puts focus on the
    // old-password edit, and every other failure puts it on the new-password edit.
    if (check != TGantiPassword::Ok) {
        ShowWarning(TGantiPassword::Message(check));
        (check == TGantiPassword::PasswordLamaSalah ? edtPasswordLama : edtPasswordBaru)->setFocus();
        return;
    }
    TGantiPassword::Save(edtPasswordBaru->text());
    ShowInfo("Password berhasil diganti");
    // accept closes the dialog with Accepted, which ShowChangePassword returns as true.
    accept();
}

bool ShowChangePassword(QWidget* parent, QAction* action)
{
    TfrmGantiPassword dialog(parent);
    // With no action given, the main window's "_GantiPassword" action is looked up. If that is
    // also null, the dialog opens without its title panel being shown.
    if (!action)
        action = TMdiFrame::MainAction("_GantiPassword");
    if (action) {
        dialog.setWindowIcon(action->icon());
        dialog.ShowTitleOfAction(action);
        dialog.pnlTitle->show();
    }
    return dialog.exec() == QDialog::Accepted;
}

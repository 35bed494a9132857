#pragma once

#include "framework/ui/TfrmDialog.h"

class QLabel;
class QLineEdit;

// The login dialog: user name and password checked against the `user` table; on success
// the session record TUser holds the user and the rights of his level.
class TfrmLogin : public TfrmDialog
{
    Q_OBJECT
public:
    explicit TfrmLogin(QWidget* parent = nullptr);

    QLabel* imgLogin = nullptr;
    QLineEdit* edtUsername = nullptr;
    QLineEdit* edtPassword = nullptr;

protected:
    void btnOKClick() override;
    void showEvent(QShowEvent* event) override;
};

// Shows the login dialog modally (created once, found again by its name "frmLogin");
// true when it closed with OK, that is when a user logged in. The caller then applies
// the logged-in state to the menu.
bool ShowLogin(QWidget* parent = nullptr);

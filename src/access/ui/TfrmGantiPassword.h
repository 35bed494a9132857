#pragma once

#include "framework/ui/TfrmDialog.h"

class QLineEdit;

// The logged-in user changes his own password.
class TfrmGantiPassword : public TfrmDialog
{
    Q_OBJECT
public:
    explicit TfrmGantiPassword(QWidget* parent = nullptr);

    QLineEdit* edtPasswordLama = nullptr;
    QLineEdit* edtPasswordBaru = nullptr;
    QLineEdit* edtUlangiPassword = nullptr;

protected:
    void btnOKClick() override;
};

// Shows the password-change dialog modally, with the title and icon of the main window's
// action (by default its "_GantiPassword"); true when the password was changed.
bool ShowChangePassword(QWidget* parent = nullptr, QAction* action = nullptr);

#pragma once

#include "framework/ui/TfrmBase.h"

class QFrame;
class QPushButton;

// The base of modal dialogs: a data panel above a button strip with OK and Cancel.
// OK has no result of its own: each dialog gives it its action by overriding btnOKClick
// (which typically ends with accept()). Cancel and Esc close with the cancel result.
// Opened modally centred on the main window (the default parent).
class TfrmDialog : public TfrmBase
{
    Q_OBJECT
public:
    explicit TfrmDialog(QWidget* parent = nullptr);

    QFrame* pnlData = nullptr;    // the dialog's controls go here
    QWidget* pnlButton = nullptr; // 41 pixels, title colour
    QPushButton* btnOK = nullptr;
    QPushButton* btnBatal = nullptr; // caption "Cancel"

protected:
    // The action of OK; errors are reported, EAbort keeps the dialog open silently.
    virtual void btnOKClick() {}
    QWidget* EscapeButton() const override;
    void showEvent(QShowEvent* event) override;
};

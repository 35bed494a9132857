/*
 * Builds the common dialog frame: a raised data panel fills the client area above a fixed-height
 * strip in the title colour, with OK and Cancel at its right. OK runs the overridable btnOKClick
 * through RunAction, and Cancel rejects the dialog directly. When the dialog is shown,
 * accelerators are assigned and the window is fixed at its laid-out size.
 */
#include "framework/ui/TfrmDialog.h"

#include "framework/ui/ButtonImages.h"
#include "framework/ui/MenuWindow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// With no parent given, the main window becomes the parent.
TfrmDialog::TfrmDialog(QWidget* parent) : TfrmBase(parent ? parent : TMdiFrame::MainWindow())
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    pnlTitle->hide();

    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnlData = new QFrame(clientArea());
    pnlData->setObjectName("pnlData");
    pnlData->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlData->setLineWidth(2);
    layout->addWidget(pnlData, 1);

    pnlButton = new QWidget(clientArea());
    pnlButton->setObjectName("pnlButton");
    pnlButton->setFixedHeight(41);
    pnlButton->setAutoFillBackground(true);
    QPalette pal = pnlButton->palette();
    pal.setColor(QPalette::Window, TitleColor());
    pnlButton->setPalette(pal);
    auto* buttons = new QHBoxLayout(pnlButton);
    buttons->setContentsMargins(8, 6, 8, 6);
    buttons->addStretch();
    btnOK = new QPushButton("OK", pnlButton);
    btnOK->setObjectName("btnOK");
    // Auto-default is off for both buttons, so focusing one does not make it the dialog's default
    // button for Enter.
    btnOK->setAutoDefault(false);
    btnBatal = new QPushButton("Cancel", pnlButton);
    btnBatal->setObjectName("btnBatal");
    btnBatal->setAutoDefault(false);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnBatal);
    layout->addWidget(pnlButton);

    SetGlyph(btnOK, biOK);
    SetGlyph(btnBatal, biBatal);
    // OK goes through RunAction, which handles errors from btnOKClick. Cancel needs no handler of
    // its own and rejects at once.
    connect(btnOK, &QPushButton::clicked, this, [this] { RunAction(this, [this] { btnOKClick(); }); });
    connect(btnBatal, &QPushButton::clicked, this, &QDialog::reject);

    // Client area as designed: 411 x 250.
    resize(411, 250);
}

QWidget* TfrmDialog::EscapeButton() const
{
    return btnBatal;
}

void TfrmDialog::showEvent(QShowEvent* event)
{
    // Every button of a dialog is pressed with Alt and its letter too.
    AssignAccelerators(this, {btnOK, btnBatal});
    AssignAccelerators(this);
    TfrmBase::showEvent(event);
    // A single fixed border: the size as laid out, not resizable.
    setFixedSize(size().expandedTo(minimumSizeHint()));
}

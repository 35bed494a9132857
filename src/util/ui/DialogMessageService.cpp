/*
 * Shows the MessageService calls as modal Qt dialogs. Message boxes and file choosers are parented
 * to the active window, or left top-level when no window is active. Confirmations get Indonesian
 * Yes and No buttons and default to No.
 */
#include "util/ui/DialogMessageService.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

bool DialogMessageService::show(Kind kind, const QString& text)
{
    QWidget* parent = QApplication::activeWindow();
    const QString title = QApplication::applicationName();
    switch (kind) {
    case Confirm: {
        // The confirmation uses a fixed title, while the other kinds use the application name.
        QMessageBox box(QMessageBox::Question, "Konfirmasi", text, QMessageBox::Yes | QMessageBox::No,
                        parent);
        // The & in each label makes Alt+Y and Alt+T shortcuts.
        box.setButtonText(QMessageBox::Yes, "&Ya");
        box.setButtonText(QMessageBox::No, "&Tidak");
        // With No as the default, pressing Enter by habit never confirms.
        box.setDefaultButton(QMessageBox::No);
        // Closing the box with Escape or the window button gives No.
        return box.exec() == QMessageBox::Yes;
    }
    case Info:
        QMessageBox::information(parent, title, text);
        return true;
    case Warning:
        QMessageBox::warning(parent, title, text);
        return true;
    case Error:
        QMessageBox::critical(parent, title, text);
        return true;
    }
    return true;
}

QString DialogMessageService::openFileName(const QString& caption, const QString& dir, const QString& filter)
{
    // An empty result from QFileDialog means cancelled, as the MessageService contract requires.
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, dir, filter);
}

QString DialogMessageService::saveFileName(const QString& caption, const QString& dir, const QString& filter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, dir, filter);
}

QString DialogMessageService::folderName(const QString& caption, const QString& dir)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, dir);
}

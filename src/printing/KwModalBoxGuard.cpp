/*
 * A timer polls the active modal widget every 20 ms. If that widget is a message box, the box is
 * closed with Ok and its text, or its title when the text is blank, is added to the messages.
 */
#include "printing/KwModalBoxGuard.h"

#include <QApplication>
#include <QMessageBox>

TKwModalBoxGuard::TKwModalBoxGuard()
{
    m_timer.setInterval(20);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { sweep(); });
    // The timer starts only under a QApplication, since message boxes need one.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        m_timer.start();
}

TKwModalBoxGuard::~TKwModalBoxGuard() = default;

void TKwModalBoxGuard::sweep()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box)
        return;
    const QString text = box->text().trimmed();
    m_messages << (text.isEmpty() ? box->windowTitle() : text);
    box->done(QMessageBox::Ok);
}

/*
 * Wraps a QProgressDialog held through a QPointer, so a progress callback can tell whether the box
 * still exists. The constructor starts the box as a moving bar. Callback, or Attach, gives the
 * renderer a lambda that switches the box to a counted range and reports "Batal". The destructor
 * detaches the renderer before it deletes the dialog.
 */
#include "printing/ui/KwReportProgressBox.h"

#include "util/KwNumber.h"

#include <QApplication>
#include <QProgressDialog>

TKwReportProgressBox::TKwReportProgressBox(QWidget* parent, const QString& stage)
{
    // With no parent given, the box is placed over the active window.
    m_dialog = new QProgressDialog(parent ? parent : QApplication::activeWindow());
    m_dialog->setObjectName(QStringLiteral("dlgProgresLaporan"));
    m_dialog->setWindowTitle(QStringLiteral("Laporan"));
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setCancelButtonText(QStringLiteral("Batal"));
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(500);
    m_dialog->setMinimumWidth(360);
    m_dialog->setLabelText(stage.isEmpty() ? QStringLiteral("Menyiapkan laporan") : stage);
    // A 0..0 range shows a moving bar; the first counted call replaces it with a real range.
    m_dialog->setRange(0, 0);
}

TKwReportProgressBox::~TKwReportProgressBox()
{
    // The renderer stops reporting here before the dialog is deleted.
    if (m_renderer)
        m_renderer->setProgress(nullptr);
    delete m_dialog.data();
}

void TKwReportProgressBox::Attach(TKwReportRenderer* renderer)
{
    m_renderer = renderer;
    m_renderer->setProgress(Callback());
}

TKwReportProgress TKwReportProgressBox::Callback()
{
    QPointer<QProgressDialog> dialog = m_dialog;
    return [dialog](int done, int total, const QString& stage) {
        // Once the dialog is gone the QPointer is null, and answering true lets the step go on
        // without a box.
        if (!dialog)
            return true;
        const auto count = [](int n) { return KwNumber::Format(QString::number(n), QStringLiteral(",0")); };
        // The range is set only when the total changes: the first call with total 50000 turns the
        // moving bar into 0..50000.
        if (dialog->maximum() != total)
            dialog->setRange(0, total);
        dialog->setLabelText(QStringLiteral("%1 (%2 dari %3)").arg(stage, count(done), count(total)));
        // qMin keeps the value in range, so 50001 of 50000 shows as 50000.
        dialog->setValue(qMin(done, total)); // lets the box paint and "Batal" be pressed
        return !dialog->wasCanceled();
    };
}

void TKwReportProgressBox::SetBusy(const QString& stage)
{
    if (!m_dialog)
        return;
    m_dialog->setRange(0, 0);
    m_dialog->setLabelText(stage);
}

bool TKwReportProgressBox::Cancelled() const
{
    return m_dialog && m_dialog->wasCanceled();
}

QProgressDialog* TKwReportProgressBox::Dialog() const
{
    return m_dialog.data();
}

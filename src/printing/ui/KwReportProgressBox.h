#pragma once

#include "printing/KwReportRenderer.h"

#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

// How far a long report step has come, in a box over the program that shows itself only when
// the step lasts longer than half a second: the stage with its count ("Menyusun laporan
// (12.000 dari 50.000)"), or a moving bar while nothing can be counted (reading the rows), and
// "Batal", which stops the step. Closed when it goes out of scope.
class TKwReportProgressBox
{
public:
    explicit TKwReportProgressBox(QWidget* parent, const QString& stage = QString());
    ~TKwReportProgressBox();
    TKwReportProgressBox(const TKwReportProgressBox&) = delete;
    TKwReportProgressBox& operator=(const TKwReportProgressBox&) = delete;

    // For TKwReportRenderer::setProgress: shows the count, answers false once "Batal" is pressed.
    TKwReportProgress Callback();
    // The renderer reports here until the box goes out of scope.
    void Attach(TKwReportRenderer* renderer);
    // A stage without count: the bar moves while the program waits.
    void SetBusy(const QString& stage);
    bool Cancelled() const;
    QProgressDialog* Dialog() const;

private:
    QPointer<QProgressDialog> m_dialog;
    TKwReportRenderer* m_renderer = nullptr;
};

#pragma once

#include "framework/ui/TfrmDialog.h"

class QLabel;
class QPlainTextEdit;

// The About box: the program's icon, its name and what it is for. Fades out on close.
class TfrmAbout : public TfrmDialog
{
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    // Creates the box, shows it modally and frees it.
    static void ShowAbout(QWidget* parent = nullptr);

    QLabel* imgIcon = nullptr;
    QLabel* lblAppName = nullptr;
    QPlainTextEdit* mmoText = nullptr;

    // Opacity as 0..255 (255 until the box closes, 0 when the fade has ended).
    int AlphaBlendValue() const { return m_alpha; }

protected:
    void btnOKClick() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void fadeOut();
    int m_alpha = 255;
    bool m_faded = false;
};

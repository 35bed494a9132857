#pragma once

#include "framework/ui/TfrmDialog.h"

#include <QImage>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TKwDataset;
class TKwDBGrid;

// "Setting Program": the company profile printed on documents and reports (name, address,
// phone, fax, logo) on the page "Perusahaan", and the prefixes of the document numbers on
// the page "Nota". OK checks the name and address and writes the settings store; a prefix
// is written as soon as its row is left, whatever the dialog's result.
class TfrmSettingProgram : public TfrmDialog
{
    Q_OBJECT
public:
    explicit TfrmSettingProgram(QWidget* parent = nullptr);
    ~TfrmSettingProgram() override;

    // The picture shown as the logo (null for none).
    const QImage& Logo() const { return m_logo; }
    void SetLogo(const QImage& picture);
    // Asks for a JPEG file (MessageService) and shows it.
    void ChooseLogo();
    void ClearLogo();
    // Writes a pending prefix edit of the "Nota" grid.
    void PostPrefix();

    QTabWidget* pgcSetting = nullptr;
    QWidget* tsPerusahaan = nullptr;
    QWidget* tsNota = nullptr;
    QLineEdit* edtNama = nullptr;
    QPlainTextEdit* memAlamat = nullptr;
    QLineEdit* edtTelp = nullptr;
    QLineEdit* edtFax = nullptr;
    QLabel* imgLogo = nullptr;
    QLabel* lblLogo = nullptr;
    QPushButton* btnGantiLogo = nullptr;
    QPushButton* btnHapusLogo = nullptr;
    TKwDBGrid* dbgNota = nullptr;
    TKwDataset* qryNota = nullptr;

protected:
    void btnOKClick() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPerusahaan();
    void buildNota();
    void showLogo();

    QImage m_logo;
};

// Opens the dialog modally after the rights test of its menu entry (refused: the error box
// "Anda tidak diperkenankan mengakses menu ini"). Returns the dialog's result.
int ShowSettingProgram(QWidget* parent = nullptr);

#pragma once

#include "framework/ui/TfrmDialog.h"

#include <functional>

class EDatabaseError;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// "Setting Database": the connection to the database server is set and tested here, a new
// database is created, and the database is backed up into a ".kwb" file and restored from
// one. "Simpan" (the dialog's OK) connects with the fields and stores them in the settings
// file. Test and create change the program's live connection even when the dialog is then
// cancelled.
class TfrmSettingDB : public TfrmDialog
{
    Q_OBJECT
public:
    explicit TfrmSettingDB(QWidget* parent = nullptr);

    // Fills the fields from the database module and ticks the check box when user name,
    // port and password are those of the built-in server (or empty), then applies it.
    void LoadFromModule();
    // While ticked: port 9393, user "root" and the built-in password, greyed.
    void ApplyServerBawaan();

    // The status list, one text per line.
    QStringList StatusLines() const;

    QLineEdit* edtServer = nullptr;
    QLineEdit* edtPort = nullptr;
    QLineEdit* edtUsername = nullptr;
    QLineEdit* edtPassword = nullptr;
    QLineEdit* edtDatabase = nullptr;
    QCheckBox* chkServerBawaan = nullptr;
    QPlainTextEdit* memKeterangan = nullptr;
    QListWidget* lstStatus = nullptr;
    QLabel* lblProses = nullptr;
    QProgressBar* pbProses = nullptr;
    QLineEdit* edtDirectory = nullptr;
    QPushButton* btnDirectory = nullptr;
    QPushButton* btnTestKoneksi = nullptr;
    QPushButton* btnBuatDatabase = nullptr;
    QPushButton* btnBackup = nullptr;
    QPushButton* btnRestore = nullptr;

protected:
    // "Simpan".
    void btnOKClick() override;

private:
    QWidget* BuildFields();
    QWidget* BuildKeterangan();
    QWidget* BuildStatus();
    QWidget* BuildBackupRestore();

    void btnTestKoneksiClick();
    void btnBuatDatabaseClick();
    void btnBackupClick();
    void btnRestoreClick();
    void btnDirectoryClick();

    // Connects the program's connection with the fields (database: the field's, or the one
    // given); starts the built-in server first when the fields name it.
    void ConnectWithFields(const QString& database = QString());
    // The error step of every button: the status line by the error's code.
    void ErrorStep(const EDatabaseError& e);
    // Runs a long step: wait cursor and the clicked button disabled until it ends; the
    // step returns whether the button is enabled afterwards. Errors the step lets through
    // are reported and leave the button enabled.
    void LongStep(QPushButton* button, const std::function<bool()>& step);
    void ShowProgress(const QString& step, int percent);
    void HideProgress();

    void AddStatus(const QString& line);
    void AppendStatus(const QString& text);
};

// Creates the dialog, fills it from the database module and shows it modally; true when it
// closed with "Simpan".
bool ShowDatabaseSettings();

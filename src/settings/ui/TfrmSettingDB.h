#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The database settings dialog "Setting Database": the connection fields, the check box of the
// program's own server, and "Simpan", which connects with the fields and, when that works,
// writes them to the settings file. (Test, create, backup and restore are still to come.)
class TfrmSettingDB : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSettingDB(QWidget* parent = nullptr);

    QLineEdit* edtServer = nullptr;
    QLineEdit* edtPort = nullptr;
    QLineEdit* edtUsername = nullptr;
    QLineEdit* edtPassword = nullptr;
    QLineEdit* edtDatabase = nullptr;
    QCheckBox* chkServerBawaan = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* btnSimpan = nullptr;
    QPushButton* btnBatal = nullptr;

    // Fills the fields from the database module and ticks the check box when the user name,
    // port and password are those of the program's own server (or empty).
    void LoadFromModule();
    // While ticked: port 9393, user root, password of the own server, not editable.
    void ApplyServerBawaan();

private:
    void btnSimpanClick();
    void addStatus(const QString& line);
};

// Creates the dialog, fills it from the database module and shows it modally; true when it
// closed with OK (the settings were saved).
bool ShowDatabaseSettings();

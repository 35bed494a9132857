#pragma once

#include "framework/ui/TfrmDataDtl.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

// "Data User": the program's users, their level, employee and password. The password is
// typed only while a row is added or changed (stored as its md5); the logged-in user's own
// row, the built-in users and the last administrator are protected.
class TfrmDataUser : public TfrmDataDtl
{
    Q_OBJECT
public:
    explicit TfrmDataUser(QWidget* parent = nullptr);

    // Re-reads the levels the list offers.
    void LoadLookups();
    // Opens the level list as a picker and puts the chosen level into the row.
    void PickLevel();
    // Opens the employee picker (CariKaryawan) and puts the chosen employee into the row.
    void PickKaryawan();

    QLineEdit* edtUName = nullptr;
    QLineEdit* edtNama = nullptr;
    QLabel* lblPassword = nullptr;
    QLineEdit* edtPassword = nullptr;
    QCheckBox* chkGantiPassword = nullptr;
    QComboBox* cbLevel = nullptr;
    QToolButton* btnLevel = nullptr;
    QLineEdit* edtKaryawan = nullptr; // the employee's name, chosen with btnKaryawan (F4)
    QToolButton* btnKaryawan = nullptr;
    QCheckBox* chkAktif = nullptr;

protected:
    void BeforePost() override;
    void PostExecute() override;
    void EditExecute() override;
    void DeleteExecute() override;
    void ListStateChanged(TKwDataset::State state) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildDetail();
    void showPassword(TKwDataset::State state);
    int currentUser() const;
};

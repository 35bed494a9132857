#pragma once

#include "master/MasterRecords.h"
#include "master/ui/TfrmMasterTable.h"

// The employees: number, identity data and position. The list joins the position's name and
// its department; the row is written to `karyawan` alone.
class TfrmDataKaryawan : public TfrmMasterTable
{
    Q_OBJECT
public:
    static constexpr int MenuId = 5;
    explicit TfrmDataKaryawan(QWidget* parent = nullptr);

    QToolButton* btnCariJabatan = nullptr;

private:
    void CariJabatanClick();
};

TfrmDataKaryawan* ShowDataKaryawan();
// On a choice the record gets the employee with the position's name and its department.
bool CariKaryawan(const QString& searchText, TDataKaryawan& data);

#pragma once

#include "master/MasterRecords.h"
#include "master/ui/TfrmMasterTable.h"

// The positions, each in a department. The list shows the department's name; the row is
// written to `jabatan` alone, and its department is chosen only through the search button.
class TfrmDataJabatan : public TfrmMasterTable
{
    Q_OBJECT
public:
    static constexpr int MenuId = 4;
    explicit TfrmDataJabatan(QWidget* parent = nullptr);

    QToolButton* btnCariDepartemen = nullptr;

private:
    void CariDepartemenClick();
};

TfrmDataJabatan* ShowDataJabatan();
bool CariJabatan(const QString& searchText, TDataJabatan& data);

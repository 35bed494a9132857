#pragma once

#include "master/MasterRecords.h"
#include "master/ui/TfrmMasterTable.h"

// The departments that positions belong to.
class TfrmDepartemen : public TfrmMasterTable
{
    Q_OBJECT
public:
    static constexpr int MenuId = 28;
    explicit TfrmDepartemen(QWidget* parent = nullptr);
};

// Opens the window as the one child window of its class (right haStatus on its menu entry).
TfrmDepartemen* ShowDepartemen();
// The window as a chooser; the record's key stays null when nothing was chosen.
bool CariDepartemen(const QString& searchText, TDataDepartemen& data);

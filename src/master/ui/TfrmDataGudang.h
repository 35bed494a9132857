#pragma once

#include "master/MasterRecords.h"
#include "master/ui/TfrmMasterTable.h"

// The warehouses and store rooms.
class TfrmDataGudang : public TfrmMasterTable
{
    Q_OBJECT
public:
    static constexpr int MenuId = 8;
    explicit TfrmDataGudang(QWidget* parent = nullptr);
};

// Opens the window as the one child window of its class (right haStatus on its menu entry).
TfrmDataGudang* ShowDataGudang();
// The window as a chooser; the record's key stays null when nothing was chosen.
bool CariGudang(const QString& searchText, TDataGudang& data);

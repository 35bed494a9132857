#pragma once

#include "master/MasterRecords.h"
#include "master/ui/TfrmMasterTable.h"

// The units of measure.
class TfrmDataSatuan : public TfrmMasterTable
{
    Q_OBJECT
public:
    static constexpr int MenuId = 10;
    explicit TfrmDataSatuan(QWidget* parent = nullptr);
};

// Opens the window as the one child window of its class (right haStatus on its menu entry).
TfrmDataSatuan* ShowDataSatuan();
// The window as a chooser; the record's key stays null when nothing was chosen.
bool CariSatuan(const QString& searchText, TDataSatuan& data);

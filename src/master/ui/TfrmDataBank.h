#pragma once

#include "master/MasterRecords.h"
#include "master/ui/TfrmMasterTable.h"

// The banks that debts are paid through.
class TfrmDataBank : public TfrmMasterTable
{
    Q_OBJECT
public:
    static constexpr int MenuId = 13;
    explicit TfrmDataBank(QWidget* parent = nullptr);
};

// Opens the window as the one child window of its class (right haStatus on its menu entry).
TfrmDataBank* ShowDataBank();
// The window as a chooser; the record's key stays null when nothing was chosen.
bool CariBank(const QString& searchText, TDataBank& data);

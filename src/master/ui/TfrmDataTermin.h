#pragma once

#include "master/MasterRecords.h"
#include "master/ui/TfrmMasterTable.h"

// The payment terms: their length in days, months and years.
class TfrmDataTermin : public TfrmMasterTable
{
    Q_OBJECT
public:
    static constexpr int MenuId = 9;
    explicit TfrmDataTermin(QWidget* parent = nullptr);
};

// Opens the window as the one child window of its class (right haStatus on its menu entry).
TfrmDataTermin* ShowDataTermin();
// The window as a chooser; the record's key stays null when nothing was chosen.
bool CariTermin(const QString& searchText, TDataTermin& data);

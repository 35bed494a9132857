#pragma once

#include "master/MasterRecords.h"
#include "master/ui/TfrmMasterTable.h"

// The brands of items.
class TfrmDataMerk : public TfrmMasterTable
{
    Q_OBJECT
public:
    static constexpr int MenuId = 11;
    explicit TfrmDataMerk(QWidget* parent = nullptr);
};

// Opens the window as the one child window of its class (right haStatus on its menu entry).
TfrmDataMerk* ShowDataMerk();
// The window as a chooser; the record's key stays null when nothing was chosen.
bool CariMerk(const QString& searchText, TDataMerk& data);

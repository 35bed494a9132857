#pragma once

#include "master/MasterRecords.h"
#include "master/ui/TfrmMasterTable.h"

// The suppliers and the highest debt allowed to each.
class TfrmDataSupplier : public TfrmMasterTable
{
    Q_OBJECT
public:
    static constexpr int MenuId = 7;
    explicit TfrmDataSupplier(QWidget* parent = nullptr);
};

// Opens the window as the one child window of its class (right haStatus on its menu entry).
TfrmDataSupplier* ShowDataSupplier();
// The window as a chooser; the record's key stays null when nothing was chosen.
bool CariSupplier(const QString& searchText, TDataSupplier& data);

#pragma once

#include "master/MasterRecords.h"
#include "master/ui/TfrmMasterTable.h"

// The types of items, kept in the order of their key.
class TfrmDataTipe : public TfrmMasterTable
{
    Q_OBJECT
public:
    static constexpr int MenuId = 12;
    explicit TfrmDataTipe(QWidget* parent = nullptr);
};

// Opens the window as the one child window of its class (right haStatus on its menu entry).
TfrmDataTipe* ShowDataTipe();
// The window as a chooser; the record's key stays null when nothing was chosen.
bool CariTipe(const QString& searchText, TDataTipe& data);

#pragma once

#include "db/KwDataset.h"

#include <QString>

// A master window as a modal chooser: the search text fills its search box ("NewData" starts
// a new row when the user may add); when the user chooses a row, read copies it into the
// record. The window is created without owner and destroyed afterwards.
template <class TWindow, class TRecord>
bool PickMaster(const QString& searchText, TRecord& record, void (*read)(const TKwDataset&, TRecord&))
{
    TWindow window;
    if (!window.ExecPick(searchText))
        return false;
    read(*window.qryDaftar, record);
    return true;
}

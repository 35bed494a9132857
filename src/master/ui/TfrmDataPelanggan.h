#pragma once

#include "master/MasterRecords.h"
#include "master/ui/TfrmMasterTable.h"

// The customers (requesters): identity card, price level and receivable limit.
class TfrmDataPelanggan : public TfrmMasterTable
{
    Q_OBJECT
public:
    static constexpr int MenuId = 6;
    explicit TfrmDataPelanggan(QWidget* parent = nullptr);
};

// Opens the window as the one child window of its class (right haStatus on its menu entry).
TfrmDataPelanggan* ShowDataPelanggan();
// The window as a chooser; the record's key stays null when nothing was chosen.
bool CariPelanggan(const QString& searchText, TDataPelanggan& data);

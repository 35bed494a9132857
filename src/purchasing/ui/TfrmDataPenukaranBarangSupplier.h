#pragma once

#include "trade/ui/TfrmDataPenukaran.h"

// "Data Penukaran Barang Supplier": the register of exchanges with suppliers.
class TfrmDataPenukaranBarangSupplier : public TfrmDataPenukaran
{
    Q_OBJECT
public:
    explicit TfrmDataPenukaranBarangSupplier(QWidget* parent = nullptr);
};

// Opens the register as a child window of the main window (needs the view right).
TfrmDataPenukaranBarangSupplier* ShowDataPenukaranSupplier(QAction* action = nullptr);

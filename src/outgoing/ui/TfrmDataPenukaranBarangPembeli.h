#pragma once

#include "trade/ui/TfrmDataPenukaran.h"

// "Data Penukaran Barang Pelanggan": the register of exchanges with customers.
class TfrmDataPenukaranBarangPembeli : public TfrmDataPenukaran
{
    Q_OBJECT
public:
    explicit TfrmDataPenukaranBarangPembeli(QWidget* parent = nullptr);
};

// Opens the register as a child window of the main window (needs the view right).
TfrmDataPenukaranBarangPembeli* ShowDataPenukaranPelanggan(QAction* action = nullptr);

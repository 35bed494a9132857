#pragma once

#include "trade/ui/TfrmPenukaran.h"

// "Penukaran Barang Pelanggan": the exchange window over the exchange logic's configuration for
// customers (goods out referred to).
class TfrmPenukaranBarangPembeli : public TfrmPenukaran
{
    Q_OBJECT
public:
    explicit TfrmPenukaranBarangPembeli(QWidget* parent = nullptr);
};

// Opens it modally for a new exchange (empty number), "Ubah" or "Penukaran" of a stored one.
bool ShowPenukaranPelanggan(const QString& number, TExchangeDocument::Mode mode, QAction* refresh);

#pragma once

#include "trade/ui/TfrmPenukaran.h"

// "Penukaran Barang Supplier": the exchange window over the exchange logic's configuration for
// suppliers (goods receipt referred to).
class TfrmPenukaranBarangSupplier : public TfrmPenukaran
{
    Q_OBJECT
public:
    explicit TfrmPenukaranBarangSupplier(QWidget* parent = nullptr);
};

// Opens it modally for a new exchange (empty number), "Ubah" or "Penukaran" of a stored one.
bool ShowPenukaranSupplier(const QString& number, TExchangeDocument::Mode mode, QAction* refresh);

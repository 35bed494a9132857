/*
 * The customer variant of the exchange window: the base window does all the work over the
 * WithCustomer configuration, and ShowPenukaranPelanggan opens it through ShowPenukaran with a
 * factory for this class.
 */
#include "outgoing/ui/TfrmPenukaranBarangPembeli.h"

TfrmPenukaranBarangPembeli::TfrmPenukaranBarangPembeli(QWidget* parent)
    : TfrmPenukaran(TExchangeDocument::WithCustomer(), parent)
{
    setObjectName("frmPenukaranBarangPembeli");
}

bool ShowPenukaranPelanggan(const QString& number, TExchangeDocument::Mode mode, QAction* refresh)
{
    return ShowPenukaran(TExchangeDocument::WithCustomer(), number, mode, refresh,
                         [] { return new TfrmPenukaranBarangPembeli(); });
}

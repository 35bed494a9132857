/*
 * Binds the generic exchange window to the exchange document's supplier configuration;
 * ShowPenukaranSupplier opens it through ShowPenukaran with a factory that creates this window.
 */
#include "purchasing/ui/TfrmPenukaranBarangSupplier.h"

TfrmPenukaranBarangSupplier::TfrmPenukaranBarangSupplier(QWidget* parent)
    : TfrmPenukaran(TExchangeDocument::WithSupplier(), parent)
{
    setObjectName("frmPenukaranBarangSupplier");
}

bool ShowPenukaranSupplier(const QString& number, TExchangeDocument::Mode mode, QAction* refresh)
{
    return ShowPenukaran(TExchangeDocument::WithSupplier(), number, mode, refresh,
                         [] { return new TfrmPenukaranBarangSupplier(); });
}

/*
 * Builds the supplier-exchange register on the shared exchange register, fixed to the supplier
 * kind of exchange document, with TfrmPenukaranBarangSupplier opened for its entries.
 */
#include "purchasing/ui/TfrmDataPenukaranBarangSupplier.h"

#include "framework/ui/TRegisterCategoryPanel.h"
#include "purchasing/ui/TfrmPenukaranBarangSupplier.h"

TfrmDataPenukaranBarangSupplier::TfrmDataPenukaranBarangSupplier(QWidget* parent)
    : TfrmDataPenukaran(
          TExchangeDocument::WithSupplier(), [] { return new TfrmPenukaranBarangSupplier(); }, parent)
{
    setObjectName("frmDataPenukaranBarangSupplier");
}

TfrmDataPenukaranBarangSupplier* ShowDataPenukaranSupplier(QAction* action)
{
    TfrmDataPenukaranBarangSupplier* w =
        ShowRegister<TfrmDataPenukaranBarangSupplier>(TExchangeDocument::WithSupplier().def.menuId, action);
    // The category panel starts folded; the null check covers ShowRegister giving no window.
    if (w)
        w->pnlSortir->SetExpanded(false);
    return w;
}

/*
 * Register of exchanges with customers. It is the shared exchange register set up with
 * TExchangeDocument::WithCustomer() and a factory for the customer exchange window.
 * ShowDataPenukaranPelanggan opens it under that definition's menu id with its category panel
 * collapsed.
 */
#include "outgoing/ui/TfrmDataPenukaranBarangPembeli.h"

#include "framework/ui/TRegisterCategoryPanel.h"
#include "outgoing/ui/TfrmPenukaranBarangPembeli.h"

TfrmDataPenukaranBarangPembeli::TfrmDataPenukaranBarangPembeli(QWidget* parent)
    : TfrmDataPenukaran(
          TExchangeDocument::WithCustomer(), [] { return new TfrmPenukaranBarangPembeli(); }, parent)
{
    setObjectName("frmDataPenukaranBarangPembeli");
}

TfrmDataPenukaranBarangPembeli* ShowDataPenukaranPelanggan(QAction* action)
{
    TfrmDataPenukaranBarangPembeli* w =
        ShowRegister<TfrmDataPenukaranBarangPembeli>(TExchangeDocument::WithCustomer().def.menuId, action);
    if (w)
        w->pnlSortir->SetExpanded(false);
    return w;
}

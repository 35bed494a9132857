#pragma once

#include "framework/ui/TfrmDataDtlOpt.h"
#include "outgoing/TDataOrderKeluar.h"

class TRegisterCategoryPanel;

// "Data Permintaan Barang Keluar": the register of outgoing orders, with its "Sortir >>"
// category filter (brand, type, requester, item), "Cetak" and the order's note (kind 10).
class TfrmDataOrderKeluar : public TfrmDataDtlOpt
{
    Q_OBJECT
public:
    explicit TfrmDataOrderKeluar(QWidget* parent = nullptr);

    static TRegisterDef Register();

    TRegisterCategoryPanel* pnlSortir = nullptr;

protected:
    void AdjustListQuery(TRegisterQuery& query) const override;
    QString ReportSQL() const override;
};

// Opens the register as a child window of the main window (menu "Order Barang Keluar").
TfrmDataOrderKeluar* ShowDataOrderKeluar(QAction* action = nullptr);

// The order picker of goods out: the register in pick mode over the posted orders that are
// not fully issued (any date), the search text in its search box. False (and
// data.noorderkeluar empty) when nothing was chosen.
bool PickOrderKeluar(const QString& searchText, TDataOrderKeluar& data);

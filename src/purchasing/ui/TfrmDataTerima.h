#pragma once

#include "framework/ui/TfrmDataDtlOpt.h"
#include "purchasing/TDataTerima.h"

#include <functional>

class TRegisterCategoryPanel;

// "Data Penerimaan Barang": the register of goods receipts, with posting and unposting
// through the document store, its "Sortir >>" category filter (warehouse, brand, type,
// supplier, item), "Cetak", "Cetak Detail", the receipt's nota (kind 2) and "&Retur", which
// opens the purchase return of a posted receipt.
class TfrmDataTerima : public TfrmDataDtlOpt
{
    Q_OBJECT
public:
    explicit TfrmDataTerima(QWidget* parent = nullptr);

    static TRegisterDef Register();
    // A posted receipt is neither changed nor deleted, and unposted only without a return or a
    // payment; an unposted one can be changed, deleted and posted.
    static TRegisterRowState RowState(const TKwDataset& list);
    // What "&Retur" opens for a receipt number, the register's filter as refresh callback
    // (the purchase return window sets it; until then it says the window is not there).
    static std::function<void(const QString& nofaktur, QAction* refresh)>& ShowReturHook();

    // The rows of "Cetak" (the period's documents with their lines) and of "Cetak Detail".
    QString ReportSQL() const override;
    QString DetailSQL() const;

    TRegisterCategoryPanel* pnlSortir = nullptr;
    QAction* _Retur = nullptr;
    QAction* _CetakDetail = nullptr;
    QAction* _LayoutDetail = nullptr;

protected:
    void AdjustListQuery(TRegisterQuery& query) const override;
    void UpdateActions() override;

private:
    QString categoryConditions() const;
    void cetakDetail(bool design);
    void returExecute();
};

// Opens the register as a child window of the main window (menu "Penerimaan Barang").
TfrmDataTerima* ShowDataTerima(QAction* action = nullptr);

// The receipt picker: every receipt (no period) in pick mode, the keyword in its search box;
// conditions may narrow the list ("bl.posting = 1"). False (and data.nofaktur empty) when
// nothing was chosen.
bool CariTerima(const QString& keyword, TDataTerima& data, const QStringList& conditions = QStringList());

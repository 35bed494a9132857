#pragma once

#include "framework/ui/TfrmDataDtlOpt.h"
#include "purchasing/TDataOrder.h"

class TRegisterCategoryPanel;

// "Data Order Pembelian": the register of purchase orders, with its "Sortir >>" category
// filter (delivery to a warehouse or a supplier, brand, type, supplier, item), "Cetak",
// "Cetak Detail" (each line with what the receipts took of it) and the order's nota (kind 9).
class TfrmDataOrder : public TfrmDataDtlOpt
{
    Q_OBJECT
public:
    explicit TfrmDataOrder(QWidget* parent = nullptr);

    static TRegisterDef Register();
    // Received orders (partly or fully) can be neither changed, deleted nor unposted.
    static TRegisterRowState RowState(const TKwDataset& list);

    TRegisterCategoryPanel* pnlSortir = nullptr;
    QAction* _CetakDetail = nullptr;
    QAction* _LayoutDetail = nullptr;

protected:
    void AdjustListQuery(TRegisterQuery& query) const override;
    QString ReportSQL() const override;
    void UpdateActions() override;

private:
    QString categoryConditions(const QString& lineAlias) const;
    void cetakDetail(bool design);
};

// Opens the register as a child window of the main window (menu "Order Pembelian").
TfrmDataOrder* ShowDataOrder(QAction* action = nullptr);

// The order picker: the register in pick mode, listing the orders that meet the conditions
// (the receipt passes "ob.diterimapenuh = 0 AND ob.posting = 1"), the keyword in its search
// box. False (and data.noorder empty) when nothing was chosen.
bool CariOrder(const QString& keyword, const QStringList& conditions, TDataOrder& data);
// The same over a list of the caller's own with the register's columns (the debt payment's
// credit orders of one supplier, with their outstanding amount as sisaHutang).
bool CariOrder(const QString& keyword, const TRegisterQuery& list, TDataOrder& data);

#pragma once

#include "framework/ui/TfrmLap.h"
#include "stock/StockReport.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class TKwLookupEdit;
class TKwRollOut;

// "Laporan Stok Barang": the stock of every item per warehouse on a date, purchase orders
// against their receipts, against target stock and against minimum stock. The stock per date
// filters by warehouse, brand, type, item and category, the orders against receipts by
// supplier: a ticked filter opens its picker button, and must have a value when the report is
// prepared.
class TfrmLaporanStok : public TfrmLap
{
    Q_OBJECT
public:
    static constexpr int MenuId = 25;

    explicit TfrmLaporanStok(QWidget* parent = nullptr);

    // The filters as ticked and picked.
    TStockReportFilter Filter() const;

    void MenuWindowCreated() override;

    // One filter: its box and its lookup field (the chosen name, the key kept out of sight, and
    // the picker button, which F4 or Alt+Down in the field press too).
    struct TFilter
    {
        QCheckBox* chk = nullptr;
        TKwLookupEdit* lkp = nullptr;
        QLineEdit* edt = nullptr;   // lkp's name
        QToolButton* btn = nullptr; // lkp's button
        QString caption;            // "Gudang": the name CheckRequired reports
        // Opens the picker with the search text; gives back key and name, or false.
        std::function<bool(const QString&, QVariant&, QString&)> pick;
    };

    TKwRollOut* pnlSortir = nullptr;         // the stock per date's filters
    TKwRollOut* pnlSortirSupplier = nullptr; // the orders against receipts' filter
    TFilter fGudang, fMerk, fTipe, fBarang, fKategori, fSupplier;

private:
    void addFilter(TKwRollOut* panel, TFilter& filter, const QString& name, const QString& caption);
    void pickFilter(TFilter& filter);
    void checkFilters(const QVector<TFilter*>& filters);
};

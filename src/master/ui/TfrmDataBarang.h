#pragma once

#include "framework/ui/TfrmData.h"

#include <functional>
#include <memory>

class QComboBox;
class QToolButton;

// The item register: every item with its base unit, its level-1 price per base unit and its
// stock summed from the stock card; under the list, the stock of the current item in each of
// its warehouses. Adding and changing open the item editor.
class TfrmDataBarang : public TfrmData
{
    Q_OBJECT
public:
    static constexpr int MenuBarang = 15;

    explicit TfrmDataBarang(QWidget* parent = nullptr);
    ~TfrmDataBarang() override;

    // The spreadsheet imports ("Import Barang", "Import Gudang Barang"): each returns true when
    // rows were imported. Set by the import module; without them the menu says so.
    static std::function<bool()>& ImportBarangHook();
    static std::function<bool()>& ImportGudangBarangHook();

    void MenuWindowCreated() override;
    // Re-reads the list and the stock per warehouse; on the first row when `first`.
    void ReloadList(bool first);
    // Chooses the stock filter entry (0 "Semua barang", 1 "Barang dengan jumlah stock < minimum").
    void SetStockFilter(int index);

    QComboBox* cbxJumlahBarang = nullptr;
    QToolButton* btnImport = nullptr;
    TKwDataset* qryStok = nullptr;   // stock per warehouse of the current item
    TKwDataset* qryReport = nullptr; // the rows of the list report
    TKwDBGrid* dbgStok = nullptr;

protected:
    void RefreshExecute() override;
    void InsertExecute() override;
    void EditExecute() override;
    void CetakExecute() override;
    void UpdateActions() override;
    void AfterListOpen() override;

private:
    void buildExtras();
    void deleteItem();
    void readWarehouseStock();
    void stockFilterChanged();
    void runImport(const std::function<bool()>& import);
    bool belowMinimum() const;
};

// Opens the item register from the main window (rights of Barang; an open register is re-read
// on its first row).
TfrmDataBarang* ShowDataBarang(QAction* action = nullptr);

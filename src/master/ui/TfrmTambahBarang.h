#pragma once

#include "framework/ui/TfrmTransaksi.h"

#include <QVariant>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class TKwDataBinder;
class TKwDataset;
class TKwDBGrid;

// What a master chooser hands back to the item editor: the key (null when nothing was
// chosen) and the name.
struct TItemPick
{
    QVariant id;
    QString name;
};
using TItemPicker = std::function<bool(const QString& searchText, TItemPick& chosen)>;

// The choosers the item editor opens (units, categories, brands, types, warehouses): the
// master windows' pick functions; a test may answer them instead.
struct TItemPickers
{
    TItemPicker satuan;
    TItemPicker kategori; // with an empty filter expression
    TItemPicker merk;
    TItemPicker tipe;
    TItemPicker gudang;
};
TItemPickers& ItemPickers();

// The item editor: the item's own row (bound to the register's list row) on "Umum", its unit
// conversions on "Satuan", its warehouses on "Penyimpanan" and its selling prices per level
// on "Harga Jual", edited in working tables and saved together with the item.
class TfrmTambahBarang : public TfrmTransaksi
{
    Q_OBJECT
public:
    explicit TfrmTambahBarang(QWidget* parent = nullptr);
    ~TfrmTambahBarang() override;

    // Binds the editor to the register's list and starts a new row or changes the current one
    // (loading its prices, conversions and warehouses).
    void Open(TKwDataset* list, bool isNew);
    // Copies the item's child rows into the working tables.
    void LoadDetail(const QString& kodebarang);

    // Grid actions (also reached with the buttons and keys of the grids).
    void AddConversion();
    void ChooseConversionUnit();
    void DeleteConversion();
    void AddWarehouse();
    void ChooseWarehouse();
    void DeleteWarehouse();
    void AddPrice();
    void ChoosePriceUnit();
    void DeletePrice();
    // The checks of saving without writing: false (after the warning, back on "Umum") when a
    // required field is empty.
    bool PrepareSave();

    QTabWidget* pgcMain = nullptr;
    QWidget* tsUmum = nullptr;
    QWidget* tsSatuan = nullptr;
    QWidget* tsPenyimpanan = nullptr;
    QWidget* tsHarga = nullptr;
    QLineEdit* edtKode = nullptr;
    QLineEdit* edtBarcode = nullptr;
    QComboBox* cbxGrup = nullptr;
    QLineEdit* edtNama = nullptr;
    QPlainTextEdit* mmoMemo = nullptr;
    QLineEdit* edtKategori = nullptr;
    QLineEdit* edtSatuan = nullptr;
    QLineEdit* edtMerk = nullptr;
    QLineEdit* edtTipe = nullptr;
    QToolButton* btnKategori = nullptr;
    QToolButton* btnSatuan = nullptr;
    QToolButton* btnMerk = nullptr;
    QToolButton* btnTipe = nullptr;
    QCheckBox* chkBerpajak = nullptr;
    QCheckBox* chkMultiSatuan = nullptr;
    QCheckBox* chkTutup = nullptr;
    QCheckBox* chkKonsinyasi = nullptr;
    QLineEdit* edtTotalStok = nullptr;
    QLineEdit* edtStokMinimum = nullptr;
    QLineEdit* edtStokTarget = nullptr;
    QLineEdit* edtHargaBeli = nullptr;
    QLabel* lblSatuanBeli = nullptr;
    TKwDataset* qrySatuan = nullptr;
    TKwDataset* qryGudang = nullptr;
    TKwDataset* qryHarga = nullptr;
    TKwDBGrid* dbgSatuan = nullptr;
    TKwDBGrid* dbgGudang = nullptr;
    TKwDBGrid* dbgHarga = nullptr;

protected:
    void btnSimpanClick() override;
    QWidget* EscapeButton() const override { return nullptr; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUmum();
    QWidget* buildGridPage(const QString& name, TKwDBGrid*& grid, TKwDataset* ds,
                           const QList<QPair<QString, std::function<void()>>>& buttons);
    void pick(const TItemPicker& picker, QLineEdit* edit, const QString& idField, const QString& nameField);
    void tabChanged(int index);
    void reopen(TKwDataset* ds);
    void postGrids();
    void requireEditing();
    QVariant baseUnitId() const;
    QString baseUnitName() const;

    TKwDataset* m_list = nullptr;
    TKwDataBinder* m_binder = nullptr;
    int m_lastTab = 0;
    bool m_switching = false;
};

// Ends the add or change of the register's row without writing it (closing the editor
// without saving).
void CancelItemRow(TKwDataset* list);

// Opens the editor modally on the register's list (a new row or the current one) after the
// rights test of Barang; `afterClose` runs whenever the editor closes, saved or not.
void ShowTambahBarang(TKwDataset* list, bool isNew, const std::function<void()>& afterClose);

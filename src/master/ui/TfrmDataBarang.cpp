/*
 * Builds the item register on top of TfrmData. The list query qryDaftar is paired with a read-only
 * stock-per-warehouse query, qryStok, shown under the list, and a read-only qryReport that feeds
 * the printed report. A row change or a list reset re-reads qryStok for the current item code. The
 * stock filter swaps the SQL of both the list and the report and then reloads. Adding and changing
 * open the item editor, which reloads the list when it is done. The Import menu runs hooks set
 * from outside and reloads only when a hook reports imported rows.
 */
#include "master/ui/TfrmDataBarang.h"

#include "access/HakAkses.h"
#include "db/KwDBModule.h"
#include "db/TypeUnit.h"
#include "framework/ui/ButtonImages.h"
#include "framework/ui/MenuWindow.h"
#include "master/ItemStore.h"
#include "master/ui/TfrmTambahBarang.h"
#include "util/KwFunctions.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Wait cursor for a step that reads the whole list.
struct TWaitCursor
{
    // The cursor is restored in the destructor, so it comes back even when the step throws.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Makes a 75-wide column under a shared header group; the three stock columns all use the group
// "Stok".
TKwColumn grouped(const QString& field, const QString& title, const QString& group)
{
    TKwColumn c(field, title, 75);
    c.group = group;
    return c;
}

} // namespace

// Function-local statics, so a hook set once applies to every register window; an empty hook makes
// runImport show a notice instead.
std::function<bool()>& TfrmDataBarang::ImportBarangHook()
{
    static std::function<bool()> hook;
    return hook;
}

std::function<bool()>& TfrmDataBarang::ImportGudangBarangHook()
{
    static std::function<bool()> hook;
    return hook;
}

TfrmDataBarang::TfrmDataBarang(QWidget* parent) : TfrmData(parent)
{
    setObjectName("frmDataBarang");
    setWindowTitle("Daftar Barang");
    qryStok = new TKwDataset(this);
    qryStok->setReadOnly(true);
    qryReport = new TKwDataset(this);
    qryReport->setReadOnly(true);

    // The list and report SQL take the stock filter as an argument; false matches the combo's
    // first entry, "Semua barang".
    qryDaftar->setSQL(ItemStore::ListSQL(false));
    ItemStore::SetListStatements(*qryDaftar);
    qryReport->setSQL(ItemStore::ReportSQL(false));

    QVector<TKwColumn> columns = {{"kodebarang", "Kode Barang", 110},
                                  {"nama", "Nama", 220},
                                  {"hargapokok", "Harga Pokok", 100},
                                  TKwColumn::Hidden("hargajual"),
                                  grouped("totalstok", "Total", "Stok"),
                                  grouped("stokminimum", "Minimum", "Stok"),
                                  grouped("stoktarget", "Target", "Stok"),
                                  {"grup", "Grup", 70},
                                  {"kategori", "Kategori", 110},
                                  {"merk", "Merk", 90},
                                  {"tipe", "Tipe", 90},
                                  {"satuan", "Satuan", 70},
                                  TKwColumn::Check("berpajak", "Berpajak", 70),
                                  TKwColumn::Check("multisatuan", "Multi Satuan", 90),
                                  TKwColumn::Check("konsinyasi", "Konsinyasi", 80),
                                  TKwColumn::Check("tutup", "Tutup", 50)};
    // Index 14 is the "konsinyasi" check column, so adding or moving a column above it hides a
    // different column.
    columns[14].visible = false;
    dbgDaftar->setColumns(columns);

    buildExtras();
    SetMenuRights(MenuBarang);
    OnDelete = [this]() { deleteItem(); };
    SetReport(ReportDir + "DataBarang.fr3", "Barang");
    // FReport is replaced only when SetReport created one. The replacement prints qryReport's
    // rows, which CetakExecute refreshes first.
    if (FReport) {
        // The report prints its own rows (one per warehouse of each item), not the list; its
        // preview shows inside the list's data panel like every list's.
        TKwListReport::Setup setup;
        setup.fileName = ReportDir + "DataBarang.fr3";
        setup.alias = "Barang";
        setup.dataset = qryReport;
        setup.previewIn = PreviewHost();
        setup.onPrepare = [this]() { PrepareReport(); };
        FReport = TKwListReport::Create(setup);
    }
    SetGlyph(btnTambah, 1);
    SetGlyph(btnUbah, 2);
    SetGlyph(btnHapus, 3);
    // Both a row change and a list reset re-read the stock grid, each through Run.
    connect(qryDaftar, &TKwDataset::currentRowChanged, this,
            [this]() { Run([this]() { readWarehouseStock(); }); });
    connect(qryDaftar, &TKwDataset::reset, this, [this]() { Run([this]() { readWarehouseStock(); }); });
}

TfrmDataBarang::~TfrmDataBarang() = default;

// Adds the stock grid under the list, the stock filter beside the search box and the Import menu
// button. It relies on pnlGrid's layout being a QVBoxLayout.
void TfrmDataBarang::buildExtras()
{
    // The stock per warehouse of the current item, under the list.
    auto* gridLayout = qobject_cast<QVBoxLayout*>(pnlGrid->layout());
    auto* stockPanel = new QWidget(pnlGrid);
    stockPanel->setObjectName("pnlStok");
    auto* stockLayout = new QVBoxLayout(stockPanel);
    stockLayout->setContentsMargins(0, 2, 0, 0);
    auto* stockTitle = new QLabel("Stok per gudang", stockPanel);
    dbgStok = new TKwDBGrid(stockPanel);
    dbgStok->setObjectName("dbgStok");
    dbgStok->setDataset(qryStok, {{"asalgudang", "Asal Gudang", 200}, {"stok", "Stok", 100}});
    dbgStok->setMaximumHeight(130);
    dbgStok->setFocusPolicy(Qt::ClickFocus);
    stockLayout->addWidget(stockTitle);
    stockLayout->addWidget(dbgStok);
    gridLayout->addWidget(stockPanel);

    // Stock filter beside the search box.
    cbxJumlahBarang = new QComboBox(pnlCari);
    cbxJumlahBarang->setObjectName("cbxJumlahBarang");
    cbxJumlahBarang->addItems({"Semua barang", "Barang dengan jumlah stock < minimum"});
    cbxJumlahBarang->setCurrentIndex(0);
    pnlCari->layout()->addWidget(cbxJumlahBarang);
    QWidget::setTabOrder(edtKeyword, cbxJumlahBarang); // Tab from the search box reaches it
    connect(cbxJumlahBarang, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this]() { Run([this]() { stockFilterChanged(); }); });

    // Import menu in the button strip.
    btnImport = new QToolButton(pnlButton);
    btnImport->setObjectName("btnImport");
    btnImport->setText("Import");
    btnImport->setPopupMode(QToolButton::InstantPopup);
    btnImport->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* menu = new QMenu(btnImport);
    menu->setObjectName("pmImport");
    QAction* importBarang = menu->addAction("Import Barang");
    importBarang->setObjectName("_ImportBarang");
    QAction* importGudang = menu->addAction("Import Gudang Barang");
    importGudang->setObjectName("_ImportGudangBarang");
    connect(importBarang, &QAction::triggered, this, [this]() { runImport(ImportBarangHook()); });
    connect(importGudang, &QAction::triggered, this, [this]() { runImport(ImportGudangBarangHook()); });
    btnImport->setMenu(menu);
    pnlButton->layout()->addWidget(btnImport);
    // The strip is kept at least 430 wide, or wider when its buttons, now including Import, need
    // more room.
    pnlButton->setMinimumWidth(qMax(430, pnlButton->layout()->minimumSize().width()));
}

void TfrmDataBarang::AfterListOpen()
{
    SetFieldFormats(qryDaftar);
}

// Both the index and the text must match, so renaming the entry here alone turns the filter off.
bool TfrmDataBarang::belowMinimum() const
{
    return cbxJumlahBarang->currentIndex() == 1 &&
           cbxJumlahBarang->currentText() == "Barang dengan jumlah stock < minimum";
}

void TfrmDataBarang::SetStockFilter(int index)
{
    cbxJumlahBarang->setCurrentIndex(index);
}

// The report takes the same filter as the list, so printing matches what is shown.
void TfrmDataBarang::stockFilterChanged()
{
    qryDaftar->setSQL(ItemStore::ListSQL(belowMinimum()));
    qryReport->setSQL(ItemStore::ReportSQL(belowMinimum()));
    ReloadList(true);
}

void TfrmDataBarang::MenuWindowCreated()
{
    Run([this]() { ReloadList(true); });
}

void TfrmDataBarang::ReloadList(bool first)
{
    // In the background: the list query sums the whole stock card. The stock per warehouse
    // follows when the rows are in (the list's reset).
    ReadList(first ? 2 : 0);
    readWarehouseStock();
}

void TfrmDataBarang::readWarehouseStock()
{
    // No code is read while the list is closed, empty or being edited; in those cases the stock
    // grid is simply closed.
    const QString code = qryDaftar->isActive() && !qryDaftar->isEmpty() && !qryDaftar->isEditing()
                             ? qryDaftar->field(qryDaftar->fieldIndex("kodebarang"))->asString()
                             : QString();
    if (code.isEmpty()) {
        qryStok->close();
        return;
    }
    const QString sql = ItemStore::WarehouseStockSQL(code);
    // An open query for the same item is not read again, so repeated signals for one item cost no
    // query.
    if (qryStok->isActive() && qryStok->sql() == sql)
        return;
    qryStok->setSQL(sql);
    qryStok->open();
    SetFieldFormats(qryStok);
}

void TfrmDataBarang::RefreshExecute()
{
    TfrmData::RefreshExecute();
    // Closed first so that the next call opens it again even when the item code, and so the SQL,
    // has not changed.
    qryStok->close();
    readWarehouseStock();
}

void TfrmDataBarang::InsertExecute()
{
    TfrmData::InsertExecute();
    // The editor's callback reloads the list without jumping back to the first row.
    ShowTambahBarang(qryDaftar, true, [this]() { Run([this]() { ReloadList(false); }); });
}

void TfrmDataBarang::EditExecute()
{
    TfrmData::EditExecute();
    // Nothing opens for an empty list or for a row whose code is blank after trimming.
    if (!qryDaftar->isActive() || qryDaftar->isEmpty() ||
        qryDaftar->fieldByName("kodebarang")->asString().trimmed().isEmpty())
        return;
    ShowTambahBarang(qryDaftar, false, [this]() { Run([this]() { ReloadList(false); }); });
}

void TfrmDataBarang::CetakExecute()
{
    {
        // The wait cursor's scope ends before the base print step, so the normal cursor is back
        // for the report.
        TWaitCursor wait;
        RefreshData(qryReport, 2);
    }
    TfrmData::CetakExecute();
}

void TfrmDataBarang::UpdateActions()
{
    TfrmData::UpdateActions();
    // A hidden window keeps the base class's state. Here Edit and Delete can only be switched off,
    // never on: they need an item code on top of whatever the base requires.
    if (!isVisible())
        return;
    const bool hasCode = qryDaftar->isActive() && !qryDaftar->isEmpty() &&
                         !qryDaftar->fieldByName("kodebarang")->asString().isEmpty();
    _Edit->setEnabled(_Edit->isEnabled() && hasCode);
    _Delete->setEnabled(_Delete->isEnabled() && hasCode);
}

void TfrmDataBarang::deleteItem()
{
    if (!CekHakAkses(MenuBarang, {haHapus}))
        ShowError(MsgTidakBerhak, true);
    const QString code = qryDaftar->fieldByName("kodebarang")->asString();
    if (code.isEmpty())
        return;
    try {
        ItemStore::DeleteItem(code);
    } catch (const EDatabaseError& e) {
        ShowWarning(ItemStore::DeleteErrorMessage(e));
        return;
    }
    // After a delete the list is re-read from its first row, since the deleted row is gone.
    ReloadList(true);
}

void TfrmDataBarang::runImport(const std::function<bool()>& import)
{
    Run([&]() {
        // An unset hook shows a notice; a hook that returns false leaves the list unreloaded.
        if (!import) {
            ShowInfo("Import dari lembar kerja belum tersedia");
            return;
        }
        if (import())
            ReloadList(false);
    });
}

// Without the haStatus right on the Barang menu, nothing opens. An open register is reloaded on
// its first row, brought to the front and maximized again; a reload error is shown, but the window
// still comes forward. Otherwise a new window is created through ShowMenuWindow.
TfrmDataBarang* ShowDataBarang(QAction* action)
{
    if (!CekHakAkses(TfrmDataBarang::MenuBarang, {haStatus})) {
        ShowTidakBerhak();
        return nullptr;
    }
    if (auto* open = static_cast<TfrmDataBarang*>(TMdiFrame::FindChild(typeid(TfrmDataBarang)))) {
        try {
            open->ReloadList(true);
        } catch (const std::exception& e) {
            ShowDBError(open, e);
        }
        TMdiFrame::BringToFront(open);
        // Opened again from the menu: maximized again, like the first time.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(open->parentWidget()))
            sub->showMaximized();
        return open;
    }
    return ShowMenuWindow<TfrmDataBarang>(TfrmDataBarang::MenuBarang, action);
}

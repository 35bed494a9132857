/*
 * Edits one item as a modal dialog. Open binds the general fields on "Umum" to the caller's list
 * row and puts that row into insert or edit. It also fills three detail grids: unit conversions,
 * warehouses and sale prices. Moving to a grid page first runs PrepareSave, which commits and
 * checks the general fields and sends the user back to "Umum" when a required name is missing;
 * each visit re-reads that page's grid. Grid buttons and the grid keys Insert, F4/Alt+Down, Delete
 * and Enter call the same Add, Choose and Delete methods through RunAction. Simpan repeats
 * PrepareSave, writes the purchase price and saves through ItemStore; ShowTambahBarang checks
 * rights, runs the dialog and cancels the row when it is not accepted.
 */
#include "master/ui/TfrmTambahBarang.h"

#include "access/HakAkses.h"
#include "access/TUser.h"
#include "db/ColumnLimits.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "framework/ui/ButtonImages.h"
#include "framework/ui/KwDBGrid.h"
#include "framework/ui/KwDataBinder.h"
#include "framework/ui/MenuWindow.h"
#include "framework/ui/TKwCellDelegate.h"
#include "framework/ui/TKwLookupEdit.h"
#include "master/ItemStore.h"
#include "master/ui/TfrmDataGudang.h"
#include "master/ui/TfrmDataKategoriBarang.h"
#include "master/ui/TfrmDataMerk.h"
#include "master/ui/TfrmDataSatuan.h"
#include "master/ui/TfrmDataTipe.h"
#include "util/Decimal.h"
#include "util/KwFunctions.h"
#include "util/KwNumber.h"
#include "util/ui/KwComponents.h"
#include "util/ui/KwInputs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The menu whose add or change right ShowTambahBarang requires.
const int MenuBarang = 15;
// The background of the fields the user types into on "Umum".
const char* const Cream = "background-color: rgb(255, 251, 240);";

// Used for names that are only filled through a search, and for the computed total stock.
QLineEdit* readOnlyEdit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
}

// The search button of a lookup field: reached with Tab, pressed by F4 or Alt+Down in the field.
QToolButton* searchButton(QWidget* parent, QLineEdit* edit, const QString& name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText("...");
    TfrmBase::SetGlyph(b, biCari);
    InstallLookupKeys(edit, b);
    return b;
}

// The plain number typed into a number box ("1.500" -> "1500"), or null for an empty text.
QVariant typedDecimal(QLineEdit* edit, const QString& caption)
{
    // Spaces around the text are dropped before the empty check, so a blank box gives null and
    // Simpan stores 0.
    const QString t = edit->text().trimmed();
    if (t.isEmpty())
        return QVariant();
    QString plain;
    if (!KwNumber::ParseTyped(t, &plain))
        FocusAndWarn(edit, caption + " harus berupa angka, misalnya 1.234,5");
    return plain;
}

// Ends the add or change of a row without writing it (the dataset keeps a grid that follows
// it from saving a new row while the row is taken away).
void CancelRow(TKwDataset* ds)
{
    // A null dataset, or one that is only browsing, is left untouched.
    if (ds && ds->isEditing())
        ds->cancel();
}

} // namespace

namespace {

// The master windows' choosers, handing back key and name.
template <class TData, class TCari, class TRead> TItemPicker Chooser(TCari cari, TRead read)
{
    // A cancelled search, or a chosen record whose key is null, counts as no choice, so callers
    // only ever receive picks that carry an id.
    return [cari, read](const QString& searchText, TItemPick& chosen) {
        TData data;
        if (!cari(searchText, data) || read(data).id.isNull())
            return false;
        chosen = read(data);
        return true;
    };
}

TItemPickers MasterPickers()
{
    TItemPickers p;
    p.satuan = Chooser<TDataSatuan>([](const QString& t, TDataSatuan& d) { return CariSatuan(t, d); },
                                    [](const TDataSatuan& d) {
                                        return TItemPick{d.idsatuan, d.satuan};
                                    });
    p.kategori = Chooser<TDataKategoriBarang>(
        [](const QString& t, TDataKategoriBarang& d) { return CariKategori(t, QString(), d); },
        [](const TDataKategoriBarang& d) {
            return TItemPick{d.idkategori, d.kategori};
        });
    p.merk = Chooser<TDataMerk>([](const QString& t, TDataMerk& d) { return CariMerk(t, d); },
                                [](const TDataMerk& d) {
                                    return TItemPick{d.idmerk, d.merk};
                                });
    p.tipe = Chooser<TDataTipe>([](const QString& t, TDataTipe& d) { return CariTipe(t, d); },
                                [](const TDataTipe& d) {
                                    return TItemPick{d.idtipe, d.tipe};
                                });
    p.gudang = Chooser<TDataGudang>([](const QString& t, TDataGudang& d) { return CariGudang(t, d); },
                                    [](const TDataGudang& d) {
                                        // A warehouse's name comes from its asalgudang field.
                                        return TItemPick{d.idgudang, d.asalgudang};
                                    });
    return p;
}

} // namespace

TItemPickers& ItemPickers()
{
    // Built on the first call and handed out by reference, so a picker replaced through it is the
    // one every later search uses.
    static TItemPickers pickers = MasterPickers();
    return pickers;
}

TfrmTambahBarang::TfrmTambahBarang(QWidget* parent) : TfrmTransaksi(parent)
{
    setObjectName("frmTambahBarang");
    setWindowTitle("Data Barang");
    setMinimumSize(685, 387);
    if (QAction* action = TMdiFrame::MainAction("_Barang"))
        ShowTitleOfAction(action);
    // With Batal hidden, closing the window is the only way out without saving, and
    // ShowTambahBarang then cancels the row.
    btnBatal->hide();

    qrySatuan = new TKwDataset(this);
    qryGudang = new TKwDataset(this);
    qryHarga = new TKwDataset(this);
    // Each detail dataset gets ItemStore's write statements and the select for its grid.
    ItemStore::SetConversionStatements(*qrySatuan);
    ItemStore::SetWarehouseStatements(*qryGudang);
    ItemStore::SetPriceStatements(*qryHarga);
    qrySatuan->setSQL(ItemStore::ConversionGridSQL());
    qryGudang->setSQL(ItemStore::WarehouseGridSQL());
    qryHarga->setSQL(ItemStore::PriceGridSQL());
    // A conversion row must name its unit and have a Qty Asli above 0; "0" or "-1" is refused.
    qrySatuan->beforePost = [](TKwDataset& ds) {
        if (ds["idsatuan_konv"].isNull())
            ShowWarning("Satuan Konv harus diisi", true);
        if (Decimal::fromString(ds["jumlahasli"].asString()) <= Decimal(0))
            ShowWarning("Qty Asli harus lebih dari 0", true);
    };
    qryGudang->beforePost = [](TKwDataset& ds) {
        if (ds["idgudang"].isNull())
            ShowWarning("Penyimpanan harus diisi", true);
    };
    qryHarga->beforePost = [](TKwDataset& ds) {
        // Prices use levels 1 to 16, the same range AddPrice searches for a free level.
        const int level = ds["idharga"].asInteger();
        if (level < 1 || level > 16)
            ShowWarning("Level harga harus 1 sampai 16", true);
        if (ds["idsatuan"].isNull())
            ShowWarning("Satuan harga harus diisi", true);
    };

    pgcMain = new QTabWidget(pnlTrans);
    pgcMain->setObjectName("pgcMain");
    auto* layout = new QVBoxLayout(pnlTrans);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(pgcMain);
    buildUmum();
    // buildGridPage stores the new grid in dbgSatuan through its reference parameter.
    tsSatuan = buildGridPage("tsSatuan", dbgSatuan, qrySatuan,
                             {{"Tambah", [this] { AddConversion(); }},
                              {"Pilih Satuan", [this] { ChooseConversionUnit(); }},
                              {"Hapus", [this] { DeleteConversion(); }}});
    tsPenyimpanan = buildGridPage("tsPenyimpanan", dbgGudang, qryGudang,
                                  {{"Tambah", [this] { AddWarehouse(); }},
                                   {"Pilih Gudang", [this] { ChooseWarehouse(); }},
                                   {"Hapus", [this] { DeleteWarehouse(); }}});
    tsHarga = buildGridPage("tsHarga", dbgHarga, qryHarga,
                            {{"Tambah", [this] { AddPrice(); }},
                             {"Pilih Satuan", [this] { ChoosePriceUnit(); }},
                             {"Hapus", [this] { DeletePrice(); }}});
    // Alt and the underlined letter open a page.
    pgcMain->addTab(tsSatuan, "&Satuan");
    pgcMain->addTab(tsPenyimpanan, "&Penyimpanan");
    pgcMain->addTab(tsHarga, "&Harga Jual");
    // Index 1 is the conversion page, because buildUmum added "Umum" first. It stays hidden until
    // Multi Satuan is checked.
    pgcMain->setTabVisible(1, false);

    // Only the quantity and price columns can be typed into; names and signs come from the
    // searches.
    TKwColumn qtyKonv("jumlahkonv", "Qty Konv", 70);
    qtyKonv.readOnly = true;
    TKwColumn satKonv("satuan_konv", "Satuan Konv", 120);
    satKonv.readOnly = true;
    TKwColumn tanda("tanda", "=", 30);
    tanda.readOnly = true;
    TKwColumn satAsli("satuan_asli", "Satuan Asli", 120);
    satAsli.readOnly = true;
    // A conversion row reads, for example, "1 | DUS | = | 12 | PCS": one of the converted unit
    // equals Qty Asli of the base unit.
    dbgSatuan->setColumns({qtyKonv, satKonv, tanda, {"jumlahasli", "Qty Asli", 80}, satAsli});
    TKwColumn gudang("asalgudang", "Penyimpanan", 200);
    gudang.readOnly = true;
    TKwColumn stok("stok", "Stok", 90);
    stok.readOnly = true;
    dbgGudang->setColumns({gudang, stok});
    TKwColumn per("tanda", "/", 30);
    per.readOnly = true;
    TKwColumn satHarga("satuan", "Satuan", 120);
    satHarga.readOnly = true;
    dbgHarga->setColumns({{"idharga", "Level", 60}, {"hargajual", "Harga Jual", 120}, per, satHarga});

    // Tab order: the general fields, each grid page's buttons and grid, then Simpan (hidden pages
    // are passed over).
    QWidget* previous = edtHargaBeli;
    for (QWidget* page : {tsSatuan, tsPenyimpanan, tsHarga}) {
        QList<QWidget*> order;
        // Only the page's direct children count, which means the strip's three buttons in creation
        // order, followed by the page's grid.
        for (QPushButton* b : page->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly))
            order << b;
        order << page->findChild<TKwDBGrid*>();
        for (QWidget* w : order) {
            QWidget::setTabOrder(previous, w);
            previous = w;
        }
    }
    QWidget::setTabOrder(previous, btnSimpan);

    // Page changes run through RunAction, so a failed check inside tabChanged is handled like any
    // other action.
    connect(pgcMain, &QTabWidget::currentChanged, this,
            [this](int i) { RunAction(this, [this, i] { tabChanged(i); }); });
}

TfrmTambahBarang::~TfrmTambahBarang() = default;

void TfrmTambahBarang::buildUmum()
{
    tsUmum = new QWidget(pgcMain);
    tsUmum->setObjectName("tsUmum");
    auto* g = new QGridLayout(tsUmum);
    // Puts the label in column col, the widget in col+1 and an optional button in col+2; the
    // right-hand block passes col 3.
    auto addRow = [g](int row, int col, const QString& label, QWidget* w, QWidget* button = nullptr) {
        g->addWidget(new QLabel(label), row, col);
        g->addWidget(w, row, col + 1);
        if (button)
            g->addWidget(button, row, col + 2);
    };
    edtKode = new QLineEdit(tsUmum);
    edtKode->setObjectName("edtKode");
    edtBarcode = new QLineEdit(tsUmum);
    edtBarcode->setObjectName("edtBarcode");
    cbxGrup = new QComboBox(tsUmum);
    cbxGrup->setObjectName("cbxGrup");
    // A new item starts with no group chosen (Open sets index -1), so MissingField can report it.
    cbxGrup->addItems({"Stok", "Non-Stok", "Jasa"});
    edtNama = new QLineEdit(tsUmum);
    edtNama->setObjectName("edtNama");
    mmoMemo = new QPlainTextEdit(tsUmum);
    mmoMemo->setObjectName("mmoMemo");
    mmoMemo->setMaximumHeight(60);
    mmoMemo->setTabChangesFocus(true);
    for (QWidget* w : std::initializer_list<QWidget*>{edtKode, edtBarcode, cbxGrup, edtNama, mmoMemo})
        w->setStyleSheet(Cream);
    edtKategori = readOnlyEdit(tsUmum, "edtKategori");
    edtSatuan = readOnlyEdit(tsUmum, "edtSatuan");
    edtMerk = readOnlyEdit(tsUmum, "edtMerk");
    edtTipe = readOnlyEdit(tsUmum, "edtTipe");
    btnKategori = searchButton(tsUmum, edtKategori, "btnKategori");
    btnSatuan = searchButton(tsUmum, edtSatuan, "btnSatuan");
    btnMerk = searchButton(tsUmum, edtMerk, "btnMerk");
    btnTipe = searchButton(tsUmum, edtTipe, "btnTipe");
    addRow(0, 0, "Kode Barang", edtKode);
    addRow(1, 0, "Barcode", edtBarcode);
    addRow(2, 0, "Grup", cbxGrup);
    addRow(3, 0, "Nama", edtNama);
    addRow(4, 0, "Memo", mmoMemo);
    addRow(5, 0, "Kategori", edtKategori, btnKategori);
    addRow(6, 0, "Satuan", edtSatuan, btnSatuan);
    addRow(7, 0, "Merk", edtMerk, btnMerk);
    addRow(8, 0, "Tipe", edtTipe, btnTipe);

    g->addWidget(new QLabel("Karakteristik Barang :"), 0, 4);
    chkBerpajak = new QCheckBox("Berpajak", tsUmum);
    chkBerpajak->setObjectName("chkBerpajak");
    chkMultiSatuan = new QCheckBox("Multi Satuan", tsUmum);
    chkMultiSatuan->setObjectName("chkMultiSatuan");
    chkTutup = new QCheckBox("Tutup", tsUmum);
    chkTutup->setObjectName("chkTutup");
    chkKonsinyasi = new QCheckBox("Konsinyasi", tsUmum);
    chkKonsinyasi->setObjectName("chkKonsinyasi");
    // Konsinyasi stays hidden but is still bound, and a new item sets it to 0.
    chkKonsinyasi->hide();
    g->addWidget(chkBerpajak, 1, 4);
    g->addWidget(chkMultiSatuan, 2, 4);
    g->addWidget(chkTutup, 3, 4);
    edtTotalStok = readOnlyEdit(tsUmum, "edtTotalStok");
    edtTotalStok->setStyleSheet("background-color: rgb(255, 255, 128);");
    edtStokMinimum = new QLineEdit(tsUmum);
    edtStokMinimum->setObjectName("edtStokMinimum");
    edtStokTarget = new QLineEdit(tsUmum);
    edtStokTarget->setObjectName("edtStokTarget");
    edtHargaBeli = new QLineEdit(tsUmum);
    edtHargaBeli->setObjectName("edtHargaBeli");
    TKwDataBinder::SetCaption(edtHargaBeli, "Harga Beli");
    lblSatuanBeli = new QLabel(tsUmum);
    lblSatuanBeli->setObjectName("lblSatuanBeli");
    addRow(5, 3, "TOTAL STOK", edtTotalStok);
    addRow(6, 3, "Stok Minimum", edtStokMinimum);
    addRow(7, 3, "Stok Target", edtStokTarget);
    addRow(8, 3, "Harga Beli", edtHargaBeli, lblSatuanBeli);
    pgcMain->addTab(tsUmum, "&Umum");

    // The columns' limits, and the captions messages name.
    const QList<QPair<QWidget*, QString>> limited = {
        {edtKode, "kodebarang"},     {edtBarcode, "Barcode"},         {edtNama, "nama"},
        {mmoMemo, "memo"},           {edtStokMinimum, "stokminimum"}, {edtStokTarget, "stoktarget"},
        {edtHargaBeli, "hargapokok"}};
    // Each control takes the limit of its own column in table "barang". The field names must match
    // the database spelling exactly, "Barcode" included.
    for (const auto& [control, field] : limited)
        ApplyColumnLimit(control, ColumnLimits::Of("barang", field));
    // These own number settings apply only when the column limit did not already turn the box into
    // a number edit.
    if (!IsNumberEdit(edtHargaBeli))
        SetNumberEdit(edtHargaBeli, 11, 0);
    for (QLineEdit* e : {edtStokMinimum, edtStokTarget})
        if (!IsNumberEdit(e))
            SetNumberEdit(e);
    TKwDataBinder::SetCaption(edtKode, "Kode Barang");
    TKwDataBinder::SetCaption(edtStokMinimum, "Stok Minimum");
    TKwDataBinder::SetCaption(edtStokTarget, "Stok Target");
    mmoMemo->setToolTip("Ctrl+Enter: baris baru");

    // Tab runs through the fields in the order they are read, each lookup with its button.
    QWidget* previous = nullptr;
    // edtTotalStok, which is read-only, is left out of this chain.
    for (QWidget* w : std::initializer_list<QWidget*>{
             edtKode, edtBarcode, cbxGrup, edtNama, mmoMemo, edtKategori, btnKategori, edtSatuan, btnSatuan,
             edtMerk, btnMerk, edtTipe, btnTipe, chkBerpajak, chkMultiSatuan, chkTutup, edtStokMinimum,
             edtStokTarget, edtHargaBeli}) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }

    // The category search needs the row in edit and a group chosen, and these are checked in that
    // order before the search opens.
    connect(btnKategori, &QToolButton::clicked, this, [this] {
        RunAction(this, [this] {
            requireEditing();
            CheckRequired(cbxGrup, "Grup", cbxGrup->currentText().trimmed().isEmpty());
            pick(ItemPickers().kategori, edtKategori, "idkategori", "kategori");
        });
    });
    connect(btnSatuan, &QToolButton::clicked, this, [this] {
        RunAction(this, [this] { pick(ItemPickers().satuan, edtSatuan, "idsatuan", "satuan"); });
    });
    connect(btnMerk, &QToolButton::clicked, this,
            [this] { RunAction(this, [this] { pick(ItemPickers().merk, edtMerk, "idmerk", "merk"); }); });
    connect(btnTipe, &QToolButton::clicked, this,
            [this] { RunAction(this, [this] { pick(ItemPickers().tipe, edtTipe, "idtipe", "tipe"); }); });
    // Checking Multi Satuan shows the conversion page at once, and unchecking hides it again.
    connect(chkMultiSatuan, &QCheckBox::toggled, this, [this](bool on) { pgcMain->setTabVisible(1, on); });
}

QWidget* TfrmTambahBarang::buildGridPage(const QString& name, TKwDBGrid*& grid, TKwDataset* ds,
                                         const QList<QPair<QString, std::function<void()>>>& buttons)
{
    auto* page = new QWidget(pgcMain);
    page->setObjectName(name);
    auto* v = new QVBoxLayout(page);
    auto* strip = new QHBoxLayout();
    // The keys of the grid, shown on its buttons' hints.
    const QStringList keys = {"Insert", "F4", "Delete"};
    for (int i = 0; i < buttons.size(); ++i) {
        const auto& [caption, handler] = buttons[i];
        auto* b = new QPushButton(caption, page);
        // For example, page "tsSatuan" with caption "Pilih Satuan" gives "btnSatuanSatuan", and
        // with "Tambah" gives "btnSatuanTambah".
        b->setObjectName("btn" + name.mid(2) + caption.split(' ').last());
        // A focused button does not become the dialog's default, so Enter is left to the grid.
        b->setAutoDefault(false);
        b->setToolTip(caption + " (" + keys.value(i) + " di tabel)");
        // The handler is copied into the slot, because the button list is only a temporary
        // argument.
        connect(b, &QPushButton::clicked, this, [this, h = handler] { RunAction(this, h); });
        strip->addWidget(b);
    }
    strip->addStretch();
    grid = new TKwDBGrid(page);
    grid->setObjectName("dbg" + name.mid(2));
    grid->setDataset(ds);
    grid->gridModel()->setEditable(true);
    grid->setItemDelegate(new TKwCellDelegate(grid));
    // A cell is changed by typing into it, F2 or a double click.
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Header clicks do not re-sort, so the rows stay in dataset order; the Add methods rely on
    // recNo as the model row.
    grid->setTitleSort(false);
    // Sends the grid's key presses to eventFilter first.
    grid->installEventFilter(this);
    SetReceivesEnter(grid);
    v->addLayout(strip);
    v->addWidget(grid, 1);
    return page;
}

// --- opening ----------------------------------------------------------------------------------------

void TfrmTambahBarang::Open(TKwDataset* list, bool isNew)
{
    m_list = list;
    // The work tables must exist before LoadDetail fills them and before the grids read them.
    ItemStore::CreateWorkTables();
    // Calling Open again replaces the binder from the previous call.
    delete m_binder;
    m_binder = new TKwDataBinder(list, this);
    m_binder->bind(edtKode, "kodebarang");
    m_binder->bind(edtBarcode, "Barcode");
    m_binder->bind(cbxGrup, "grup");
    m_binder->bind(edtNama, "nama");
    m_binder->bind(mmoMemo, "memo");
    m_binder->bind(edtKategori, "kategori");
    m_binder->bind(edtSatuan, "satuan");
    // The base unit name also appears beside the purchase price as its unit.
    m_binder->bind(lblSatuanBeli, "satuan");
    m_binder->bind(edtMerk, "merk");
    m_binder->bind(edtTipe, "tipe");
    m_binder->bind(chkBerpajak, "berpajak");
    m_binder->bind(chkMultiSatuan, "multisatuan");
    m_binder->bind(chkTutup, "tutup");
    m_binder->bind(chkKonsinyasi, "konsinyasi");
    m_binder->bind(edtTotalStok, "totalstok");
    m_binder->bind(edtStokMinimum, "stokminimum");
    m_binder->bind(edtStokTarget, "stoktarget");

    if (isNew) {
        list->append();
        // A new item starts with all flags off and all stock figures at 0.
        for (const char* f : {"berpajak", "multisatuan", "konsinyasi", "tutup"})
            (*list)[f].setValue(0);
        for (const char* f : {"stokminimum", "stoktarget", "totalstok"})
            (*list)[f].setValue(0);
        cbxGrup->setCurrentIndex(-1);
        // The purchase price is not bound: it comes from ItemStore here or in LoadDetail, and
        // btnSimpanClick writes it back.
        edtHargaBeli->setText("0");
    } else {
        list->edit();
        LoadDetail((*list)["kodebarang"].asString());
    }
    m_binder->refreshControls();
    // The item code can be typed only for a new item.
    edtKode->setEnabled(isNew);
    pgcMain->setTabVisible(1, chkMultiSatuan->isChecked());
    // The grids are read after LoadDetail, so they show the rows just loaded into the work tables.
    for (TKwDataset* ds : {qrySatuan, qryGudang, qryHarga})
        reopen(ds);
    pgcMain->setCurrentWidget(tsUmum);
    SetEntered(false);
    // The first field the user can type into.
    (isNew ? edtKode : edtBarcode)->setFocus(Qt::TabFocusReason);
}

void TfrmTambahBarang::LoadDetail(const QString& kodebarang)
{
    ItemStore::LoadDetail(kodebarang);
    edtHargaBeli->setText(KwNumber::EditText(ItemStore::PurchasePrice(kodebarang)));
}

void TfrmTambahBarang::reopen(TKwDataset* ds)
{
    CancelRow(ds);
    // Any pending grid row is dropped before the grid is read again.
    RefreshData(ds, ds->isActive() ? 0 : 2);
    SetFieldFormats(ds); // prices and quantities shown the Indonesian way: "55.000"
}

// --- searches on "Umum" -------------------------------------------------------------------------------

void TfrmTambahBarang::requireEditing()
{
    // Stops the running action without a message when the list row is not being added or changed.
    if (!m_list || !m_list->isEditing())
        throw EAbort();
}

void TfrmTambahBarang::pick(const TItemPicker& picker, QLineEdit* edit, const QString& idField,
                            const QString& nameField)
{
    requireEditing();
    if (!picker)
        throw EKwError("Pencarian belum tersedia");
    TItemPick chosen;
    // A cancelled search leaves the row and the field as they were.
    if (!picker(edit->text(), chosen) || chosen.id.isNull())
        return;
    (*m_list)[idField].setValue(chosen.id);
    (*m_list)[nameField].setValue(chosen.name);
    m_binder->refreshControls();
}

QVariant TfrmTambahBarang::baseUnitId() const
{
    // The base unit is the list row's idsatuan, set through the Satuan search on "Umum".
    return m_list ? (*m_list)["idsatuan"].value() : QVariant();
}

QString TfrmTambahBarang::baseUnitName() const
{
    return m_list ? (*m_list)["satuan"].asString() : QString();
}

// --- tabs
// ----------------------------------------------------------------------------------------------------

void TfrmTambahBarang::tabChanged(int index)
{
    // Set while PrepareSave switches back to "Umum" itself, so that switch does not start
    // PrepareSave again.
    if (m_switching)
        return;
    QWidget* page = pgcMain->widget(index);
    // A grid page is shown only when "Umum" passes the checks; otherwise PrepareSave has already
    // returned the user to "Umum".
    if (page != tsUmum && !PrepareSave()) {
        return;
    }
    TKwDBGrid* grid = nullptr;
    if (page == tsSatuan) {
        reopen(qrySatuan);
        grid = dbgSatuan;
    } else if (page == tsPenyimpanan) {
        reopen(qryGudang);
        grid = dbgGudang;
    } else if (page == tsHarga) {
        reopen(qryHarga);
        grid = dbgHarga;
    }
    // On a grid page the keys work at once: Insert adds, F4 chooses, Delete removes.
    if (grid)
        grid->setFocus(Qt::OtherFocusReason);
}

bool TfrmTambahBarang::PrepareSave()
{
    // The typed values go into the list row before anything is checked.
    m_binder->commitControls();
    {
        // A wrong number brings the user back to it on "Umum".
        const QScopedValueRollback<bool> switching(m_switching, true);
        // checkControls may move to "Umum" to point at a wrong number. The rollback clears
        // m_switching even when it throws.
        m_binder->checkControls();
    }
    const QString missing =
        ItemStore::MissingField(edtKode->text(), edtNama->text(), cbxGrup->currentText(), edtKategori->text(),
                                edtMerk->text(), edtTipe->text(), edtSatuan->text());
    if (!missing.isEmpty()) {
        // Maps the name MissingField returns to its control; any name not listed falls to
        // edtSatuan.
        QWidget* control = missing == "Kode"       ? static_cast<QWidget*>(edtKode)
                           : missing == "Nama"     ? edtNama
                           : missing == "Grup"     ? static_cast<QWidget*>(cbxGrup)
                           : missing == "Kategori" ? edtKategori
                           : missing == "Merk"     ? edtMerk
                           : missing == "Tipe"     ? edtTipe
                                                   : edtSatuan;
        m_switching = true;
        pgcMain->setCurrentWidget(tsUmum);
        m_switching = false;
        CheckRequired(control, missing, true);
        return false;
    }
    // Puts the row back into edit if it has left edit, so the iduser write below goes into an
    // edited row.
    if (!m_list->isEditing())
        m_list->edit();
    // An open row in any grid is posted here, so its beforePost check runs before the page changes
    // or the item saves.
    postGrids();
    (*m_list)["iduser"].setValue(TUser.IdUser);
    return true;
}

void TfrmTambahBarang::postGrids()
{
    for (TKwDataset* ds : {qrySatuan, qryGudang, qryHarga})
        if (ds->isActive())
            ds->checkBrowseMode();
}

// --- conversions ------------------------------------------------------------------------------------

void TfrmTambahBarang::AddConversion()
{
    // A pending row is posted first, so a wrong one stops the action before a second row is added.
    qrySatuan->checkBrowseMode();
    qrySatuan->append();
    // The unit is chosen at once; cancelling the search drops the new row.
    ChooseConversionUnit();
}

void TfrmTambahBarang::ChooseConversionUnit()
{
    if (!ItemPickers().satuan)
        throw EKwError("Pencarian belum tersedia");
    // On an empty grid, Pilih or F4 starts a new row rather than doing nothing.
    if (qrySatuan->isEmpty() && !qrySatuan->isEditing())
        qrySatuan->append();
    TItemPick chosen;
    if (!ItemPickers().satuan(qrySatuan->fieldByName("satuan_konv")->asString(), chosen) ||
        chosen.id.isNull()) {
        if (qrySatuan->isEditing())
            CancelRow(qrySatuan);
        return;
    }
    // Choosing again on an existing row also resets both quantities to 1; for example, DUS over
    // base PCS becomes "1 DUS = 1 PCS".
    if (!qrySatuan->isEditing())
        qrySatuan->edit();
    (*qrySatuan)["jumlahkonv"].setValue(1);
    (*qrySatuan)["idsatuan_konv"].setValue(chosen.id);
    (*qrySatuan)["satuan_konv"].setValue(chosen.name);
    (*qrySatuan)["tanda"].setValue("=");
    (*qrySatuan)["jumlahasli"].setValue(1);
    (*qrySatuan)["idsatuan_asli"].setValue(baseUnitId());
    (*qrySatuan)["satuan_asli"].setValue(baseUnitName());
    dbgSatuan->setFocus();
    // Column 3 is Qty Asli, the value the user normally types next.
    dbgSatuan->setCurrentIndex(dbgSatuan->model()->index(qrySatuan->recNo(), 3));
}

void TfrmTambahBarang::DeleteConversion()
{
    // Delete on a row being added or changed drops the pending change instead of removing a saved
    // row.
    if (qrySatuan->isEditing()) {
        CancelRow(qrySatuan);
        return;
    }
    if (qrySatuan->isEmpty())
        return;
    qrySatuan->remove();
    // The grid is read again after a removal.
    RefreshData(qrySatuan, 0);
}

// --- warehouses ----------------------------------------------------------------------------------------

void TfrmTambahBarang::AddWarehouse()
{
    qryGudang->checkBrowseMode();
    qryGudang->append();
    ChooseWarehouse();
}

void TfrmTambahBarang::ChooseWarehouse()
{
    // A row whose stock is above 0 keeps its warehouse, and F4 or Pilih does nothing.
    if (!qryGudang->isEmpty() && Decimal::fromString((*qryGudang)["stok"].asString()) > Decimal(0))
        return; // a warehouse holding stock can not be swapped
    if (!ItemPickers().gudang)
        throw EKwError("Pencarian belum tersedia");
    if (qryGudang->isEmpty() && !qryGudang->isEditing())
        qryGudang->append();
    TItemPick chosen;
    if (!ItemPickers().gudang((*qryGudang)["asalgudang"].asString(), chosen) || chosen.id.isNull()) {
        if (qryGudang->isEditing()) {
            // Cancelling drops the pending row and stops the calling action, for example
            // AddWarehouse.
            CancelRow(qryGudang);
            throw EAbort();
        }
        return;
    }
    if (!qryGudang->isEditing())
        qryGudang->edit();
    (*qryGudang)["idgudang"].setValue(chosen.id);
    (*qryGudang)["asalgudang"].setValue(chosen.name);
    // A newly chosen warehouse starts with a stock of 0.
    if ((*qryGudang)["stok"].isNull())
        (*qryGudang)["stok"].setValue(0);
    // Posted at once, because none of the row's columns can be typed into.
    qryGudang->post();
}

void TfrmTambahBarang::DeleteWarehouse()
{
    if (qryGudang->isEmpty())
        return;
    // Any stock other than 0, negative included, keeps the row. This is checked even before a
    // pending change is cancelled.
    if (Decimal::fromString((*qryGudang)["stok"].asString()) != Decimal(0)) {
        ShowInfo("Di Gudang ini masih ada sisa stok, silakan kosongkan dulu stok di gudang ini");
        return;
    }
    if (qryGudang->isEditing()) {
        CancelRow(qryGudang);
        return;
    }
    qryGudang->remove();
    RefreshData(qryGudang, 0);
}

// --- prices ----------------------------------------------------------------------------------------------

void TfrmTambahBarang::AddPrice()
{
    qryHarga->checkBrowseMode();
    int level = 1;
    // Finds the lowest free level; for example, with levels 1, 2 and 4 taken, the new row gets 3.
    while (level <= 16 && qryHarga->locate("idharga", level))
        ++level;
    // When all 16 levels are taken, level reaches 17 before the warning.
    if (level > 16)
        ShowWarning("Semua level harga (1 sampai 16) sudah diisi", true);
    // A new price defaults to the base unit, and the cursor goes to the Harga Jual column.
    qryHarga->append();
    (*qryHarga)["idharga"].setValue(level);
    (*qryHarga)["idsatuan"].setValue(baseUnitId());
    (*qryHarga)["satuan"].setValue(baseUnitName());
    (*qryHarga)["tanda"].setValue("/");
    dbgHarga->setFocus();
    dbgHarga->setCurrentIndex(dbgHarga->model()->index(qryHarga->recNo(), 1));
}

void TfrmTambahBarang::ChoosePriceUnit()
{
    // With no price rows, there is no unit to change.
    if (qryHarga->isEmpty())
        return;
    if (!ItemPickers().satuan)
        throw EKwError("Pencarian belum tersedia");
    TItemPick chosen;
    if (!ItemPickers().satuan((*qryHarga)["satuan"].asString(), chosen) || chosen.id.isNull())
        return;
    if (!qryHarga->isEditing())
        qryHarga->edit();
    (*qryHarga)["idsatuan"].setValue(chosen.id);
    (*qryHarga)["satuan"].setValue(chosen.name);
}

void TfrmTambahBarang::DeletePrice()
{
    if (qryHarga->isEditing()) {
        CancelRow(qryHarga);
        return;
    }
    if (qryHarga->isEmpty())
        return;
    qryHarga->remove();
    RefreshData(qryHarga, 0);
}

// --- keys of the grids ---------------------------------------------------------------------------------

bool TfrmTambahBarang::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress &&
        (watched == dbgSatuan || watched == dbgGudang || watched == dbgHarga)) {
        const auto* k = static_cast<QKeyEvent*>(event);
        auto* grid = static_cast<TKwDBGrid*>(watched);
        TKwDataset* ds = grid->dataset();
        // The keypad flag is ignored, so keypad Delete, Insert and Enter act like the main keys.
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        if (k->key() == Qt::Key_Delete && mods == Qt::NoModifier) {
            RunAction(this, [this, grid] {
                if (grid == dbgSatuan)
                    DeleteConversion();
                else if (grid == dbgGudang)
                    DeleteWarehouse();
                else
                    DeletePrice();
            });
            // Returning true consumes the key, so the grid does not also act on it.
            return true;
        }
        if (k->key() == Qt::Key_Insert && mods == Qt::NoModifier) {
            RunAction(this, [this, grid] {
                if (grid == dbgSatuan)
                    AddConversion();
                else if (grid == dbgGudang)
                    AddWarehouse();
                else
                    AddPrice();
            });
            return true;
        }
        if ((k->key() == Qt::Key_F4 && mods == Qt::NoModifier) ||
            (k->key() == Qt::Key_Down && mods == Qt::AltModifier)) {
            RunAction(this, [this, grid] {
                if (grid == dbgSatuan)
                    ChooseConversionUnit();
                else if (grid == dbgGudang)
                    ChooseWarehouse();
                else
                    ChoosePriceUnit();
            });
            return true;
        }
        // Enter posts only a row being added or changed; in other cases the key goes on to the
        // base filter.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && ds->isEditing()) {
            RunAction(this, [ds] { ds->post(); });
            return true;
        }
    }
    return TfrmTransaksi::eventFilter(watched, event);
}

// --- saving ---------------------------------------------------------------------------------------------

void TfrmTambahBarang::btnSimpanClick()
{
    // A failed check leaves the dialog open without a message.
    if (!PrepareSave())
        throw EAbort();
    if (m_list->isEditing()) {
        const QVariant price = typedDecimal(edtHargaBeli, "Harga Beli");
        (*m_list)["hargapokok"].setValue(price.isNull() ? QVariant(0) : price);
        ItemStore::SaveItem(*m_list);
    }
    ShowWarning("Data telah disimpan.");
    // Accepting tells ShowTambahBarang to keep the row rather than cancel it.
    accept();
}

// Gives code outside this file the row cancel from the anonymous namespace.
void CancelItemRow(TKwDataset* list)
{
    CancelRow(list);
}

void ShowTambahBarang(TKwDataset* list, bool isNew, const std::function<void()>& afterClose)
{
    try {
        // A new item needs the add right; an existing item needs the change right.
        RequireHakAkses(MenuBarang, {isNew ? haTambah : haUbah});
        TfrmTambahBarang editor;
        editor.Open(list, isNew);
        const int result = editor.exec();
        // Any close other than a finished Simpan drops the row's pending change.
        if (result != QDialog::Accepted)
            CancelItemRow(list);
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        // Any other error drops the pending change and shows the error; an EAbort ends quietly and
        // leaves the row as it is.
        CancelItemRow(list);
        ShowDBError(nullptr, e);
    }
    // Runs in every case, after a save, a cancel or an error.
    if (afterClose)
        afterClose();
}

/*
 * Shows the item categories through TfrmMasterTable's spec, then reshapes the window in two ways:
 * the parent combo shares its form row with a has-parent check box, and the grid moves onto the
 * first tab beside a tree of the same rows. Each refresh rebuilds the tree from the dataset's rows
 * and reloads the parent combo from the KategoriInduk query. Row changes, resets and state changes
 * keep the box and the combo in step with the current row. A post that leaves editing refreshes
 * everything. CariKategori runs the window as a modal chooser.
 */
#include "master/ui/TfrmDataKategoriBarang.h"

#include "framework/ui/MenuWindow.h"
#include "master/MasterSQL.h"
#include "master/ui/MasterPick.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QTabWidget>
#include <QTreeWidget>

TfrmDataKategoriBarang::TfrmDataKategoriBarang(QWidget* parent) : TfrmMasterTable(parent)
{
    TMasterSpec s;
    s.caption = "Kategori";
    s.action = "_Kategori";
    s.menuId = MenuId;
    s.sql = QStringList{"select * from kategori", "where true", "ORDER BY idparent"}.join('\n');
    s.report = "DataKategori.fr3";
    s.alias = "Kategori";
    s.columns = {HiddenColumn("idkategori", "Id"), {"tipe", "Tipe"}, {"KodeKategori", "Kode"}, {"kategori"}};
    s.fields = {{"Kode Kategori", "KodeKategori"},
                {"Kategori", "kategori"},
                {"Grup", "tipe", TMasterField::List, {"Stok", "Non-Stok", "Jasa"}},
                {"Induk Kategori", "idparent", TMasterField::List}};
    s.required = {{"KodeKategori", "Kode Kategori Barang"}, {"kategori", "Kategori Barang"}};
    s.minimumSize = QSize(622, 504);
    Setup(s);

    // The has-parent box stands in the parent's row, before the list of top-level categories.
    cbParent = qobject_cast<QComboBox*>(FieldControl("idparent"));
    chkParent = new QCheckBox(pnlDtl);
    chkParent->setObjectName("chkParent");
    chkParent->setChecked(true);
    int row = -1;
    QFormLayout::ItemRole role;
    // The row is read before removeWidget, so the holder can go back into the same row's field
    // cell.
    DetailLayout()->getWidgetPosition(cbParent, &row, &role);
    auto* holder = new QWidget(pnlDtl);
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    DetailLayout()->removeWidget(cbParent);
    line->addWidget(chkParent);
    line->addWidget(cbParent, 1);
    DetailLayout()->setWidget(row, QFormLayout::FieldRole, holder);
    AddTabCompanion(FieldControl("tipe"), chkParent); // Tab: Grup, the box, the parent
    connect(chkParent, &QCheckBox::clicked, this,
            [this](bool on) { Run([this, on]() { parentToggled(on); }); });

    // The grid goes onto the first of two tabs; the tree is the second.
    auto* mainLayout = static_cast<QHBoxLayout*>(pnlMain->layout());
    // The grid's index is kept so the tab widget takes its place in the layout, with stretch 1.
    const int at = mainLayout->indexOf(pnlGrid);
    mainLayout->removeWidget(pnlGrid);
    pgcKategori = new QTabWidget(pnlMain);
    pgcKategori->setObjectName("pgcKategori");
    pgcKategori->addTab(pnlGrid, "Standard");
    tvHierarki = new QTreeWidget(pgcKategori);
    tvHierarki->setObjectName("tvHierarki");
    tvHierarki->setHeaderLabels({"Kode Kategori", "Tipe", "Kategori"});
    tvHierarki->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvHierarki->header()->setStretchLastSection(true);
    pgcKategori->addTab(tvHierarki, "Hierarki");
    mainLayout->insertWidget(at, pgcKategori, 1);

    // With background reading off, the rows are all present when the base refresh returns, so
    // buildTree and readParents see the whole list.
    SetBackgroundReading(false); // the tree is built from the rows right after they are read
    // Both a move to another row and a reset of the dataset set the box from the current row's
    // idparent.
    connect(qryDaftar, &TKwDataset::currentRowChanged, this, &TfrmDataKategoriBarang::rowChanged);
    connect(qryDaftar, &TKwDataset::reset, this, &TfrmDataKategoriBarang::rowChanged);
}

TfrmDataKategoriBarang::~TfrmDataKategoriBarang() = default;

void TfrmDataKategoriBarang::MenuWindowCreated()
{
    TfrmMasterTable::MenuWindowCreated();
    // The list is read once when the window is created as a menu window.
    Run([this]() { RefreshExecute(); });
}

void TfrmDataKategoriBarang::showEvent(QShowEvent* event)
{
    TfrmMasterTable::showEvent(event);
    // Show events can come again, so the chooser is prepared only on the first one.
    if (PickMode() && !m_pickPrepared) {
        m_pickPrepared = true;
        Run([this]() {
            // A refresh would drop the row being inserted, so only the tree and the parent list
            // are read.
            if (qryDaftar->isEditing()) { // "NewData": the new row stays
                buildTree();
                readParents();
                return;
            }
            RefreshExecute();
            // The chooser's filter is set after the refresh, on the rows just read.
            if (!m_pickFilter.isEmpty())
                SetListFilter(m_pickFilter);
        });
    }
}

void TfrmDataKategoriBarang::RefreshExecute()
{
    TfrmMasterTable::RefreshExecute();
    buildTree();
    readParents();
}

void TfrmDataKategoriBarang::PostExecute()
{
    // Editing is taken before the post, so the refresh runs only when the post really ends the
    // edit; a post that fails or is refused leaves the typed values in place.
    const bool editing = qryDaftar->isEditing();
    TfrmMasterTable::PostExecute();
    if (editing && !qryDaftar->isEditing())
        RefreshExecute();
}

void TfrmDataKategoriBarang::buildTree()
{
    tvHierarki->clear();
    const int fId = qryDaftar->fieldIndex("idkategori");
    const int fParent = qryDaftar->fieldIndex("idparent");
    const int fKode = qryDaftar->fieldIndex("KodeKategori");
    const int fTipe = qryDaftar->fieldIndex("tipe");
    const int fNama = qryDaftar->fieldIndex("kategori");
    // Without the key or the parent column the tree stays empty.
    if (fId < 0 || fParent < 0)
        return;
    QHash<qlonglong, QTreeWidgetItem*> items;
    QHash<qlonglong, qlonglong> parentOf;
    // The order list keeps the dataset's row order, so siblings appear as the list sorts them.
    QList<qlonglong> order;
    for (int pos = 0; pos < qryDaftar->recordCount(); ++pos) {
        const qlonglong id = qryDaftar->valueAt(pos, fId).toLongLong();
        auto* item = new QTreeWidgetItem(QStringList{qryDaftar->valueAt(pos, fKode).toString(),
                                                     qryDaftar->valueAt(pos, fTipe).toString(),
                                                     qryDaftar->valueAt(pos, fNama).toString()});
        items.insert(id, item);
        parentOf.insert(id, qryDaftar->valueAt(pos, fParent).toLongLong());
        order << id;
    }
    // A node hangs under the node keyed by its parent; a row whose parent is missing, or whose
    // parents lead back to itself, stands at the top level.
    auto reachesItself = [&](qlonglong id) {
        qlonglong p = parentOf.value(id);
        for (int steps = 0; steps <= order.size() && items.contains(p); ++steps) {
            if (p == id)
                return true;
            p = parentOf.value(p);
        }
        return false;
    };
    for (qlonglong id : order) {
        const qlonglong parentId = parentOf.value(id);
        // A parent of 0, a parent with no row, a row that is its own parent or a cycle all put the
        // node at the top level.
        if (parentId != id && items.contains(parentId) && !reachesItself(id))
            items[parentId]->addChild(items[id]);
        else
            tvHierarki->addTopLevelItem(items[id]);
    }
    tvHierarki->expandAll();
}

void TfrmDataKategoriBarang::readParents()
{
    // The query is opened on the first call and only refreshed on later ones.
    if (!m_parents)
        m_parents = OpenROQuery(MasterSQL::KategoriInduk());
    else
        RefreshData(m_parents.get(), 2);
    // The combo is cleared and refilled without emitting change signals. Each entry reads "code -
    // name" (columns 2 and 1) and carries the key from column 0 as its data. refreshControls then
    // selects the current row's value.
    const QSignalBlocker block(cbParent);
    cbParent->clear();
    for (int pos = 0; pos < m_parents->recordCount(); ++pos)
        cbParent->addItem(m_parents->valueAt(pos, 2).toString() + " - " +
                              m_parents->valueAt(pos, 1).toString(),
                          m_parents->valueAt(pos, 0).toInt());
    Binder()->refreshControls();
}

void TfrmDataKategoriBarang::rowChanged()
{
    // While browsing, the box is checked when the row has a nonzero idparent and unchecked on an
    // empty list. In insert state it follows the new row's value. In edit state it is left as it
    // was.
    if (qryDaftar->isActive() && qryDaftar->state() == TKwDataset::dsBrowse)
        chkParent->setChecked(!qryDaftar->isEmpty() && (*qryDaftar)["idparent"].asInteger() != 0);
    else if (qryDaftar->state() == TKwDataset::dsInsert)
        chkParent->setChecked((*qryDaftar)["idparent"].asInteger() != 0);
    const bool editing = qryDaftar->isEditing();
    // The box works only while editing, and the combo only when the box is checked as well.
    chkParent->setEnabled(editing);
    cbParent->setEnabled(editing && chkParent->isChecked());
}

void TfrmDataKategoriBarang::parentToggled(bool checked)
{
    cbParent->setEnabled(checked && qryDaftar->isEditing());
    if (checked)
        return;
    // Unchecking clears the choice and writes 0, which puts the category at the top level.
    cbParent->setCurrentIndex(-1);
    if (qryDaftar->isEditing())
        (*qryDaftar)["idparent"].setValue(0);
}

void TfrmDataKategoriBarang::ListStateChanged(TKwDataset::State state)
{
    TfrmMasterTable::ListStateChanged(state);
    // chkParent is null until the constructor makes it after Setup, so this call is skipped before
    // then.
    if (chkParent)
        rowChanged();
}

TfrmDataKategoriBarang* ShowDataKategoriBarang()
{
    return ShowMenuWindow<TfrmDataKategoriBarang>(TfrmDataKategoriBarang::MenuId,
                                                  TMdiFrame::MainAction("_Kategori"));
}

bool CariKategori(const QString& searchText, const QString& filter, TDataKategoriBarang& data)
{
    // The key is cleared first, so it stays null when the chooser is cancelled.
    data.idkategori = QVariant();
    TfrmDataKategoriBarang window;
    // With "NewData" the chooser opens on a new row and the filter is not applied.
    if (searchText != "NewData")
        window.SetPickFilter(filter);
    if (!window.ExecPick(searchText))
        return false;
    // The record is read from the chosen row of the window's list.
    ReadDataKategoriBarang(*window.qryDaftar, data);
    return true;
}

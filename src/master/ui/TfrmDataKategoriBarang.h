#pragma once

#include "master/MasterRecords.h"
#include "master/ui/TfrmMasterTable.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QTabWidget;
class QTreeWidget;

// The item categories, on two tabs: the list ("Standard") and the same rows as a tree
// ("Hierarki"), each category under its parent. A category either stands at the top level
// (idparent 0) or hangs under a top-level category chosen while its has-parent box is checked.
class TfrmDataKategoriBarang : public TfrmMasterTable
{
    Q_OBJECT
public:
    static constexpr int MenuId = 14;
    explicit TfrmDataKategoriBarang(QWidget* parent = nullptr);
    ~TfrmDataKategoriBarang() override;

    // The list opened, then the tree and the parent list read.
    void MenuWindowCreated() override;
    // The chooser's extra filter (set when it is shown).
    void SetPickFilter(const QString& expression) { m_pickFilter = expression; }

    QTabWidget* pgcKategori = nullptr;
    QTreeWidget* tvHierarki = nullptr;
    QCheckBox* chkParent = nullptr;
    QComboBox* cbParent = nullptr;

protected:
    void RefreshExecute() override;
    void PostExecute() override;
    void ListStateChanged(TKwDataset::State state) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildTree();
    void readParents();
    void rowChanged();
    void parentToggled(bool checked);

    std::unique_ptr<TKwDataset> m_parents;
    QString m_pickFilter;
    bool m_pickPrepared = false;
};

TfrmDataKategoriBarang* ShowDataKategoriBarang();
// filter: an expression on the list ("tipe = 'Stok'") applied with the search, unless the
// search text is "NewData".
bool CariKategori(const QString& searchText, const QString& filter, TDataKategoriBarang& data);

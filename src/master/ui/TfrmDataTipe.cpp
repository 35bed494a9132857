/*
 * Shows the item types through TfrmMasterTable's spec, sorted by key, with the name focused for
 * entry and rows importable into the tipe table. The window opens from the menu or as a chooser
 * that fills a TDataTipe.
 */
#include "master/ui/TfrmDataTipe.h"

#include "framework/ui/MenuWindow.h"
#include "master/ui/MasterPick.h"

TfrmDataTipe::TfrmDataTipe(QWidget* parent) : TfrmMasterTable(parent)
{
    TMasterSpec s;
    s.caption = "Data Tipe";
    s.action = "_Tipe";
    s.menuId = MenuId;
    s.sql = "select * from tipe";
    s.report = "DataTipe.fr3";
    s.alias = "Tipe";
    s.columns = {TKwColumn::Hidden("idtipe"), {"tipe", "Tipe"}};
    s.fields = {{"Tipe", "tipe"}};
    s.required = {{"tipe", "Tipe"}};
    s.focusField = "tipe";
    // Sorting on idtipe keeps rows in key order rather than by name.
    s.sortField = "idtipe";
    s.importTable = "tipe";
    Setup(s);
}

TfrmDataTipe* ShowDataTipe()
{
    return ShowMenuWindow<TfrmDataTipe>(TfrmDataTipe::MenuId, TMdiFrame::MainAction("_Tipe"));
}

bool CariTipe(const QString& searchText, TDataTipe& data)
{
    // The key is cleared first, so it stays null when the chooser is cancelled.
    data.idtipe = QVariant();
    return PickMaster<TfrmDataTipe>(searchText, data, &ReadDataTipe);
}

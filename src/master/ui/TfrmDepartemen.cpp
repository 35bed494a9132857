/*
 * Shows the departments (key and name) through TfrmMasterTable's spec, with the name focused for
 * entry. The window opens from the menu or as a chooser that fills a TDataDepartemen.
 */
#include "master/ui/TfrmDepartemen.h"

#include "framework/ui/MenuWindow.h"
#include "master/ui/MasterPick.h"

TfrmDepartemen::TfrmDepartemen(QWidget* parent) : TfrmMasterTable(parent)
{
    TMasterSpec s;
    s.caption = "Departemen";
    s.action = "_Departemen";
    s.menuId = MenuId;
    s.sql = "SELECT * FROM `departemen`";
    s.report = "DataDepartemen.fr3";
    s.alias = "Departemen";
    // Unlike most of these lists, the key column stays visible in the grid.
    s.columns = {{"iddepartemen", "ID Departemen"}, {"namadepartemen", "Nama Departemen"}};
    s.fields = {{"Nama Departemen", "namadepartemen"}};
    s.required = {{"namadepartemen", "Nama Departemen"}};
    s.focusField = "namadepartemen";
    Setup(s);
}

TfrmDepartemen* ShowDepartemen()
{
    return ShowMenuWindow<TfrmDepartemen>(TfrmDepartemen::MenuId, TMdiFrame::MainAction("_Departemen"));
}

bool CariDepartemen(const QString& searchText, TDataDepartemen& data)
{
    // The key is cleared first, so it stays null when the chooser is cancelled.
    data.iddepartemen = QVariant();
    return PickMaster<TfrmDepartemen>(searchText, data, &ReadDataDepartemen);
}

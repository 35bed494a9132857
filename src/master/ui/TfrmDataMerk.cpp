/*
 * Shows the item brands as one key and one name through TfrmMasterTable's spec. It opens as a menu
 * window or as a chooser that fills a TDataMerk from the chosen row.
 */
#include "master/ui/TfrmDataMerk.h"

#include "framework/ui/MenuWindow.h"
#include "master/ui/MasterPick.h"

TfrmDataMerk::TfrmDataMerk(QWidget* parent) : TfrmMasterTable(parent)
{
    TMasterSpec s;
    s.caption = "Data Merk";
    s.action = "_Merk";
    s.menuId = MenuId;
    s.sql = "select * from merk";
    s.report = "DataMerk.fr3";
    s.alias = "Merk";
    s.columns = {TKwColumn::Hidden("idmerk"), {"merk", "Merk"}};
    s.fields = {{"Merk", "merk"}};
    s.required = {{"merk", "Merk"}};
    s.focusField = "merk";
    Setup(s);
}

TfrmDataMerk* ShowDataMerk()
{
    return ShowMenuWindow<TfrmDataMerk>(TfrmDataMerk::MenuId, TMdiFrame::MainAction("_Merk"));
}

bool CariMerk(const QString& searchText, TDataMerk& data)
{
    data.idmerk = QVariant();
    // PickMaster runs the window as a chooser and reads the chosen row with ReadDataMerk.
    return PickMaster<TfrmDataMerk>(searchText, data, &ReadDataMerk);
}

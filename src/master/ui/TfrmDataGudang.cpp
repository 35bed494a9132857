/*
 * Sets up the warehouse master window from a TMasterSpec, together with its menu opener and its
 * chooser.
 */
#include "master/ui/TfrmDataGudang.h"

#include "framework/ui/MenuWindow.h"
#include "master/ui/MasterPick.h"

TfrmDataGudang::TfrmDataGudang(QWidget* parent) : TfrmMasterTable(parent)
{
    TMasterSpec s;
    s.caption = "Data Gudang";
    s.action = "_Gudang";
    s.menuId = MenuId;
    s.sql = "select * from gudang";
    s.report = "DataGudang.fr3";
    s.alias = "Gudang";
    s.columns = {{"idgudang", "Id"}, {"asalgudang", "Asal Toko / Gudang"}};
    s.fields = {{"Asal Toko / Gudang", "asalgudang"}};
    s.required = {{"asalgudang", "Asal Toko / Gudang"}};
    s.minimumSize = QSize(623, 423);
    s.importTable = "gudang";
    Setup(s);
}

TfrmDataGudang* ShowDataGudang()
{
    return ShowMenuWindow<TfrmDataGudang>(TfrmDataGudang::MenuId, TMdiFrame::MainAction("_Gudang"));
}

bool CariGudang(const QString& searchText, TDataGudang& data)
{
    // Cleared first, because PickMaster returns false without calling ReadDataGudang, so a
    // cancelled choice leaves idgudang null.
    data.idgudang = QVariant();
    return PickMaster<TfrmDataGudang>(searchText, data, &ReadDataGudang);
}

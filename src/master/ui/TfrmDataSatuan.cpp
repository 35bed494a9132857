/*
 * Shows the units of measure (code and name) through TfrmMasterTable's spec. The key column is
 * hidden, and rows can be imported into the satuan table. The window opens from the menu or as a
 * chooser that fills a TDataSatuan.
 */
#include "master/ui/TfrmDataSatuan.h"

#include "framework/ui/MenuWindow.h"
#include "master/ui/MasterPick.h"

TfrmDataSatuan::TfrmDataSatuan(QWidget* parent) : TfrmMasterTable(parent)
{
    TMasterSpec s;
    s.caption = "Data Satuan";
    s.action = "_Satuan";
    s.menuId = MenuId;
    s.sql = "select * from satuan";
    s.report = "DataSatuan.fr3";
    s.alias = "Satuan";
    s.columns = {HiddenColumn("idsatuan", "ID"), {"kode", "Kode"}, {"satuan", "Satuan"}};
    s.fields = {{"Kode", "kode"}, {"Satuan", "satuan"}};
    s.required = {{"kode", "Kode"}, {"satuan", "Nama Satuan"}};
    s.minimumSize = QSize(623, 425);
    // This names the table that spreadsheet rows for this list are imported into.
    s.importTable = "satuan";
    Setup(s);
}

TfrmDataSatuan* ShowDataSatuan()
{
    return ShowMenuWindow<TfrmDataSatuan>(TfrmDataSatuan::MenuId, TMdiFrame::MainAction("_Satuan"));
}

bool CariSatuan(const QString& searchText, TDataSatuan& data)
{
    // The key is cleared first, so it stays null when the chooser is cancelled.
    data.idsatuan = QVariant();
    return PickMaster<TfrmDataSatuan>(searchText, data, &ReadDataSatuan);
}

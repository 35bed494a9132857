/*
 * Sets up the bank master window from a TMasterSpec, listed by bank name, together with its menu
 * opener and its chooser.
 */
#include "master/ui/TfrmDataBank.h"

#include "framework/ui/MenuWindow.h"
#include "master/ui/MasterPick.h"

TfrmDataBank::TfrmDataBank(QWidget* parent) : TfrmMasterTable(parent)
{
    TMasterSpec s;
    s.caption = "Data Bank";
    s.action = "_Bank";
    s.menuId = MenuId;
    s.sql = "select * from bank order by namabank";
    s.report = "DataBank.fr3";
    s.alias = "Bank";
    s.columns = {{"idbank", "Id Bank"},
                 {"namabank", "Nama Bank"},
                 {"alamat", "Alamat"},
                 {"telp", "Telp"},
                 {"keterangan", "Keterangan"}};
    s.fields = {{"Nama Bank", "namabank"},
                {"Alamat", "alamat", TMasterField::Memo},
                {"Telp", "telp"},
                {"Keterangan", "keterangan", TMasterField::Memo}};
    // Only name, address and phone are listed as required; Keterangan is not.
    s.required = {{"namabank", "Nama Bank"}, {"alamat", "Alamat"}, {"telp", "Telp Bank"}};
    Setup(s);
}

TfrmDataBank* ShowDataBank()
{
    // "_Bank" is the same action name used in the spec and in RegisterMasterWindows.
    return ShowMenuWindow<TfrmDataBank>(TfrmDataBank::MenuId, TMdiFrame::MainAction("_Bank"));
}

bool CariBank(const QString& searchText, TDataBank& data)
{
    // The key is reset here so that it stays null when PickMaster returns false without calling
    // ReadDataBank.
    data.idbank = QVariant();
    return PickMaster<TfrmDataBank>(searchText, data, &ReadDataBank);
}

/*
 * Shows the suppliers through TfrmMasterTable's spec, with rows importable into the supplier
 * table. The grid shows the key, name, contact person and phone, and hides the address and fax.
 * The window opens from the menu or as a chooser that fills a TDataSupplier.
 */
#include "master/ui/TfrmDataSupplier.h"

#include "framework/ui/MenuWindow.h"
#include "master/ui/MasterPick.h"

TfrmDataSupplier::TfrmDataSupplier(QWidget* parent) : TfrmMasterTable(parent)
{
    TMasterSpec s;
    s.caption = "Data Supplier";
    s.action = "_Supplier";
    s.menuId = MenuId;
    s.sql = "select * from supplier";
    s.report = "DataSupplier.fr3";
    s.alias = "Supplier";
    s.columns = {{"idsupplier", "ID"},
                 {"nama", "Nama"},
                 {"penanggungjawab", "Penanggung Jawab"},
                 {"telp", "Telp"},
                 HiddenColumn("alamat", "Alamat"),
                 HiddenColumn("fax", "Fax")};
    // The debt limit and the contact's mobile number are edited in the detail pane but have no
    // grid column.
    s.fields = {{"Nama Supplier", "nama"},
                {"Penanggung Jawab", "penanggungjawab"},
                {"Alamat", "alamat", TMasterField::Memo},
                {"Telp", "telp"},
                {"Max Hutang", "maxhutang", TMasterField::Number},
                {"Fax", "fax"},
                {"HP Penanggung Jawab", "hppenanggungjawab"}};
    // Five fields must be filled before a post: name, contact person, address, contact's mobile
    // and phone. Fax and the debt limit may stay empty.
    s.required = {{"nama", "Nama Supplier"},
                  {"penanggungjawab", "Nama Penanggung Jawab"},
                  {"alamat", "Alamat"},
                  {"hppenanggungjawab", "HP Penanggung Jawab"},
                  {"telp", "Telp Supplier"}};
    s.importTable = "supplier";
    Setup(s);
}

TfrmDataSupplier* ShowDataSupplier()
{
    return ShowMenuWindow<TfrmDataSupplier>(TfrmDataSupplier::MenuId, TMdiFrame::MainAction("_Supplier"));
}

bool CariSupplier(const QString& searchText, TDataSupplier& data)
{
    // The key is cleared first, so it stays null when the chooser is cancelled.
    data.idsupplier = QVariant();
    return PickMaster<TfrmDataSupplier>(searchText, data, &ReadDataSupplier);
}

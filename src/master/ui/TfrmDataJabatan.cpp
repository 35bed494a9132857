/*
 * Sets up the position master window. Its list comes from MasterSQL::JabatanList with the
 * department name joined in, and rows are written through dedicated insert, modify and delete
 * statements keyed on id. A search button fills in the department.
 */
#include "master/ui/TfrmDataJabatan.h"

#include "framework/ui/MenuWindow.h"
#include "master/MasterSQL.h"
#include "master/ui/MasterPick.h"
#include "master/ui/TfrmDepartemen.h"

#include <QLineEdit>

TfrmDataJabatan::TfrmDataJabatan(QWidget* parent) : TfrmMasterTable(parent)
{
    TMasterSpec s;
    s.caption = "Data Jabatan";
    s.action = "_Jabatan";
    s.menuId = MenuId;
    s.sql = MasterSQL::JabatanList();
    s.table = "jabatan";
    s.report = "DataJabatan.fr3";
    s.alias = "Jabatan";
    s.columns = {{"nama", "Nama Jabatan"}};
    // namadepartemen is display-only; CariDepartemenClick fills it together with iddepartemen.
    s.fields = {{"Nama Jabatan", "nama"}, {"Departemen", "namadepartemen", TMasterField::Shown}};
    s.required = {{"nama", "Nama Jabatan"}};
    s.focusField = "nama";
    Setup(s);
    // These are set after Setup, so they take the place of any statements Setup may have set; rows
    // are found by the key field id.
    qryDaftar->setInsertSQL(MasterSQL::JabatanInsert());
    qryDaftar->setModifySQL(MasterSQL::JabatanModify());
    qryDaftar->setDeleteSQL(MasterSQL::JabatanDelete());
    qryDaftar->setKeyFields({"id"});
    btnCariDepartemen = AddSearchButton("namadepartemen", [this]() { CariDepartemenClick(); });
}

void TfrmDataJabatan::CariDepartemenClick()
{
    auto* edit = qobject_cast<QLineEdit*>(FieldControl("namadepartemen"));
    TDataDepartemen d;
    // The department box's current text is the search text; on cancel the row keeps its
    // department.
    if (!CariDepartemen(edit ? edit->text() : QString(), d))
        return;
    (*qryDaftar)["iddepartemen"].setValue(d.iddepartemen);
    (*qryDaftar)["namadepartemen"].setValue(d.namadepartemen);
}

TfrmDataJabatan* ShowDataJabatan()
{
    return ShowMenuWindow<TfrmDataJabatan>(TfrmDataJabatan::MenuId, TMdiFrame::MainAction("_Jabatan"));
}

bool CariJabatan(const QString& searchText, TDataJabatan& data)
{
    data.id = QVariant();
    return PickMaster<TfrmDataJabatan>(searchText, data, &ReadDataJabatan);
}

/*
 * Sets up the employee master window. Its list comes from MasterSQL::KaryawanList, and rows are
 * written through dedicated insert, modify and delete statements keyed on idkaryawan. It also adds
 * a date editor for the birth date and a search button that fills in the position from the
 * position chooser.
 */
#include "master/ui/TfrmDataKaryawan.h"

#include "framework/ui/MenuWindow.h"
#include "master/MasterSQL.h"
#include "master/ui/MasterPick.h"
#include "master/ui/TfrmDataJabatan.h"

#include <QLineEdit>
#include <QPlainTextEdit>

TfrmDataKaryawan::TfrmDataKaryawan(QWidget* parent) : TfrmMasterTable(parent)
{
    TMasterSpec s;
    s.caption = "Data Karyawan";
    s.action = "_Karyawan";
    s.menuId = MenuId;
    s.sql = MasterSQL::KaryawanList();
    s.table = "karyawan";
    s.report = "DataKaryawan.fr3";
    s.alias = "Karyawan";
    s.columns = {{"nik", "NIK"}, {"nama", "Nama"}};
    s.fields = {{"NIK", "nik"},
                {"Nama", "nama"},
                {"Alamat", "alamat", TMasterField::Memo},
                {"Tempat Lahir", "tptlahir"},
                {"Tgl Lahir", "tgllahir"},
                {"Jenis Kelamin", "jnskelamin", TMasterField::List, {"Laki-laki", "Perempuan"}},
                {"Gol Darah", "goldarah", TMasterField::List, {"A", "B", "AB", "O"}},
                {"No Telpon", "notelp"},
                {"No KTP", "noktp"},
                {"Jabatan", "jabatan", TMasterField::Shown}};
    // Only NIK and name are listed as required; the other fields may stay empty.
    s.required = {{"nik", "Kode karyawan"}, {"nama", "Nama karyawan"}};
    s.minimumSize = QSize(800, 500);
    s.focusField = "nik";
    Setup(s);
    qryDaftar->setInsertSQL(MasterSQL::KaryawanInsert());
    qryDaftar->setModifySQL(MasterSQL::KaryawanModify());
    qryDaftar->setDeleteSQL(MasterSQL::KaryawanDelete());
    qryDaftar->setKeyFields({"idkaryawan"});

    // The birth date box gets a dd/mm/yyyy hint and becomes a date editor through SetDateEdits.
    auto* tgllahir = qobject_cast<QLineEdit*>(FieldControl("tgllahir"));
    tgllahir->setToolTip("dd/mm/yyyy");
    SetDateEdits({tgllahir});
    btnCariJabatan = AddSearchButton("jabatan", [this]() { CariJabatanClick(); });
}

void TfrmDataKaryawan::CariJabatanClick()
{
    auto* edit = qobject_cast<QLineEdit*>(FieldControl("jabatan"));
    TDataJabatan j;
    // The position box's text is the search text. A chosen position writes its id to idjabatan and
    // its name to the displayed jabatan field; a cancel leaves both unchanged.
    if (!CariJabatan(edit ? edit->text() : QString(), j))
        return;
    (*qryDaftar)["idjabatan"].setValue(j.id);
    (*qryDaftar)["jabatan"].setValue(j.nama);
}

TfrmDataKaryawan* ShowDataKaryawan()
{
    return ShowMenuWindow<TfrmDataKaryawan>(TfrmDataKaryawan::MenuId, TMdiFrame::MainAction("_Karyawan"));
}

bool CariKaryawan(const QString& searchText, TDataKaryawan& data)
{
    // The key is reset so that idkaryawan stays null when nothing is chosen, since PickMaster then
    // never calls ReadDataKaryawan.
    data.idkaryawan = QVariant();
    return PickMaster<TfrmDataKaryawan>(searchText, data, &ReadDataKaryawan);
}

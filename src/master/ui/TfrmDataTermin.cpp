/*
 * Shows the payment terms, each a name with a length in days, months and years, through
 * TfrmMasterTable's spec. The window opens from the menu or as a chooser that fills a TDataTermin.
 */
#include "master/ui/TfrmDataTermin.h"

#include "framework/ui/MenuWindow.h"
#include "master/ui/MasterPick.h"

TfrmDataTermin::TfrmDataTermin(QWidget* parent) : TfrmMasterTable(parent)
{
    TMasterSpec s;
    s.caption = "Data Termin";
    s.action = "_Termin";
    s.menuId = MenuId;
    s.sql = "select * from termin";
    s.report = "DataTermin.fr3";
    s.alias = "Termin";
    // Every column is shown under its field name, with no caption given.
    s.columns = {{"idtermin"}, {"termin"}, {"hari"}, {"bulan"}, {"tahun"}};
    s.fields = {{"Nama Termin", "termin"},
                {"Hari", "hari", TMasterField::Number},
                {"Bulan", "bulan", TMasterField::Number},
                {"Tahun", "tahun", TMasterField::Number}};
    // Only the name is required; the three lengths are number fields that may stay empty.
    s.required = {{"termin", "Nama Termin"}};
    s.minimumSize = QSize(654, 423);
    Setup(s);
}

TfrmDataTermin* ShowDataTermin()
{
    return ShowMenuWindow<TfrmDataTermin>(TfrmDataTermin::MenuId, TMdiFrame::MainAction("_Termin"));
}

bool CariTermin(const QString& searchText, TDataTermin& data)
{
    // The key is cleared first, so it stays null when the chooser is cancelled.
    data.idtermin = QVariant();
    return PickMaster<TfrmDataTermin>(searchText, data, &ReadDataTermin);
}

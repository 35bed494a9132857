#pragma once

#include "framework/ui/TfrmDataDtlOpt.h"

// "Data Retur Penerimaan Barang": the register of purchase returns with their lines, "&Retur"
// for a new return (its receipt chosen in the window), "&Ubah", "&Hapus", posting, the
// return's nota (kind 6) and the list report of the period's returns with their lines.
class TfrmDataReturTerima : public TfrmDataDtlOpt
{
    Q_OBJECT
public:
    explicit TfrmDataReturTerima(QWidget* parent = nullptr);

    static TRegisterDef Register();

protected:
    QString ReportSQL() const override;
};

// Opens the register as a child window of the main window (menu "Retur Penerimaan Barang").
TfrmDataReturTerima* ShowDataReturTerima(QAction* action = nullptr);

#pragma once

#include "framework/ui/TfrmDataDtlOpt.h"

// "Data Retur Barang Keluar": the register of returns of goods out with their lines, "&Retur
// Jual" for a new return (its goods out chosen in the window), "&Ubah", "&Hapus", posting,
// the return's nota (kind 5) and the list report of the period's returns with their lines.
class TfrmDataReturKeluar : public TfrmDataDtlOpt
{
    Q_OBJECT
public:
    explicit TfrmDataReturKeluar(QWidget* parent = nullptr);

    static TRegisterDef Register();

protected:
    QString ReportSQL() const override;
};

// Opens the register as a child window of the main window (menu "Retur Barang Keluar").
TfrmDataReturKeluar* ShowDataReturKeluar(QAction* action = nullptr);

#pragma once

#include "framework/ui/TfrmDataDtlOpt.h"

// "Data Mutasi Barang": the register of stock transfers of a period with the lines of the
// current one, posting and unposting (posting again checks the source's stock as a save
// does), delete, the transfer's nota (kind 4) and the list report, which prints every transfer
// of the period with its lines (the dataset "MutasiStok" beside "Laporan" and "Company").
class TfrmDataMutasiBarang : public TfrmDataDtlOpt
{
    Q_OBJECT
public:
    explicit TfrmDataMutasiBarang(QWidget* parent = nullptr);

    static TRegisterDef Register();
    // The period's transfers with their lines.
    static QString LinesReportSQL(const TRegisterPeriod& period);

protected:
    QString ReportSQL() const override;
    void PrepareReport() override;
};

// Opens the register as a child window of the main window (menu "Mutasi Stok").
TfrmDataMutasiBarang* ShowDataMutasiBarang(QAction* action = nullptr);

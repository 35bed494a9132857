#pragma once

#include "framework/ui/TfrmDataDtlOpt.h"

// "Data Penyesuaian Stok": the register of stock adjustments of a period with the lines of
// the current one, posting and unposting, delete, the adjustment's nota (kind 3) and the list
// report, which prints every adjustment of the period with its lines (the dataset
// "PenyesuaianStok" beside "Laporan" and "Company").
class TfrmDataPenyesuaianStok : public TfrmDataDtlOpt
{
    Q_OBJECT
public:
    explicit TfrmDataPenyesuaianStok(QWidget* parent = nullptr);

    static TRegisterDef Register();
    // The period's adjustments with their lines, items and first-level selling prices.
    static QString LinesReportSQL(const TRegisterPeriod& period);

protected:
    QString ReportSQL() const override;
    void PrepareReport() override;
};

// Opens the register as a child window of the main window (menu "Penyesuaian Stok").
TfrmDataPenyesuaianStok* ShowDataPenyesuaianStok(QAction* action = nullptr);

#pragma once

#include "framework/ui/TfrmDataDtlOpt.h"

// "Data Pembayaran Hutang": the register of debt payments, each with the orders it settles
// (one row per receipt of the order); new payments ("PEMBAYARAN"), changing, deleting,
// posting and unposting through the payment's logic, the payment's nota (kind 8) and the
// list report of the period's payments.
class TfrmDataPembayaranHutang : public TfrmDataDtlOpt
{
    Q_OBJECT
public:
    explicit TfrmDataPembayaranHutang(QWidget* parent = nullptr);

    static TRegisterDef Register();

protected:
    QString ReportSQL() const override;
    // The base's variables and datasets, and "DetailTerbayar": the means of the current
    // payment with its header and bank.
    void PrepareReport() override;
};

// Opens the register as a child window of the main window (menu "Pembayaran Hutang").
TfrmDataPembayaranHutang* ShowDataPembayaranHutang(QAction* action = nullptr);

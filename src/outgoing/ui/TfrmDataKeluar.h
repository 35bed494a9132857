#pragma once

#include "framework/ui/TfrmDataDtlOpt.h"
#include "outgoing/TDataKeluar.h"

#include <functional>

class TRegisterCategoryPanel;

// "Data Barang Keluar": the register of goods out, with its "Sortir >>" category filter
// (warehouse, brand, type, requester, item), "Cetak", "Cetak Detail", the goods-out note
// (kind 1), the delivery note (kind 7) and "&Retur", which opens the return of the current
// goods out once it is posted.
class TfrmDataKeluar : public TfrmDataDtlOpt
{
    Q_OBJECT
public:
    explicit TfrmDataKeluar(QWidget* parent = nullptr);

    static TRegisterDef Register();
    // Posted: neither changed nor deleted, unposted only without a return or a payment.
    static TRegisterRowState RowState(const TKwDataset& list);

    // Where "&Retur" opens the return of goods out for the goods-out number, re-reading the
    // register through `refresh` after a save. The return's module sets it; while it is
    // empty the register says that the return window is not there yet.
    using TReturOpener = std::function<void(const QString& nonota, QAction* refresh, QWidget* opener)>;
    static TReturOpener& ReturHook();

    TRegisterCategoryPanel* pnlSortir = nullptr;
    QAction* _Retur = nullptr;
    QAction* _CetakSuratJalan = nullptr;
    QAction* _LayoutSuratJalan = nullptr;
    QAction* _CetakDetail = nullptr;
    QAction* _LayoutCetakDetail = nullptr;

protected:
    void AdjustListQuery(TRegisterQuery& query) const override;
    QString ReportSQL() const override;
    void UpdateActions() override;

private:
    QString reportConditions() const;
    void retur();
    void suratJalan(int mode);
    void cetakDetail(bool design);
};

// Opens the register as a child window of the main window (menu "Barang Keluar").
TfrmDataKeluar* ShowDataKeluar(QAction* action = nullptr);

// The goods-out picker of the return of goods out and of the exchange with a customer: the
// register in pick mode over all goods out (any date) that meet the caller's conditions on
// the list (alias j: "j.posting = 1"), the search text in its search box. False (and
// data.nonota empty) when nothing was chosen.
bool PickKeluar(const QString& searchText, TDataKeluar& data, const QStringList& conditions = {});

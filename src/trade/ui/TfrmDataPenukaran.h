#pragma once

#include "framework/ui/TfrmDataDtlOpt.h"
#include "trade/ExchangeDocument.h"

#include <functional>

class TKwGridFooter;
class TRegisterCategoryPanel;
class TfrmPenukaran;

// The register of exchanges, with a customer or with a supplier by its configuration: the
// period's exchanges with their replacement and returned lines side by side, "&PENGEMBALIAN"
// (a new exchange), "P&ENUKARAN" (Ctrl+F1: the replacement of the current exchange, while it is
// not recorded), "&Ubah", "&Hapus", posting, "Cetak Nota", the list report and the "Sortir >>"
// categories. Changing, deleting and posting need the rights of the register's menu entry.
class TfrmDataPenukaran : public TfrmDataDtlOpt
{
    Q_OBJECT
public:
    TfrmDataPenukaran(const TExchangeConfig& config, const std::function<TfrmPenukaran*()>& createWindow,
                      QWidget* parent = nullptr);

    static TRegisterDef Register(const TExchangeConfig& config,
                                 const std::function<TfrmPenukaran*()>& createWindow);

    const TExchangeConfig& Config() const { return m_config; }

    QAction* _Penukaran = nullptr;
    TRegisterCategoryPanel* pnlSortir = nullptr;
    // The returned lines of the current exchange, beside its replacement lines (qryDetail).
    TKwDataset* qryDetailBS = nullptr;
    TKwDBGrid* dbgDetailBS = nullptr;
    TKwGridFooter* ftrDetail = nullptr;
    TKwGridFooter* ftrDetailBS = nullptr;

protected:
    void AdjustListQuery(TRegisterQuery& query) const override;
    QString ReportSQL() const override;
    void UpdateActions() override;
    // The number of exchanges under "Nomor|Penukaran", "DATA" beside it.
    void OnGetTotal() override;

private:
    void penukaran();
    void reloadReturned();
    void showLineTotals(TKwDataset* lines, TKwGridFooter* footer, TKwDBGrid* grid);

    const TExchangeConfig& m_config;
    std::function<TfrmPenukaran*()> m_createWindow;
};

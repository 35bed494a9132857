#pragma once

#include "framework/ui/TfrmDataDtlOpt.h"

class QLineEdit;
class TKwLookupEdit;

// "Aktifitas Barang": every document line that moved one item in a period, newest first, over
// the eleven kinds of document that move stock, with the item's whole stock ("Stok Total",
// all warehouses and all time) beside its name. A read-only register: only the period, the
// filter and the printed list remain.
class TfrmAktifitasBarang : public TfrmDataDtlOpt
{
    Q_OBJECT
public:
    static constexpr int MenuId = 18;

    explicit TfrmAktifitasBarang(QWidget* parent = nullptr);

    // The chosen item's code (empty until an item is picked).
    QString KodeBarang() const { return m_kode; }
    // The item as the picker chose it: its code, name and base unit; the stock is read again
    // and the list filtered.
    void SetBarang(const QString& kode, const QString& nama, const QString& satuan);

    void MenuWindowCreated() override;

    // The item panel.
    QWidget* pnlBarang = nullptr;
    TKwLookupEdit* lkpBarang = nullptr; // "Nama Barang" with its picker button
    QLineEdit* edtStokTotal = nullptr;
    QLineEdit* edtSatuan = nullptr;

protected:
    void FilterExecute() override;
    void PrepareReport() override;

private:
    void buildItemPanel();
    void pickBarang();

    QString m_kode;
};

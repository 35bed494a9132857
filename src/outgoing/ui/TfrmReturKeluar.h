#pragma once

#include "trade/ui/TfrmRetur.h"

class QAction;
class QLineEdit;

// "Retur Barang Keluar": goods that one posted goods out issued taken back into a warehouse
// ("Gudang Retur", the goods out's own proposed). The goods out is chosen with the goods-out
// picker (posted ones only) or given by the goods-out register; its requester and his
// department are shown. Each line takes at most "Qty Keluar", what the goods out issued of
// the item (all its lines of it together) less what its other returns took.
class TfrmReturKeluar : public TfrmRetur
{
    Q_OBJECT
public:
    explicit TfrmReturKeluar(QWidget* parent = nullptr);

    TKwLookupEdit* edtGudangRetur = nullptr;
    QLineEdit* edtPemohon = nullptr;
    QLineEdit* edtDeptPemohon = nullptr;

protected:
    QString pickSource() override;
    void showHeader() override;
    void gather() override;
    QWidget* fieldOf(const QString& caption) const override;

private:
    void chooseWarehouse();
};

// Opens the return-of-goods-out window modally: a stored return (number), or a new one, of
// the goods out nonota when given (the add right on menu entry 21 for a new return, the
// change right for a stored one, the view right with viewOnly). After a save the register's
// refresh action is triggered. Returns whether it saved.
bool ShowReturKeluar(const QString& number, const QString& nonota, QAction* refresh, bool viewOnly = false);

#pragma once

#include "trade/ui/TfrmRetur.h"

class QLineEdit;
class QAction;

// "Retur Penerimaan": goods of one posted goods receipt sent back to the supplier. The receipt
// is chosen with the receipt picker (posted receipts only) or given by the receipt register;
// supplier, address and warehouse are the receipt's. Each line takes at most "Qty Terima",
// what the receipt holds of the item less what its other returns took.
class TfrmReturTerima : public TfrmRetur
{
    Q_OBJECT
public:
    explicit TfrmReturTerima(QWidget* parent = nullptr);

    QLineEdit* edtSupplier = nullptr;
    QLineEdit* edtAlamat = nullptr;
    QLineEdit* edtGudang = nullptr;

protected:
    QString pickSource() override;
    void showHeader() override;
    QWidget* fieldOf(const QString& caption) const override;
};

// Opens the purchase-return window modally: a stored return (number), or a new one, of the
// receipt nofaktur when given (the add right on menu entry 22 for a new return, the change
// right for a stored one, the view right with viewOnly). After a save the register's refresh
// action is triggered. Returns whether it saved.
bool ShowReturTerima(const QString& number, const QString& nofaktur, QAction* refresh, bool viewOnly = false);

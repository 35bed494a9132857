#pragma once

#include "framework/ui/TfrmDialog.h"
#include "trade/DiskonABC.h"

#include <memory>

class QLabel;
class QLineEdit;

// "Diskon A+B+C": three percentages applied one after another to a base amount, each
// step's price shown under its percentage, and the total discount. "Simpan" returns the
// new text and amount; "Batal" (or closing) returns the previous result.
class TfrmDiskonABC : public TfrmDialog
{
    Q_OBJECT
public:
    TfrmDiskonABC(const QString& label, DiskonABCState state, QWidget* parent = nullptr);

    // The result the caller applies, whatever way the dialog was closed.
    THasilDiskonABC Result() const { return m_result; }

    QLabel* lblBase = nullptr;
    QLabel* lblNilaiBase = nullptr;
    QLineEdit* edtA = nullptr;
    QLineEdit* edtB = nullptr;
    QLineEdit* edtC = nullptr;
    QLineEdit* edtHargaA = nullptr;
    QLineEdit* edtHargaB = nullptr;
    QLineEdit* edtHargaC = nullptr;
    QLineEdit* edtTotal = nullptr;

protected:
    void btnOKClick() override;
    void done(int result) override;

private:
    void recompute();
    QLineEdit* percentEdit();
    QLineEdit* amountEdit();

    DiskonABCState m_state;
    THasilDiskonABC m_result;
    bool m_saved = false;
};

// The line form: base is the line's unit price; kind is "jual" or "beli".
THasilDiskonABC ShowDiskonABCLine(Decimal basePrice, const QString& currentText, Decimal currentAmount,
                                  const QString& kind);
// The document form: base is the document subtotal S.
THasilDiskonABC ShowDiskonABCDocument(Decimal subtotal, const QString& currentText);

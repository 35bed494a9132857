#pragma once

#include "framework/ui/TfrmTransaksi.h"
#include "purchasing/TerimaDocument.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class TKwLookupEdit;
class TTradeLineGrid;
class TTradeSummary;

// "Penerimaan": the entry window of a goods receipt, in order mode (the lines of a posted
// order, prices hidden, what is still open shown) or in free mode (goods entered freely,
// every amount shown; the save writes the automatic order too).
class TfrmTerimaBarang : public TfrmTransaksi
{
    Q_OBJECT
public:
    explicit TfrmTerimaBarang(QWidget* parent = nullptr);

    TTerimaDocument& Document() { return m_doc; }
    // A new receipt (order mode, the employee preset to the user's own), or a stored one
    // (always in order mode, its order fixed).
    void NewReceipt();
    void LoadReceipt(const QString& number);
    void SetReadOnly();
    // Order mode or free mode, as the "No. Order" tick box switches it.
    void SetOrderMode(bool on);

    QCheckBox* chkOrder = nullptr;
    TKwLookupEdit* edtOrder = nullptr;
    QCheckBox* chkSuratJalan = nullptr;
    QLineEdit* edtSuratJalan = nullptr;
    QDateEdit* dtpTanggal = nullptr;
    TKwLookupEdit* edtKaryawan = nullptr;
    TKwLookupEdit* edtGudang = nullptr;
    TKwLookupEdit* edtSupplier = nullptr;
    QLineEdit* edtAlamat = nullptr;
    QLineEdit* edtTelp = nullptr;
    TKwLookupEdit* edtTermin = nullptr;
    QDateEdit* dtpJatuhTempo = nullptr;
    TTradeLineGrid* dbgLines = nullptr;
    TTradeSummary* pnlSummary = nullptr;
    QCheckBox* chkCetakNota = nullptr;

protected:
    void btnSimpanClick() override;

private:
    QWidget* buildHeader();
    void chooseOrder();
    void chooseSupplier();
    void chooseTerms();
    void focusAfter(TKwLookupEdit* field);
    void pickLine(const QString& keyword);
    QVector<struct TDocumentUnit> unitsOf(const QString& kodebarang);
    void checkOrderQuantity(const QString& field);
    void showSupplier(const QVariant& idsupplier);
    void gather();
    void save();

    TTerimaDocument m_doc;
};

// Opens the receipt window modally: a new receipt (empty number, needs the add right on menu
// entry 19), a stored one (the change right), or a stored one only to look at (viewOnly).
// After a save the register's refresh action is triggered. Returns whether it saved.
bool ShowTerimaBarang(const QString& number, QAction* refresh, QWidget* opener, bool viewOnly = false);

#pragma once

#include "framework/ui/TfrmTransaksi.h"
#include "purchasing/OrderBeliDocument.h"

#include <memory>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class TDocumentLineGrid;
class TKwDataset;
class TKwLookupEdit;
class TTradeLineGrid;
class TTradeSummary;

// "Order Pembelian": the entry window of a purchase order. It gathers the header and the lines,
// shows what the order logic computes and saves through it.
class TfrmOrder : public TfrmTransaksi
{
    Q_OBJECT
public:
    explicit TfrmOrder(QWidget* parent = nullptr);
    ~TfrmOrder() override;

    TOrderBeliDocument& Document() { return m_doc; }
    // A new order (the first employee preset to the user's own), or a stored one.
    void NewOrder();
    void LoadOrder(const QString& number);
    // Shows the order without letting it be changed.
    void SetReadOnly();

    QDateEdit* dtpTanggal = nullptr;
    TKwLookupEdit* edtSupplier = nullptr;
    QLineEdit* edtAlamat = nullptr;
    TKwLookupEdit* edtTermin = nullptr;
    QDateEdit* dtpJatuhTempo = nullptr;
    TKwLookupEdit* edtGudang = nullptr;
    QCheckBox* chkProduksi = nullptr;
    TKwLookupEdit* edtSupplierTerima = nullptr;
    QLineEdit* edtAlamatTerima = nullptr;
    QRadioButton* rbGudang = nullptr;
    QRadioButton* rbSupplier = nullptr;
    TKwLookupEdit* edtKaryawan1 = nullptr;
    QCheckBox* chkKaryawan2 = nullptr;
    TKwLookupEdit* edtKaryawan2 = nullptr;
    QCheckBox* chkKaryawan3 = nullptr;
    TKwLookupEdit* edtKaryawan3 = nullptr;
    QGroupBox* grpMentah = nullptr;
    TDocumentLineGrid* dbgMentah = nullptr;
    TTradeLineGrid* dbgLines = nullptr;
    TTradeSummary* pnlSummary = nullptr;
    QCheckBox* chkCetakNota = nullptr;

protected:
    void btnSimpanClick() override;

private:
    QWidget* buildHeader();
    QWidget* buildLines();
    void showDocument();
    void chooseSupplier(TKwLookupEdit* field, QLineEdit* address);
    void chooseTerms();
    void chooseEmployee(TKwLookupEdit* field);
    void focusAfter(TKwLookupEdit* field);
    void deliveryChanged(bool toSupplier);
    void productionChanged(bool on);
    void pickLine(const QString& keyword);
    void pickRawMaterial(const QString& keyword);
    void requireSupplier();
    void gather();
    void save();

    TOrderBeliDocument m_doc;
    std::unique_ptr<TKwDataset> m_mentah;
    bool m_switching = false;
};

// Opens the order window modally: a new order (empty number, needs the add right on menu entry
// 26) or a stored one (the change right), or a stored one only to look at (viewOnly, the view
// right). After a save the register's refresh action is triggered. Returns whether it saved.
bool ShowOrder(const QString& number, QAction* refresh, QWidget* opener, bool viewOnly = false);

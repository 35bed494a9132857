#pragma once

#include "framework/ui/TfrmTransaksi.h"
#include "purchasing/PembayaranDocument.h"
#include "purchasing/TDataOrder.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class TDocumentLineGrid;
class TKwGridFooter;
class TKwLookupEdit;

// "Detail Pembayaran Hutang": the entry window of a debt payment. The supplier, the orders
// settled (picked from the supplier's credit orders, each with what it still owes) and the
// means of payment; saved through the payment's logic when both totals agree.
class TfrmPembayaranHutangDetail : public TfrmTransaksi
{
    Q_OBJECT
public:
    explicit TfrmPembayaranHutangDetail(QWidget* parent = nullptr);
    ~TfrmPembayaranHutangDetail() override;

    TPembayaranDocument& Document() { return m_doc; }
    // A new payment dated today (server date), or a stored one.
    void NewPayment();
    void LoadPayment(const QString& number);
    // Only to look at (a posted payment from the register's "Lihat Detail"): nothing can be
    // typed or picked, "Simpan" is gone and "Batal" reads "Tutup".
    void SetReadOnly();

    QDateEdit* dtpTanggal = nullptr;
    TKwLookupEdit* edtSupplier = nullptr;
    QLineEdit* edtNoReferensi = nullptr;
    QPlainTextEdit* mmoMemo = nullptr;
    TDocumentLineGrid* dbgPenyelesaian = nullptr;
    TDocumentLineGrid* dbgTerbayar = nullptr;
    TKwGridFooter* ftrPenyelesaian = nullptr;
    TKwGridFooter* ftrTerbayar = nullptr;
    QWidget* pnlTotal = nullptr; // hidden: the two totals
    QLineEdit* edtTotalHutang = nullptr;
    QLineEdit* edtTotalBayar = nullptr;
    QCheckBox* chkCetakNota = nullptr;

protected:
    void btnSimpanClick() override;

private:
    QWidget* buildHeader();
    QWidget* buildSettlements();
    QWidget* buildMeans();
    void chooseSupplier();
    void chooseOrder();
    void chooseBank();
    void settlementStored();
    void refreshTotals();
    void requireSupplier();
    void save();

    TPembayaranDocument m_doc;
    bool m_checkQueued = false;
};

// Opens the payment window modally: a new payment (empty number, the add right on menu entry
// 23), a stored one (the change right), or a stored one only to look at (viewOnly, the view
// right). After a save the register's refresh action is triggered. Returns whether it saved.
bool ShowPembayaranHutang(const QString& number, QAction* refresh, QWidget* opener, bool viewOnly = false);

// The order picker of a payment: the supplier's orders on credit with what each still owes.
bool CariOrderHutang(const QString& keyword, const QVariant& idsupplier, TDataOrder& data);

#pragma once

#include "framework/Document.h"
#include "framework/RegisterQuery.h"
#include "util/Decimal.h"

#include <QStringList>
#include <memory>

class TKwDataset;

// The debt payment (pembayaran): money paid to one supplier, spread over that supplier's
// purchase orders on credit. Two line tables: the settlements (pembayaran_penyelesaian, which
// order is settled and by how much; working table pembayaranPenyelesaianTemp) and the means
// (pembayaran_terbayar, how the money was paid: method, document number and date, bank;
// working table pembayaranTerbayarTemp). Both add up to the same amount. Payments touch no
// stock; the settlements lower what the orders owe (PurchaseDebt) and set the paid marks of
// the orders and their receipts.
//
// Header values by column: tanggal, idsupplier, noreferensi, memo.
class TPembayaranDocument : public TDocument
{
public:
    TPembayaranDocument();
    ~TPembayaranDocument() override;

    static const TDocumentDef& Def();
    static const TLineTableDef& SettlementTable(); // pembayaran_penyelesaian
    static const TLineTableDef& MeansTable();      // pembayaran_terbayar
    // The methods of payment: "B/G", "Cash", "Cek", "Transfer".
    static const QStringList& Methods();

    // The working lines as the window edits them (open after New and Load). A settlement
    // line's bayar follows its saldo whenever it is stored.
    TKwDataset* Settlements() const { return m_settlements.get(); }
    TKwDataset* Means() const { return m_means.get(); }
    // The totals of the working lines.
    Decimal SettlementTotal() const;
    Decimal MeansTotal() const;

    // The supplier's orders on credit (terms other than cash), each once, with the columns of
    // the order register and what is paid (totalygdibayarkan) and owed (sisaHutang) of it.
    static TRegisterQuery CreditOrdersQuery(const QVariant& idsupplier);
    // What this payment may pay on the order over all its lines: what the order owes, plus
    // what this payment as stored already pays on it.
    Decimal MaximumFor(const QString& noorder) const;
    // The current settlement line (a new one when there is none) takes the order: its
    // maximum as MaksimalBayar, and as amount what of the maximum the other lines of the
    // order leave.
    void ChooseOrder(const QString& noorder);
    // The current settlement line stored after the user changed it; true when the lines of
    // its order together pay more than its maximum (the amount is kept; the window warns).
    bool StoreSettlement();
    // Whether the lines of the current settlement line's order pay more than its maximum.
    bool SettlementAboveMaximum() const;
    // Why no bank may be chosen for the current means line ("Silakan isi jumlah saldo
    // terlebih dahulu", "Metode bayar ini tidak memerlukan bank"); empty when one may.
    QString BankRefusal() const;
    void ChooseBank(const QVariant& idbank, const QString& namabank);

    void New() override;
    void Load(const QString& number) override;
    void PrepareSave() override;
    void LockAndCheck(TDocumentSave& save) override;
    void AfterLines(const TDocumentSave& save) override;
    void CompleteFromFile(const QJsonObject& file) override;

    static const char* const MsgTotalsDiffer;
    static const char* const MsgAboveMaximum; // "Jumlah bayar anda melebihi jumlah sisa hutang anda"

protected:
    void LoadLines(const QString& number) override;

private:
    void openLines();
    Decimal ownStoredAmount(const QString& noorder) const;

    std::unique_ptr<TKwDataset> m_settlements;
    std::unique_ptr<TKwDataset> m_means;
};

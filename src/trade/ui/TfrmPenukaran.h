#pragma once

#include "framework/ui/KwDatasetModel.h"
#include "framework/ui/TfrmTransaksi.h"
#include "trade/ExchangeDocument.h"

#include <functional>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class TKwDataset;
class TDocumentLineGrid;
class TKwLookupEdit;

// The entry window of an exchange, with a customer or with a supplier by its configuration:
// the return (date, employee, the goods out or receipt referred to, the party, the BS
// warehouse and the returned lines) and, when its box is ticked, the replacement (date,
// standard warehouse and the replacement lines). Three modes: a new exchange, "Ubah" (an
// unposted exchange changed) and "Penukaran" (the replacement of a recorded return: only the
// replacement can be entered).
class TfrmPenukaran : public TfrmTransaksi
{
    Q_OBJECT
public:
    TfrmPenukaran(const TExchangeConfig& config, QWidget* parent = nullptr);

    TExchangeDocument& Document() { return m_doc; }
    void NewExchange();
    // Loads a stored exchange in mode "Ubah" or "Penukaran".
    void LoadExchange(const QString& number, TExchangeDocument::Mode mode);

    QLabel* lblNomor = nullptr;
    QDateEdit* dtpPengembalian = nullptr;
    TKwLookupEdit* edtKaryawan = nullptr;
    QCheckBox* chkFaktur = nullptr;
    TKwLookupEdit* edtFaktur = nullptr;
    TKwLookupEdit* edtParty = nullptr;
    TKwLookupEdit* edtGudangBS = nullptr;
    QCheckBox* chkPenukaran = nullptr;
    QDateEdit* dtpPenukaran = nullptr;
    QLabel* lblGudangStandard = nullptr;
    TKwLookupEdit* edtGudangStandard = nullptr;
    TDocumentLineGrid* dbgBS = nullptr;
    QGroupBox* grpPenukaran = nullptr;
    TDocumentLineGrid* dbgStandard = nullptr;
    QLineEdit* edtCatatan = nullptr;
    QLineEdit* edtTotalBS = nullptr;
    QLineEdit* edtTotalStandard = nullptr;
    QLineEdit* edtSelisih = nullptr;

protected:
    void btnSimpanClick() override;

private:
    QWidget* buildHeader();
    QVector<TKwColumn> lineColumns(const QString& nameCaption) const;
    void chooseSource();
    void chooseParty();
    void chooseEmployee();
    void chooseWarehouse(TKwLookupEdit* field, bool bs);
    void sourceTicked(bool on);
    void replacementTicked(bool on);
    void pickReturned(const QString& keyword);
    void pickReplacement(const QString& keyword);
    void checkReturned();
    void checkReplacement();
    void lineTyped(TKwDataset* lines);
    void refreshTotals();
    void focusAfter(TKwLookupEdit* field);
    void showWarehouse(TKwLookupEdit* field, const QVariant& idgudang);
    void save();

    TExchangeDocument m_doc;
    bool m_checking = false;
};

// Opens an exchange window (made by create) modally: a new exchange (empty number, the add
// right on the configuration's menu entry), "Ubah" of a stored one (the change right) or
// "Penukaran" of a stored one (the change right). After a save the register's refresh action
// runs. Returns whether it saved.
bool ShowPenukaran(const TExchangeConfig& config, const QString& number, TExchangeDocument::Mode mode,
                   QAction* refresh, const std::function<TfrmPenukaran*()>& create);

#pragma once

#include "framework/ui/TfrmTransaksi.h"
#include "outgoing/KeluarDocument.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class TKwLookupEdit;
class TTradeLineGrid;
class TTradeSummary;

// "Barang Keluar": the entry window of goods out, issued from one warehouse against a posted
// outgoing order. The lines hold the order's items; "Tersedia" (the warehouse's stock) and
// "Qty Kurang" (still open on the order) are shown in each line's unit, and a quantity that
// takes the item's lines together past either is refused as it is typed (the save checks it
// again). Every amount is computed and stored but hidden.
class TfrmKeluar : public TfrmTransaksi
{
    Q_OBJECT
public:
    explicit TfrmKeluar(QWidget* parent = nullptr);

    TKeluarDocument& Document() { return m_doc; }
    void NewKeluar();
    void LoadKeluar(const QString& number);
    // Shows the document without letting it be changed.
    void SetReadOnly();

    TKwLookupEdit* edtOrder = nullptr;
    QCheckBox* chkReferensi = nullptr;
    QLineEdit* edtReferensi = nullptr;
    QDateEdit* dtpTanggal = nullptr;
    TKwLookupEdit* edtGudang = nullptr;
    TKwLookupEdit* edtKepada = nullptr;
    QLineEdit* edtDeptKepada = nullptr;
    TKwLookupEdit* edtPemohon = nullptr;
    QLineEdit* edtDeptPemohon = nullptr;
    TTradeLineGrid* dbgLines = nullptr;
    TTradeSummary* pnlSummary = nullptr;
    QCheckBox* chkCetakNota = nullptr;
    QCheckBox* chkCetakSuratJalan = nullptr;

protected:
    void btnSimpanClick() override;

private:
    QWidget* buildHeader();
    void chooseOrder();
    void chooseWarehouse();
    void focusAfter(TKwLookupEdit* field);
    void pickLine(const QString& keyword);
    void checkLine();
    void focusQty();
    void printAfterSave();
    void save();

    TKeluarDocument m_doc;
    bool m_checking = false;
};

// Opens the goods-out window modally: a new document (empty number, needs the add right on
// menu entry 20), a stored one (the change right), or a stored one only to look at (viewOnly,
// the view right). After a save the register's refresh action is triggered. Returns whether it
// saved.
bool ShowKeluar(const QString& number, QAction* refresh, QWidget* opener, bool viewOnly = false);

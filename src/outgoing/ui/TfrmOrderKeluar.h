#pragma once

#include "framework/ui/TfrmTransaksi.h"
#include "outgoing/OrderKeluarDocument.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class TKwLookupEdit;
class TTradeLineGrid;
class TTradeSummary;

// "Permintaan Barang Keluar": the entry window of an outgoing order, an employee's request for
// stock items. It gathers the header and the lines, shows what the order logic computes (every
// amount is computed and stored but hidden) and saves through it.
class TfrmOrderKeluar : public TfrmTransaksi
{
    Q_OBJECT
public:
    explicit TfrmOrderKeluar(QWidget* parent = nullptr);

    TOrderKeluarDocument& Document() { return m_doc; }
    // A new order ("Kepada" preset to the user's own employee), or a stored one.
    void NewOrder();
    void LoadOrder(const QString& number);
    // Shows the order without letting it be changed.
    void SetReadOnly();

    QCheckBox* chkReferensi = nullptr;
    QLineEdit* edtReferensi = nullptr;
    QDateEdit* dtpTanggal = nullptr;
    TKwLookupEdit* edtKepada = nullptr;
    QLineEdit* edtDeptKepada = nullptr;
    TKwLookupEdit* edtPemohon = nullptr;
    QLineEdit* edtDeptPemohon = nullptr;
    TTradeLineGrid* dbgLines = nullptr;
    TTradeSummary* pnlSummary = nullptr;
    QCheckBox* chkCetakNota = nullptr;

protected:
    void btnSimpanClick() override;

private:
    QWidget* buildHeader();
    void choosePemohon();
    void focusAfter(TKwLookupEdit* field);
    void pickLine(const QString& keyword);
    void checkLine();
    void focusQty();
    void save();

    TOrderKeluarDocument m_doc;
    bool m_checking = false;
};

// Opens the order window modally: a new order (empty number, needs the add right on menu
// entry 27), a stored one (the change right), or a stored one only to look at (viewOnly, the
// view right). After a save the register's refresh action is triggered. Returns whether it saved.
bool ShowOrderKeluar(const QString& number, QAction* refresh, QWidget* opener, bool viewOnly = false);

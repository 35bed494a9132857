#pragma once

#include "framework/ui/TfrmTransaksi.h"
#include "stock/StokTakingDocument.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class TDocumentLineGrid;
class TKwLookupEdit;

// "Penyesuaian Stok": the entry window of a stock adjustment. Each line is an item in a
// warehouse with the quantity counted ("Sekarang"); the window shows what the stock card held
// up to the adjustment's date ("Sebelum") and the difference that is booked ("Adjust"), read
// again whenever the line's item or warehouse changes. A new date empties the lines after a
// question, since every "Sebelum" depends on it.
class TfrmPenyesuaianStok : public TfrmTransaksi
{
    Q_OBJECT
public:
    explicit TfrmPenyesuaianStok(QWidget* parent = nullptr);

    TStokTakingDocument& Document() { return m_doc; }
    void NewPenyesuaian();
    void LoadPenyesuaian(const QString& number);

    QDateEdit* dtpTanggal = nullptr;
    TKwLookupEdit* edtKaryawan = nullptr;
    QComboBox* cmbTipe = nullptr;
    QPlainTextEdit* mmoMemo = nullptr;
    TDocumentLineGrid* dbgLines = nullptr;
    QLineEdit* edtTotal = nullptr;
    QCheckBox* chkCetakNota = nullptr;

    // "Data detail akan dikosongkan jika tanggal berubah. Lanjutkan?"
    static const char* const MsgDateChange;

protected:
    void btnSimpanClick() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader();
    void readTypes();
    void chooseEmployee();
    void dateLeft();
    void pickLine(const QString& keyword);
    void chooseWarehouse();
    void lineTyped(int field);
    void focusColumn(const QString& field);
    void refreshTotal();
    void save();
    void printAfterSave();

    TStokTakingDocument m_doc;
    QDate m_dateOnFocus;
    bool m_askingDate = false;
    bool m_recalcQueued = false;
};

// Opens the adjustment window modally: a new adjustment (empty number, the add right on menu
// entry 16) or a stored one (the change right). After a save the register's refresh action
// is triggered. Returns whether it saved.
bool ShowPenyesuaianStok(const QString& number, QAction* refresh, QWidget* opener);

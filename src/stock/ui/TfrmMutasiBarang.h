#pragma once

#include "framework/ui/TfrmTransaksi.h"
#include "stock/MutasiStokDocument.h"

class QCheckBox;
class QDateEdit;
class QPlainTextEdit;
class TDocumentLineGrid;
class TKwLookupEdit;

// "Mutasi Barang": the entry window of a stock transfer from a source warehouse to a
// destination. Only items kept in the source with stock there are offered; each line shows
// what it may take ("Qty Tersedia", in the line's unit), and a quantity above it or below 0
// is corrected as it is typed with a message.
class TfrmMutasiBarang : public TfrmTransaksi
{
    Q_OBJECT
public:
    explicit TfrmMutasiBarang(QWidget* parent = nullptr);

    TMutasiStokDocument& Document() { return m_doc; }
    void NewMutasi();
    void LoadMutasi(const QString& number);

    QDateEdit* dtpTanggal = nullptr;
    TKwLookupEdit* edtKaryawan = nullptr;
    TKwLookupEdit* edtAsal = nullptr;
    TKwLookupEdit* edtTujuan = nullptr;
    QPlainTextEdit* mmoMemo = nullptr;
    TDocumentLineGrid* dbgLines = nullptr;
    QCheckBox* chkCetakNota = nullptr;

    // "Data akan dihapus jika Gudang Asal berbeda."
    static const char* const MsgSourceChange;

protected:
    void btnSimpanClick() override;

private:
    QWidget* buildHeader();
    void chooseEmployee();
    void chooseSource();
    void chooseDestination();
    void dateChanged();
    void pickLine(const QString& keyword);
    void lineTyped(int field);
    void checkQty();
    void focusAfter(TKwLookupEdit* field);
    void focusQty();
    void save();
    void printAfterSave();

    TMutasiStokDocument m_doc;
    bool m_checkQueued = false;
};

// Opens the transfer window modally: a new transfer (empty number, the add right on menu
// entry 17) or a stored one (the change right). After a save the register's refresh action
// is triggered. Returns whether it saved.
bool ShowMutasiBarang(const QString& number, QAction* refresh, QWidget* opener);

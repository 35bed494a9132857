#pragma once

#include "framework/ui/TfrmTransaksi.h"

#include <memory>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QVBoxLayout;
class TDocumentLineGrid;
class TKwGridFooter;
class TKwLookupEdit;
class TReturnDocument;

// The entry window of a return (the purchase return, the return of goods out). The derived
// window builds its header (the returned document's field first) and names its fields; this
// base gives the line grid ("Kode" with the item picker over the returned document's items,
// "Nama Barang", "Qty Retur" with its sum under it, the limit column, "Satuan", "Memo"), the
// "Memo" field, "Cetak Nota", the check of a typed quantity, choosing the returned document
// and saving through the return's logic.
class TfrmRetur : public TfrmTransaksi
{
    Q_OBJECT
public:
    // A new return, of the given document when one is given (the register of that document
    // passes it); the employee preset to the user's own.
    void NewReturn(const QString& source);
    // A stored return; its returned document cannot be changed.
    void LoadReturn(const QString& number);
    // Shows the return without letting it be changed.
    void SetReadOnly();
    // The field the clerk starts at.
    QWidget* FirstField() const;
    TReturnDocument& ReturnDocument() { return m_doc; }

    TKwLookupEdit* edtSource = nullptr; // the returned document ("No. Penerimaan", "No. Nota")
    QDateEdit* dtpSourceDate = nullptr; // its date, shown
    QDateEdit* dtpTanggal = nullptr;    // "Tanggal Retur"
    TKwLookupEdit* edtKaryawan = nullptr;
    TDocumentLineGrid* dbgLines = nullptr;
    TKwGridFooter* pnlFooter = nullptr;
    QLineEdit* edtMemo = nullptr;
    QCheckBox* chkCetakNota = nullptr;

protected:
    // limitField / limitCaption: the working column of the most a line may take and its
    // column title ("qtybeli", "Qty Terima"); notaKind: the document kind printed.
    TfrmRetur(std::unique_ptr<TReturnDocument> doc, const QString& limitField, const QString& limitCaption,
              int notaKind, QWidget* parent);
    ~TfrmRetur() override;

    // Field makers of the header.
    static QDateEdit* DateField(QWidget* parent, const QString& name, const QString& format);
    static TKwLookupEdit* Lookup(QWidget* parent, const QString& name);
    static QLineEdit* ReadOnly(QWidget* parent, const QString& name);
    // The header widgets made by the derived window go first in the layout; then this adds
    // the line grid, its footer and "Memo".
    void buildLines(QVBoxLayout* layout);

    // The returned document's picker, started with the field's text; the chosen number, or
    // empty when none was chosen.
    virtual QString pickSource() = 0;
    // The header's shown values from the document (after choosing, loading, starting).
    virtual void showHeader() = 0;
    // The header's own inputs into the document (the base gives date, employee and memo).
    virtual void gather();
    // The field of a required value by its caption (MissingField of the document).
    virtual QWidget* fieldOf(const QString& caption) const = 0;

    void focusAfter(TKwLookupEdit* field);
    void chooseEmployee();
    void btnSimpanClick() override;

private:
    void chooseSource();
    // False when the clerk keeps the lines of the document chosen before.
    bool applySource(const QString& number, bool ask);
    void pickLine(const QString& keyword);
    void checkQuantity();
    void refreshFooter();
    void save();

    std::unique_ptr<TReturnDocument> m_owned;
    TReturnDocument& m_doc;
    QString m_limitField;
    QString m_limitCaption;
    int m_notaKind = 0;
    bool m_checking = false;
};

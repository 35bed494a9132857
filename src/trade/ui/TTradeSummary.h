#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TTradeDocument;

// The summary of a priced document under its line grid: "Subtotal", "Disk %" with its
// amount, "Disk Nilai", "Disk A+B+C" with its "..." dialog and amount, "Pajak" with its
// amount, the memo, the hint "* CTRL + ENTER untuk pindah ke baris bawahnya ", and the
// document total shown as "Total :" in the window's title strip.
//
// Typing "Disk %", "Disk Nilai" or "Pajak" recomputes the summary at once; Refresh() does it
// after the lines changed (the window connects its line grid's linesChanged to it). Amounts
// are shown through the program's number formatter with two decimals.
class TTradeSummary : public QWidget
{
    Q_OBJECT
public:
    TTradeSummary(TTradeDocument* document, QWidget* parent = nullptr);

    // Puts "Total :" with the total, in large bold figures, at the right of a title strip.
    void AttachTotal(QLabel* titleStrip);
    // Recomputes the summary from the lines and shows it (the field being typed in keeps its
    // text).
    void Refresh();
    // Shows every field as the document holds it (after a document was loaded or cleared).
    void Reload();
    // Amount fields, their labels and the total shown or hidden (the memo stays).
    void SetAmountsVisible(bool visible);
    // Opens the document's ABC dialog on the current subtotal and applies its result.
    void EditDocumentAbc();

    QLabel* lblSubtotal = nullptr;
    QLineEdit* edtSubtotal = nullptr;
    QLabel* lblDiskPersen = nullptr;
    QLineEdit* edtDiskPersen = nullptr;
    QLineEdit* edtDiskNominal = nullptr;
    QLabel* lblDiskNilai = nullptr;
    QLineEdit* edtDiskNilai = nullptr;
    QLabel* lblDiskABC = nullptr;
    QLineEdit* edtDiskABC = nullptr;
    QToolButton* btnDiskABC = nullptr;
    QLineEdit* edtDiskABCNominal = nullptr;
    QLabel* lblPajak = nullptr;
    QLineEdit* edtPajakPersen = nullptr;
    QLineEdit* edtPajakNominal = nullptr;
    QLabel* lblMemo = nullptr;
    QPlainTextEdit* mmMemo = nullptr;
    QLabel* lblHint = nullptr;
    QLabel* lblTotal = nullptr; // in the title strip once attached

signals:
    void totalsChanged();

private:
    void showTotals(QLineEdit* typing);
    void inputEdited(QLineEdit* edit);

    TTradeDocument* m_document;
    bool m_loading = false;
};

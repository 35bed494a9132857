/*
 * Shows and edits the document-level amounts of a priced document beside its memo, and shows the
 * total in a title strip once attached. Typing in "Disk %", "Disk Nilai" or "Pajak" passes the
 * parsed value straight into TTradeDocument. showTotals then rewrites every field from the
 * document's Totals(), except the field being typed in, and emits totalsChanged. Refresh
 * recomputes after the lines change and Reload re-reads the memo after a load. m_loading keeps the
 * memo's own textChanged from writing back during Reload. The "..." button edits the document's
 * "a+b+c" discount through its dialog.
 */
#include "trade/ui/TTradeSummary.h"

#include "framework/ui/TfrmBase.h"
#include "trade/TradeDocument.h"
#include "trade/ui/TfrmDiskonABC.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

// Read-only amounts also take no focus, so Tab moves only between the editable inputs.
QLineEdit* amountField(QWidget* parent, const QString& name, bool readOnly)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setReadOnly(readOnly);
    if (readOnly)
        e->setFocusPolicy(Qt::NoFocus);
    e->setMinimumWidth(110);
    return e;
}

QLabel* caption(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

// Every amount in the summary goes through here, so all show two decimals.
QString Shown(Decimal value)
{
    return FormatDecimal(value, 2);
}

} // namespace

TTradeSummary::TTradeSummary(TTradeDocument* document, QWidget* parent)
    : QWidget(parent), m_document(document)
{
    setObjectName("pnlSummary");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);

    auto* memoBox = new QWidget(this);
    auto* memoLayout = new QVBoxLayout(memoBox);
    memoLayout->setContentsMargins(0, 0, 0, 0);
    mmMemo = new QPlainTextEdit(memoBox);
    mmMemo->setObjectName("mmMemo");
    mmMemo->setTabChangesFocus(true);
    mmMemo->setMaximumHeight(70);
    lblMemo = caption(memoBox, "Memo", mmMemo);
    lblHint = new QLabel("* CTRL + ENTER untuk pindah ke baris bawahnya ", memoBox);
    lblHint->setObjectName("lblHint");
    memoLayout->addWidget(lblMemo);
    memoLayout->addWidget(mmMemo);
    memoLayout->addWidget(lblHint);
    memoLayout->addStretch();
    layout->addWidget(memoBox, 1);

    auto* amounts = new QWidget(this);
    amounts->setObjectName("pnlAmounts");
    auto* grid = new QGridLayout(amounts);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    edtSubtotal = amountField(amounts, "edtSubtotal", true);
    edtDiskPersen = amountField(amounts, "edtDiskPersen", false);
    edtDiskPersen->setMaximumWidth(70);
    edtDiskPersen->setMinimumWidth(50);
    edtDiskNominal = amountField(amounts, "edtDiskNominal", true);
    edtDiskNilai = amountField(amounts, "edtDiskNilai", false);
    // This field holds the "a+b+c" text rather than a number, so it is not an amountField. It only
    // changes through the dialog.
    edtDiskABC = new QLineEdit(amounts);
    edtDiskABC->setObjectName("edtDiskABC");
    edtDiskABC->setReadOnly(true);
    edtDiskABC->setFocusPolicy(Qt::NoFocus);
    edtDiskABC->setMaximumWidth(90);
    btnDiskABC = new QToolButton(amounts);
    btnDiskABC->setObjectName("btnDiskABC");
    btnDiskABC->setText("...");
    btnDiskABC->setToolTip("Diskon A+B+C");
    edtDiskABCNominal = amountField(amounts, "edtDiskABCNominal", true);
    edtPajakPersen = amountField(amounts, "edtPajakPersen", false);
    edtPajakPersen->setMaximumWidth(70);
    edtPajakPersen->setMinimumWidth(50);
    edtPajakNominal = amountField(amounts, "edtPajakNominal", true);
    lblSubtotal = caption(amounts, "Subtotal", edtSubtotal);
    lblDiskPersen = caption(amounts, "Disk %", edtDiskPersen);
    lblDiskNilai = caption(amounts, "Disk Nilai", edtDiskNilai);
    // The buddy is the button, because the text field beside it cannot take focus.
    lblDiskABC = caption(amounts, "Disk A+B+C", btnDiskABC);
    lblPajak = caption(amounts, "Pajak", edtPajakPersen);

    // Zero spacing joins the text field and its button in column 1. The grid keeps captions in
    // column 0, editable inputs in column 1 and computed amounts in column 2.
    auto* abc = new QHBoxLayout;
    abc->setSpacing(0);
    abc->addWidget(edtDiskABC);
    abc->addWidget(btnDiskABC);
    grid->addWidget(lblSubtotal, 0, 0);
    grid->addWidget(edtSubtotal, 0, 2);
    grid->addWidget(lblDiskPersen, 1, 0);
    grid->addWidget(edtDiskPersen, 1, 1);
    grid->addWidget(edtDiskNominal, 1, 2);
    grid->addWidget(lblDiskNilai, 2, 0);
    grid->addWidget(edtDiskNilai, 2, 2);
    grid->addWidget(lblDiskABC, 3, 0);
    grid->addLayout(abc, 3, 1);
    grid->addWidget(edtDiskABCNominal, 3, 2);
    grid->addWidget(lblPajak, 4, 0);
    grid->addWidget(edtPajakPersen, 4, 1);
    grid->addWidget(edtPajakNominal, 4, 2);
    layout->addWidget(amounts);

    // textEdited fires only on user edits, not on setText, so showTotals rewriting the fields does
    // not loop back here. editingFinished shows the typed field again in the formatted form once
    // the user leaves it.
    for (QLineEdit* input : {edtDiskPersen, edtDiskNilai, edtPajakPersen}) {
        connect(input, &QLineEdit::textEdited, this, [this, input] { inputEdited(input); });
        connect(input, &QLineEdit::editingFinished, this, [this] { showTotals(nullptr); });
    }
    connect(btnDiskABC, &QToolButton::clicked, this,
            [this] { TfrmBase::RunAction(this, [this] { EditDocumentAbc(); }); });
    // Skipped while Reload fills the memo, so loading a document does not count as an edit.
    connect(mmMemo, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            m_document->SetValue("memo", mmMemo->toPlainText());
    });
}

void TTradeSummary::AttachTotal(QLabel* titleStrip)
{
    // A strip without a layout gets one ending in a stretch, so the total sits at the right. An
    // existing layout just has the label appended.
    if (!titleStrip->layout()) {
        auto* strip = new QHBoxLayout(titleStrip);
        strip->setContentsMargins(0, 0, 12, 0);
        strip->addStretch();
    }
    lblTotal = new QLabel(titleStrip);
    lblTotal->setObjectName("lblTotal");
    QFont font = lblTotal->font();
    font.setBold(true);
    font.setPointSize(16);
    lblTotal->setFont(font);
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    titleStrip->layout()->addWidget(lblTotal);
    showTotals(nullptr);
}

void TTradeSummary::inputEdited(QLineEdit* edit)
{
    bool ok = false;
    // Empty text is passed as a default-constructed Decimal.
    const Decimal value = edit->text().trimmed().isEmpty() ? Decimal() : ParseDecimalInput(edit->text(), &ok);
    if (!ok && !edit->text().trimmed().isEmpty())
        return; // a half-typed number: the summary follows once it reads as one
    // Any other input routed here is "Pajak", since only three fields connect to this method.
    if (edit == edtDiskPersen)
        m_document->SetDiscountPercent(value);
    else if (edit == edtDiskNilai)
        m_document->SetDiscountValue(value);
    else
        m_document->SetTaxPercent(value);
    // The edited field is passed on so its half-typed text and cursor are left as they are.
    showTotals(edit);
}

void TTradeSummary::Refresh()
{
    m_document->RecalcTotals();
    // Only a line edit inside this summary keeps its text; focus elsewhere redraws every field.
    QLineEdit* typing = qobject_cast<QLineEdit*>(focusWidget());
    showTotals(typing && isAncestorOf(typing) ? typing : nullptr);
}

void TTradeSummary::Reload()
{
    m_loading = true;
    mmMemo->setPlainText(m_document->Value("memo").toString());
    m_loading = false;
    m_document->RecalcTotals();
    showTotals(nullptr);
}

void TTradeSummary::showTotals(QLineEdit* typing)
{
    const TradeTotals& t = m_document->Totals();
    // Skipping the field being typed in keeps the user's text from being replaced by its formatted
    // value mid-edit.
    auto set = [typing](QLineEdit* e, const QString& text) {
        if (e != typing)
            e->setText(text);
    };
    set(edtSubtotal, Shown(t.subtotal));
    set(edtDiskPersen, Shown(t.diskpersen));
    set(edtDiskNominal, Shown(t.disknominal));
    set(edtDiskNilai, Shown(t.disknilai));
    set(edtDiskABC, t.diskabc);
    set(edtDiskABCNominal, Shown(t.diskabcnominal));
    set(edtPajakPersen, Shown(t.pajakpersen));
    set(edtPajakNominal, Shown(t.pajaknominal));
    if (lblTotal)
        lblTotal->setText("Total : " + Shown(t.total));
    // Emitted on every call, whether or not any amount changed.
    emit totalsChanged();
}

void TTradeSummary::EditDocumentAbc()
{
    const TradeTotals& t = m_document->Totals();
    // The dialog works on the current subtotal and the current "a+b+c" text.
    const THasilDiskonABC r = ShowDiskonABCDocument(t.subtotal, t.diskabc);
    m_document->SetDocumentAbc(r.text, r.nominal);
    showTotals(nullptr);
}

void TTradeSummary::SetAmountsVisible(bool visible)
{
    // Relies on the "pnlAmounts" object name set in the constructor. The memo column is not inside
    // that panel.
    findChild<QWidget*>("pnlAmounts")->setVisible(visible);
    if (lblTotal)
        lblTotal->setVisible(visible);
}

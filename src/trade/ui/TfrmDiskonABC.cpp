/*
 * Builds and runs the "Diskon A+B+C" dialog: the base amount shown large, three percentage edits,
 * the price after each step and the total discount in read-only fields. Each change to a
 * percentage edit passes the parsed values to the DiskonABCState, and its cascade supplies every
 * shown amount. The state also gives the result: simpan() when "Simpan" is pressed, otherwise
 * batal(), which is set at construction and again in done(). ShowDiskonABCLine and
 * ShowDiskonABCDocument build the state for a line or a document, run the dialog modally and
 * return Result().
 */
#include "trade/ui/TfrmDiskonABC.h"

#include "framework/ui/TfrmBase.h"
#include "util/KwExceptions.h"

#include <QDoubleValidator>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {
const QString Caption = "Diskon A+B+C";
} // namespace

TfrmDiskonABC::TfrmDiskonABC(const QString& label, DiskonABCState state, QWidget* parent)
    : TfrmDialog(parent), m_state(std::move(state)), m_result(m_state.batal())
{
    setObjectName("frmDiskonABC");
    setWindowTitle(Caption);
    btnOK->setText("Simpan");
    btnBatal->setText("Batal");

    auto* grid = new QGridLayout(pnlData);
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setHorizontalSpacing(6);

    lblBase = new QLabel(label, pnlData);
    lblNilaiBase = new QLabel(FormatDecimal(m_state.cascade().base(), 2), pnlData);
    lblNilaiBase->setObjectName("lblNilaiBase");
    QFont big = lblNilaiBase->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    lblNilaiBase->setFont(big);
    lblNilaiBase->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(lblBase, 0, 0, 1, 5);
    grid->addWidget(lblNilaiBase, 1, 0, 1, 5);

    edtA = percentEdit();
    edtB = percentEdit();
    edtC = percentEdit();
    edtA->setObjectName("edtA");
    edtB->setObjectName("edtB");
    edtC->setObjectName("edtC");
    grid->addWidget(new QLabel("Diskon (%)", pnlData), 2, 0, 1, 5);
    grid->addWidget(edtA, 3, 0);
    grid->addWidget(new QLabel("+", pnlData), 3, 1, Qt::AlignCenter);
    grid->addWidget(edtB, 3, 2);
    grid->addWidget(new QLabel("+", pnlData), 3, 3, Qt::AlignCenter);
    grid->addWidget(edtC, 3, 4);

    edtHargaA = amountEdit();
    edtHargaB = amountEdit();
    edtHargaC = amountEdit();
    grid->addWidget(new QLabel("Harga diskon", pnlData), 4, 0, 1, 5);
    grid->addWidget(edtHargaA, 5, 0);
    grid->addWidget(edtHargaB, 5, 2);
    grid->addWidget(edtHargaC, 5, 4);

    edtTotal = amountEdit();
    edtTotal->setObjectName("edtTotal");
    QFont bold = edtTotal->font();
    bold.setBold(true);
    edtTotal->setFont(bold);
    grid->addWidget(new QLabel("Total Diskon ABC", pnlData), 6, 0, 1, 2);
    grid->addWidget(edtTotal, 6, 2, 1, 3);
    grid->setRowStretch(7, 1);

    edtA->setText(m_state.a().toString());
    edtB->setText(m_state.b().toString());
    edtC->setText(m_state.c().toString());
    // The texts are set before connecting, so loading them runs no recompute; the single explicit
    // call below fills the amount fields.
    for (QLineEdit* e : {edtA, edtB, edtC})
        connect(e, &QLineEdit::textChanged, this, &TfrmDiskonABC::recompute);
    recompute();
    setTabOrder(edtA, edtB);
    setTabOrder(edtB, edtC);
    setTabOrder(edtC, btnOK);
    edtA->setFocus();
    resize(411, 250);
}

QLineEdit* TfrmDiskonABC::percentEdit()
{
    auto* e = new QLineEdit(pnlData);
    e->setAlignment(Qt::AlignRight);
    // Accepts an optional minus, up to three digits, then an optional dot or comma with up to four
    // decimals: "12,5" and "-100.25" pass, "1234" is refused. The empty text and "-" are allowed
    // while typing.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression("-?[0-9]{0,3}([.,][0-9]{0,4})?"), e));
    return e;
}

QLineEdit* TfrmDiskonABC::amountEdit()
{
    auto* e = new QLineEdit(pnlData);
    e->setAlignment(Qt::AlignRight);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

void TfrmDiskonABC::recompute()
{
    // Text that does not parse, such as "" or "-", counts as a default-constructed Decimal, so a
    // cleared edit drops its step from the cascade.
    auto value = [](QLineEdit* e) {
        bool ok = false;
        const Decimal d = ParseDecimalInput(e->text(), &ok);
        return ok ? d : Decimal();
    };
    m_state.setPercentages(value(edtA), value(edtB), value(edtC));
    const DiskonABCCascade c = m_state.cascade();
    edtHargaA->setText(FormatDecimal(c.priceAfterA(), 2));
    edtHargaB->setText(FormatDecimal(c.priceAfterB(), 2));
    edtHargaC->setText(FormatDecimal(c.priceAfterC(), 2));
    edtTotal->setText(FormatDecimal(c.totalDiscount(), 2));
}

void TfrmDiskonABC::btnOKClick()
{
    // Recomputing again makes the saved state match the texts on screen exactly.
    recompute();
    m_result = m_state.simpan();
    m_saved = true;
    accept();
}

// Reached on "Simpan", "Batal" and closing alike; only a save sets m_saved, so every other exit
// puts back the batal() result.
void TfrmDiskonABC::done(int result)
{
    if (!m_saved)
        m_result = m_state.batal();
    TfrmDialog::done(result);
}

THasilDiskonABC ShowDiskonABCLine(Decimal basePrice, const QString& currentText, Decimal currentAmount,
                                  const QString& kind)
{
    // The comparison ignores case, so "Jual" also gives "Harga Jual Pokok"; any other kind gives
    // "Harga Beli".
    const QString label = kind.compare("jual", Qt::CaseInsensitive) == 0 ? "Harga Jual Pokok" : "Harga Beli";
    TfrmDiskonABC dialog(label,
                         DiskonABCState(DiskonABCState::Form::Line, basePrice, currentText, currentAmount));
    dialog.exec();
    return dialog.Result();
}

THasilDiskonABC ShowDiskonABCDocument(Decimal subtotal, const QString& currentText)
{
    TfrmDiskonABC dialog("Sub Total",
                         DiskonABCState(DiskonABCState::Form::Document, subtotal, currentText, Decimal()));
    dialog.exec();
    return dialog.Result();
}

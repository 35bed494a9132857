/*
 * Computes the ABC cascade discount and the dialog state built on it. The cascade constructor
 * applies the three percentages in order, rounding each step to two decimals. ParseDiskonABC turns
 * an "a+b+c" text into those percentages. DiskonABCState pre-fills from a stored text, recomputes
 * through cascade(), and returns either the new result (simpan) or the one it was opened with
 * (batal).
 */
#include "trade/DiskonABC.h"

#include "util/KwExceptions.h"

#include <QStringList>

namespace {
Decimal step(Decimal price, Decimal percent)
{
    // For example, price 100 at 10 percent gives (1 - 0.1) x 100 = 90.00; rounding each step means
    // the next percentage works on the shown value.
    return ((Decimal(1) - percent / Decimal(100)) * price).rounded(2);
}
} // namespace

DiskonABCCascade::DiskonABCCascade(Decimal base, Decimal a, Decimal b, Decimal c)
    : m_base(base), m_a(a), m_b(b), m_c(c)
{
    m_A = step(m_base, m_a);
    m_B = step(m_A, m_b);
    m_C = step(m_B, m_c);
}

QString DiskonABCCascade::text() const
{
    return m_a.toString() + "+" + m_b.toString() + "+" + m_c.toString();
}

bool ParseDiskonABC(const QString& text, Decimal& a, Decimal& b, Decimal& c)
{
    // The outputs are zeroed first, so every false return leaves them at 0.
    a = b = c = Decimal();
    const QStringList parts = text.split('+');
    if (parts.size() != 3)
        return false;
    Decimal values[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        // A comma is accepted as the decimal separator, so "2,5" reads as 2.5.
        values[i] = Decimal::fromString(QString(parts[i]).replace(',', '.'), &ok);
        if (!ok)
            return false;
    }
    a = values[0];
    b = values[1];
    c = values[2];
    return true;
}

DiskonABCState::DiskonABCState(Form form, Decimal base, const QString& currentText, Decimal currentAmount)
    : m_base(base), m_previous{currentAmount, currentText}
{
    const QString trimmed = currentText.trimmed();
    const bool prefill =
        form == Form::Line ? currentAmount > Decimal() : !(trimmed.isEmpty() || trimmed == "0");
    if (!prefill)
        return;
    if (!ParseDiskonABC(trimmed, m_a, m_b, m_c))
        throw EKwError("Format diskon A+B+C tidak valid: " + currentText);
    m_prefilled = true;
    const DiskonABCCascade c = cascade();
    // When pre-filled, batal returns the stored text's recomputed cascade rather than the amount
    // that was passed in.
    m_previous = {c.totalDiscount(), c.text()};
}

void DiskonABCState::setPercentages(Decimal a, Decimal b, Decimal c)
{
    m_a = a;
    m_b = b;
    m_c = c;
}

THasilDiskonABC DiskonABCState::simpan() const
{
    const DiskonABCCascade c = cascade();
    return {c.totalDiscount(), c.text()};
}

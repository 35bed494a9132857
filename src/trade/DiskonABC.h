#pragma once

#include "util/Decimal.h"

#include <QString>

// What the ABC discount dialog returns: the total discount amount and the text "a+b+c".
struct THasilDiskonABC
{
    Decimal nominal;
    QString text;
};

// The ABC cascade: each percentage applies to the price left by the one before, so 10 and 5
// give 14.5 % in all. Every step is shown with two decimals and the total uses C as shown.
class DiskonABCCascade
{
public:
    DiskonABCCascade(Decimal base, Decimal a, Decimal b, Decimal c);

    Decimal base() const { return m_base; }
    Decimal priceAfterA() const { return m_A; }
    Decimal priceAfterB() const { return m_B; }
    Decimal priceAfterC() const { return m_C; }
    Decimal totalDiscount() const { return m_base - m_C; }
    // "a+b+c" with each value in plain decimal form, e.g. "10+5+0".
    QString text() const;

private:
    Decimal m_base, m_a, m_b, m_c, m_A, m_B, m_C;
};

// Splits an "a+b+c" text into three percentages. Returns false (and leaves the outputs at 0)
// when the text does not hold exactly three numbers.
bool ParseDiskonABC(const QString& text, Decimal& a, Decimal& b, Decimal& c);

// The "Diskon A+B+C" dialog's state without its widgets: what opening, typing, "Simpan" and
// "Batal" do to the result the caller gets.
class DiskonABCState
{
public:
    enum class Form
    {
        Line,
        Document
    };

    // Line form: pre-filled when the current amount is above 0.
    // Document form: pre-filled when the current text is neither empty nor "0".
    // Throws EKwError when a stored text to pre-fill from does not hold three numbers.
    DiskonABCState(Form form, Decimal base, const QString& currentText, Decimal currentAmount);

    bool prefilled() const { return m_prefilled; }
    Decimal a() const { return m_a; }
    Decimal b() const { return m_b; }
    Decimal c() const { return m_c; }
    void setPercentages(Decimal a, Decimal b, Decimal c);
    DiskonABCCascade cascade() const { return DiskonABCCascade(m_base, m_a, m_b, m_c); }

    THasilDiskonABC simpan() const;
    THasilDiskonABC batal() const { return m_previous; }

private:
    Decimal m_base, m_a, m_b, m_c;
    bool m_prefilled = false;
    THasilDiskonABC m_previous;
};

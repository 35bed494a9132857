/*
 * Compiles a filter text into a record predicate in two passes. tokenize splits the text into
 * identifiers, quoted texts, numbers, operators and parentheses, and ends the list with an End
 * token. Parser then walks those tokens by recursive descent, with "or" above "and" above "not"
 * and single comparisons, and builds nested lambdas. Column names are resolved to field indexes
 * and literals are converted by the field's kind once, at compile time. Every comparison is false
 * on a null record value, except the "is null" test and a comparison with null.
 */
#include "db/KwFilterExpression.h"

#include "util/KwExceptions.h"

#include <QRegularExpression>
#include <memory>

namespace {

// For a Text token, text holds the content without its quotes and with doubled quotes already
// undone.
struct Token
{
    enum Kind
    {
        Ident,
        Text,
        Number,
        Op,
        LParen,
        RParen,
        End
    } kind;
    QString text;
};

QVector<Token> tokenize(const QString& s)
{
    QVector<Token> out;
    int i = 0;
    const int n = s.size();
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == '\'' || c == '"') {
            QString t;
            ++i;
            while (true) {
                if (i >= n)
                    throw EKwError(QStringLiteral("Filter tidak sah: tanda petik tidak ditutup"));
                if (s[i] == c) {
                    // A doubled quote stands for one quote character, so 'it''s' gives it's;
                    // inside a '...' text a " is plain.
                    if (i + 1 < n && s[i + 1] == c) {
                        t += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                t += s[i++];
            }
            out.append({Token::Text, t});
        } else if (c.isDigit() || (c == '-' && i + 1 < n && s[i + 1].isDigit())) {
            int j = i + 1;
            while (j < n && (s[j].isDigit() || s[j] == '.'))
                ++j;
            out.append({Token::Number, s.mid(i, j - i)});
            i = j;
        } else if (c.isLetter() || c == '_' || c == '`' || c == '[') {
            // Backquoted or bracketed names run to the closing mark, spaces included; an unclosed
            // one runs to the end of the text.
            const QChar close = c == '`' ? '`' : (c == '[' ? ']' : QChar());
            int j = i + 1;
            if (!close.isNull()) {
                while (j < n && s[j] != close)
                    ++j;
                out.append({Token::Ident, s.mid(i + 1, j - i - 1)});
                i = j + 1;
            } else {
                // Plain names may contain dots, so "t.kode" is read as one identifier.
                while (j < n && (s[j].isLetterOrNumber() || s[j] == '_' || s[j] == '.'))
                    ++j;
                out.append({Token::Ident, s.mid(i, j - i)});
                i = j;
            }
        } else if (c == '(') {
            out.append({Token::LParen, "("});
            ++i;
        } else if (c == ')') {
            out.append({Token::RParen, ")"});
            ++i;
        } else {
            // Two-character operators are tried before their one-character prefixes, so "<=" is
            // not read as "<" followed by "=".
            static const char* const ops[] = {"<>", "!=", "<=", ">=", "=", "<", ">"};
            bool found = false;
            for (const char* op : ops) {
                const QString o = QString::fromLatin1(op);
                if (s.mid(i, o.size()) == o) {
                    out.append({Token::Op, o});
                    i += o.size();
                    found = true;
                    break;
                }
            }
            if (!found)
                throw EKwError(QStringLiteral("Filter tidak sah: tanda '%1' tidak dikenal").arg(c));
        }
    }
    // The End token lets the parser read the current token without bounds checks after the last
    // real one.
    out.append({Token::End, QString()});
    return out;
}

using Pred = TKwRecordFilter;

class Parser
{
public:
    Parser(const TKwDataset& ds, QVector<Token> toks) : m_ds(ds), m_t(std::move(toks)) {}

    // The whole text must be used: "a = 1 b" throws near 'b'.
    Pred parse()
    {
        Pred p = orExpr();
        if (m_t[m_i].kind != Token::End)
            throw EKwError(QStringLiteral("Filter tidak sah di dekat '%1'").arg(m_t[m_i].text));
        return p;
    }

private:
    bool isWord(const char* w) const
    {
        return m_t[m_i].kind == Token::Ident &&
               m_t[m_i].text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }

    // Left to right, "or" binds loosest and "and" binds tighter: "a or b and c" is a or (b and c).
    // Keywords are matched without regard to case.
    Pred orExpr()
    {
        Pred left = andExpr();
        while (isWord("or")) {
            ++m_i;
            Pred right = andExpr();
            left = [left, right](const TKwRecord& r) { return left(r) || right(r); };
        }
        return left;
    }

    Pred andExpr()
    {
        Pred left = notExpr();
        while (isWord("and")) {
            ++m_i;
            Pred right = notExpr();
            left = [left, right](const TKwRecord& r) { return left(r) && right(r); };
        }
        return left;
    }

    // "not" applies to the next "not", parenthesis or comparison, so "not a = 1 and b = 2" negates
    // only the first test; parentheses start again at the "or" level.
    Pred notExpr()
    {
        if (isWord("not")) {
            ++m_i;
            Pred inner = notExpr();
            return [inner](const TKwRecord& r) { return !inner(r); };
        }
        if (m_t[m_i].kind == Token::LParen) {
            ++m_i;
            Pred inner = orExpr();
            if (m_t[m_i].kind != Token::RParen)
                throw EKwError(QStringLiteral("Filter tidak sah: kurung tidak ditutup"));
            ++m_i;
            return inner;
        }
        return comparison();
    }

    Pred comparison()
    {
        if (m_t[m_i].kind != Token::Ident)
            throw EKwError(QStringLiteral("Filter tidak sah di dekat '%1'").arg(m_t[m_i].text));
        QString name = m_t[m_i].text;
        // Only the last section of a qualified name is looked up: "t.kode" finds the field kode.
        if (name.contains('.'))
            name = name.section('.', -1);
        const TKwField* f = m_ds.findField(name);
        if (!f)
            throw EKwError(QStringLiteral("Filter tidak sah: kolom '%1' tidak ada").arg(name));
        // Only the field's index is kept for the lookup of each record's value.
        const int idx = f->index();
        ++m_i;
        if (isWord("is")) {
            ++m_i;
            bool negate = false;
            if (isWord("not")) {
                negate = true;
                ++m_i;
            }
            if (!isWord("null"))
                throw EKwError(QStringLiteral("Filter tidak sah: 'is' tanpa null"));
            ++m_i;
            return [idx, negate](const TKwRecord& r) { return r.value(idx).isNull() != negate; };
        }
        QString op;
        if (isWord("like")) {
            op = "like";
        } else if (m_t[m_i].kind == Token::Op) {
            op = m_t[m_i].text;
        } else {
            throw EKwError(QStringLiteral("Filter tidak sah: pembanding tidak ada setelah '%1'").arg(name));
        }
        ++m_i;
        const Token lit = m_t[m_i];
        // The value must be a quoted text, a number or the word null.
        if (lit.kind != Token::Text && lit.kind != Token::Number && !isWord("null"))
            throw EKwError(QStringLiteral("Filter tidak sah: nilai tidak ada setelah '%1'").arg(op));
        ++m_i;
        // Here the token can only be null. "= null" is true for null values; any other operator,
        // even "<", is true for non-null values.
        if (lit.kind == Token::Ident) // null
            return [idx, op](const TKwRecord& r) { return (op == "=") == r.value(idx).isNull(); };
        return makeCompare(*f, op, lit.text);
    }

    static Pred makeCompare(const TKwField& f, const QString& op, const QString& literal)
    {
        const int idx = f.index();
        // % becomes .*, _ becomes a single character, and everything else is escaped. The pattern
        // is anchored and case-insensitive, so 'A%' matches "Alat" and "abc". It is tested against
        // the field's plainText, so dates match their short workstation form. This predicate holds
        // a reference to the field, so it is usable only while that field exists.
        if (op == "like") {
            QString rx;
            for (const QChar c : literal)
                rx += c == '%' ? QStringLiteral(".*")
                               : (c == '_' ? QStringLiteral(".") : QRegularExpression::escape(c));
            const QRegularExpression re("^" + rx + "$", QRegularExpression::CaseInsensitiveOption |
                                                            QRegularExpression::DotMatchesEverythingOption);
            return [idx, re, &f](const TKwRecord& r) {
                const QVariant& v = r.value(idx);
                return !v.isNull() && re.match(f.plainText(v)).hasMatch();
            };
        }
        // Maps a three-way result to the operator; the tokenizer leaves only ">=" for the final
        // return.
        auto test = [op](int c) {
            if (op == "=")
                return c == 0;
            if (op == "<>" || op == "!=")
                return c != 0;
            if (op == "<")
                return c < 0;
            if (op == ">")
                return c > 0;
            if (op == "<=")
                return c <= 0;
            return c >= 0;
        };
        // The literal is read with "." as the decimal point. A non-number throws at compile time,
        // and values, exact decimals included, are compared as doubles.
        if (f.isNumeric()) {
            bool ok = false;
            const double lv = literal.toDouble(&ok);
            if (!ok)
                throw EKwError(QStringLiteral("Filter tidak sah: '%1' bukan angka").arg(literal));
            return [idx, lv, test](const TKwRecord& r) {
                const QVariant& v = r.value(idx);
                if (v.isNull())
                    return false;
                const double d = v.toDouble();
                return test(d < lv ? -1 : (d > lv ? 1 : 0));
            };
        }
        if (f.isDateTimeKind()) {
            // The literal is read first as an ISO date-time, then as an ISO date at midnight.
            QDateTime lv = QDateTime::fromString(literal, Qt::ISODate);
            if (!lv.isValid())
                lv = QDateTime(QDate::fromString(literal, Qt::ISODate), QTime(0, 0));
            if (!lv.isValid())
                throw EKwError(QStringLiteral("Filter tidak sah: '%1' bukan tanggal").arg(literal));
            const TKwFieldType t = f.type();
            return [idx, lv, test, t](const TKwRecord& r) {
                const QVariant& v = r.value(idx);
                if (v.isNull())
                    return false;
                // Date values are compared at midnight. Time values are placed on the literal's
                // date, so only their time of day counts.
                QDateTime d = t == TKwFieldType::Date ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
                if (t == TKwFieldType::Time)
                    d = QDateTime(lv.date(), v.toTime());
                return test(d < lv ? -1 : (d > lv ? 1 : 0));
            };
        }
        // Other kinds compare their text without regard to case, so 'stok' equals "Stok"; the
        // order is that of character codes, not of the locale.
        return [idx, literal, test](const TKwRecord& r) {
            const QVariant& v = r.value(idx);
            if (v.isNull())
                return false;
            return test(QString::compare(v.toString(), literal, Qt::CaseInsensitive));
        };
    }

    const TKwDataset& m_ds;
    QVector<Token> m_t;
    int m_i = 0;
};

} // namespace

TKwRecordFilter CompileFilterExpression(const TKwDataset& ds, const QString& expression)
{
    if (expression.trimmed().isEmpty())
        return {};
    // tokenize reads the whole text first, so a bad character anywhere throws before any column
    // name is checked.
    return Parser(ds, tokenize(expression)).parse();
}

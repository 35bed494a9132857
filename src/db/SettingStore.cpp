/*
 * Turns the company and numeric settings into stored key-separator-value text and back, and moves
 * them and the logo bytes between the globals and the `setting` table. Loading passes each row to
 * Apply, which decodes the bytes, splits lines with SplitLine and matches keys without regard to
 * case. Saving builds the texts with CompanyText and NumericText and writes all three rows in one
 * transaction.
 */
#include "db/SettingStore.h"

#include "db/KwDBModule.h"
#include "db/TypeUnit.h"
#include "util/KwFunctions.h"
#include "util/KwNumber.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextCodec>

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString Line(const QString& key, const QString& value)
{
    // For example, key "Nama" and value "Toko" give "Nama", the separator character, "Toko" and
    // then CR LF.
    return key + SettingText::Separator + value + CRLF;
}

} // namespace

// ---- texts ----

QString SettingText::CompanyText()
{
    QString text;
    for (int i = 0; i < CompanyCount; ++i)
        text += Line(CompanyKey(NCompany(i)), Company[i]);
    return text;
}

QString SettingText::NumericText()
{
    QString text;
    for (int i = 0; i < NumericCount; ++i)
        text += Line(NumericKey(NNumeric(i)), FormatNumber(Numeric[i]));
    return text;
}

QString SettingText::FormatNumber(double value)
{
    // Stored text: "." as the decimal point on every workstation.
    return QString::number(value, 'g', 15);
}

double SettingText::ParseNumber(const QString& text)
{
    bool ok = false;
    // The C locale accepts only '.' as the decimal point, so text written by FormatNumber converts
    // here on the first try.
    double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok) {
        // Written by an older version with the workstation's decimal comma.
        QString plain;
        if (KwNumber::ParseTyped(text, &plain))
            value = QLocale::c().toDouble(plain, &ok);
    }
    // Text that neither attempt converts reads as 0.
    return ok ? value : 0.0;
}

QString SettingText::Decode(const QByteArray& value)
{
    QTextCodec::ConverterState state;
    const QString text =
        QTextCodec::codecForName("UTF-8")->toUnicode(value.constData(), value.size(), &state);
    // Any invalid UTF-8 sequence sends the whole value through Windows-1252, not just the bad
    // bytes.
    if (state.invalidChars == 0)
        return text;
    return QTextCodec::codecForName("Windows-1252")->toUnicode(value);
}

QStringList SettingText::SplitLine(const QString& line)
{
    QStringList parts;
    QString part;
    QChar quote;
    for (const QChar c : line) {
        if (!quote.isNull()) {
            // Quote characters stay in the part. An unclosed quote keeps the rest of the line,
            // separators included, in a single part.
            if (c == quote)
                quote = QChar();
            part += c;
        } else if (c == Separator) {
            // Consecutive separators give no empty part. A key followed by an empty value
            // therefore yields one part, and Apply skips that line.
            if (!part.isEmpty())
                parts << part;
            part.clear();
        } else {
            if (c == '\'' || c == '"')
                quote = c;
            part += c;
        }
    }
    if (!part.isEmpty())
        parts << part;
    return parts;
}

void SettingText::Apply(const QString& name, const QByteArray& value)
{
    if (name.compare("logo", Qt::CaseInsensitive) == 0) {
        if (!value.isEmpty())
            LogoStream = value;
        return;
    }
    const bool company = name.compare("company", Qt::CaseInsensitive) == 0;
    const bool numeric = name.compare("numeric", Qt::CaseInsensitive) == 0;
    if (!company && !numeric)
        return;
    // Clearing first means a field whose key is missing from the text ends up empty or 0, not with
    // its earlier value.
    if (company)
        std::fill(std::begin(Company), std::end(Company), QString());
    else
        std::fill(std::begin(Numeric), std::end(Numeric), 0.0);

    const QString text = Decode(value);
    if (text.trimmed().isEmpty())
        return;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QString& line : text.split(lineBreak, Qt::SkipEmptyParts)) {
        const QStringList parts = SplitLine(line);
        // Only the first two parts count, and a later line with the same key overwrites an earlier
        // one.
        if (parts.size() < 2)
            continue;
        const QString& key = parts.at(0);
        if (company) {
            for (int i = 0; i < CompanyCount; ++i)
                if (key.compare(CompanyKey(NCompany(i)), Qt::CaseInsensitive) == 0)
                    Company[i] = parts.at(1);
        } else {
            for (int i = 0; i < NumericCount; ++i)
                if (key.compare(NumericKey(NNumeric(i)), Qt::CaseInsensitive) == 0)
                    Numeric[i] = ParseNumber(parts.at(1));
        }
    }
}

// ---- store ----

void LoadSettingStore()
{
    QSqlQuery query = RunQuery("select nama, nilai from `setting` ");
    while (query.next())
        SettingText::Apply(query.value(0).toString(), query.value(1).toByteArray());
}

void SaveSettingStore()
{
    TKwSQL sql;
    sql.Table = "`setting`";
    sql.SetFields({"nama", "nilai"});
    sql.Quote = true;
    sql.InsertMode = TKwSQL::imReplace;
    sql.SetNoUpdateFields({"nama"});
    sql.AddRow({"company", SettingText::CompanyText()});
    sql.AddRow({"numeric", SettingText::NumericText()});

    KwTransaction transaction;
    if (!ExecSQL(sql.InsertSQL()))
        throw EDatabaseError(0, "Modul database belum dibuat");

    QSqlQuery logo(KwConnection());
    if (!logo.prepare(" insert into setting (nama, nilai)values('logo',:nilai)  on duplicate key update "
                      "nilai=values(nilai)"))
        throw DatabaseError(logo.lastError());
    // An empty LogoStream binds a null byte array, so the row stores NULL rather than empty bytes.
    // Loading then leaves LogoStream unchanged.
    logo.bindValue(":nilai", LogoStream.isEmpty() ? QVariant(QVariant::ByteArray) : QVariant(LogoStream),
                   QSql::In | QSql::Binary);
    if (!logo.exec())
        throw DatabaseError(logo.lastError());
    // The commit is reached only when all three rows were written; any earlier failure throws
    // before it.
    transaction.Commit();
}

/*
 * Reads and writes a document as a JSON object: header columns by name, and each line table as an
 * array of objects keyed by stored column. Read checks every key against the definition, then
 * either loads the stored document the file names or starts a new one. It then sets the input
 * header values, refills the working tables from the file's arrays and lets the document complete
 * what it computes. FromJson and ToJson convert one value by column kind; FromJson throws EKwError
 * on what it cannot convert. Show builds the same shape of object from the stored header and
 * lines.
 */
#include "framework/DocumentFile.h"

#include "db/KwDBModule.h"
#include "framework/Document.h"
#include "util/Decimal.h"
#include "util/KwFunctions.h"

#include <QJsonArray>

namespace DocumentFile {

namespace {

EKwError BadValue(const QString& column, const QJsonValue& value)
{
    // Strings and numbers are shown as they are; booleans, arrays and objects are shown as "?".
    QString shown = value.isString()   ? value.toString()
                    : value.isDouble() ? QString::number(value.toDouble())
                                       : "?";
    return EKwError("Nilai kolom " + column + " tidak sah: " + shown);
}

// This is the same NOT NULL test LoadLines uses, limited to input columns: such a column must be
// given by the file.
bool RequiredInput(const TWorkColumn& c)
{
    const QString t = c.type.toUpper();
    return c.input && t.contains("NOT NULL") && !t.contains("DEFAULT") && !t.contains("AUTO_INCREMENT");
}

void ReadLines(const TLineTableDef& lines, const QJsonValue& value)
{
    if (!value.isArray())
        throw EKwError("Isi " + lines.table + " harus berupa daftar baris");
    // The table is emptied first, so the file's array replaces every working row, loaded ones too;
    // an empty array leaves no lines.
    ExecSQL("TRUNCATE " + lines.workingTable);
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isObject())
            throw EKwError("Setiap baris " + lines.table + " harus berupa objek");
        const QJsonObject line = item.toObject();
        TKwFieldValues row;
        for (auto it = line.begin(); it != line.end(); ++it) {
            const TWorkColumn* c = lines.column(it.key());
            // Only stored columns may be keys of a line; unknown names and working-only columns
            // are refused.
            if (!c || !c->stored)
                throw EKwError("Kolom tidak dikenal: " + lines.table + "." + it.key());
            // A computed column given in the file is accepted by name but its value is dropped.
            if (c->input)
                row.raw(c->name,
                        SqlLiteral(c->kind(), FromJson(c->kind(), it.value(), lines.table + "." + c->name)));
        }
        for (const TWorkColumn& c : lines.columns) {
            // A required column given as JSON null converts to the "null" literal and is refused
            // like a missing one.
            if (RequiredInput(c) && (!row.contains(c.name) || row.value(c.name) == "null"))
                throw EKwError("Kolom " + lines.table + "." + c.name + " harus diisi");
            // Computed NOT NULL columns get '' so that InsertRow succeeds; CompleteFromFile fills
            // them in later.
            if (!c.input && c.type.toUpper().contains("NOT NULL") &&
                !c.type.toUpper().contains("AUTO_INCREMENT"))
                row.text(c.name, QString(""));
        }
        InsertRow(lines.workingTable, row);
    }
}

} // namespace

QVariant FromJson(TColumnKind kind, const QJsonValue& value, const QString& column)
{
    // A null or absent value gives a null QVariant for every kind, before any conversion.
    if (value.isNull() || value.isUndefined())
        return QVariant();
    switch (kind) {
    case TColumnKind::Text:
        if (value.isString())
            return value.toString();
        // A number becomes text with 17 significant digits, so a double is kept exactly; 0.1
        // becomes "0.10000000000000001".
        if (value.isDouble())
            return QString::number(value.toDouble(), 'g', 17);
        break;
    case TColumnKind::Integer: {
        // A number counts only when it is whole: 3.0 gives 3. For 3.5, toString of a number gives
        // an empty string, so the string test fails and the value is refused.
        if (value.isDouble() && value.toDouble() == double(qint64(value.toDouble())))
            return qlonglong(value.toDouble());
        bool ok = false;
        const qlonglong n = value.toString().trimmed().toLongLong(&ok);
        if (value.isString() && ok)
            return n;
        break;
    }
    case TColumnKind::Decimal: {
        bool ok = value.isDouble();
        Decimal d =
            ok ? Decimal::fromDouble(value.toDouble()) : Decimal::fromString(value.toString().trimmed(), &ok);
        if (ok)
            return d.toString();
        break;
    }
    case TColumnKind::Date: {
        // Only yyyy-MM-dd is accepted. A non-string value reads as an empty string and is refused.
        const QDate d = QDate::fromString(value.toString().trimmed(), "yyyy-MM-dd");
        if (d.isValid())
            return d;
        break;
    }
    case TColumnKind::DateTime: {
        const QString text = value.toString().trimmed();
        QDateTime t = QDateTime::fromString(text, "yyyy-MM-dd HH:mm:ss");
        // A bare date is accepted as midnight when the full timestamp does not parse.
        if (!t.isValid())
            t = QDateTime(QDate::fromString(text, "yyyy-MM-dd"), QTime(0, 0));
        if (t.isValid() && t.date().isValid())
            return t;
        break;
    }
    }
    // Every case that did not return a value ends here.
    throw BadValue(column, value);
}

QJsonValue ToJson(TColumnKind kind, const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return QJsonValue::Null;
    switch (kind) {
    case TColumnKind::Text:
        return value.toString();
    case TColumnKind::Integer:
        return value.toLongLong();
    case TColumnKind::Decimal:
        // Decimals are written as strings, which keeps them exact.
        return Decimal::fromVariant(value).toString();
    case TColumnKind::Date:
        return (value.type() == QVariant::DateTime ? value.toDateTime().date() : value.toDate())
            .toString("yyyy-MM-dd");
    case TColumnKind::DateTime:
        return value.toDateTime().toString("yyyy-MM-dd HH:mm:ss");
    }
    return QJsonValue::Null;
}

void Read(TDocument& document, const QJsonObject& file)
{
    const TDocumentDef& def = document.Def();
    // Every top-level key must name a header column or a line table, ignoring case. This is
    // checked before Load or New, so a bad file leaves the document untouched.
    for (auto it = file.begin(); it != file.end(); ++it)
        if (!def.column(it.key()) && !def.lineTable(it.key()))
            throw EKwError("Kolom tidak dikenal: " + it.key());

    const QJsonValue key = file.value(def.keyField);
    // A non-blank number loads that stored document, which throws when there is none; a blank or
    // absent number starts a new one.
    if (!key.isNull() && !key.isUndefined() && !key.toString().trimmed().isEmpty())
        document.Load(key.toString().trimmed());
    else
        document.New();

    // Only Input columns are taken; computed and key columns in the file are ignored. Line tables
    // missing from the file keep the rows Load or New left.
    for (const TDocumentColumn& c : def.header)
        if (c.role == TDocumentColumn::Input && file.contains(c.name))
            document.SetValue(c.name, FromJson(c.kind, file.value(c.name), c.name));
    for (const TLineTableDef& lines : def.lines)
        if (file.contains(lines.table))
            ReadLines(lines, file.value(lines.table));
    // Runs last, after every header value and line is in place.
    document.CompleteFromFile(file);
}

QJsonObject Show(const TDocumentDef& def, const QString& number)
{
    const QVariantMap row =
        GetRow("SELECT * FROM " + def.kind + " WHERE `" + def.keyField + "`=" + QuotedSQL(number));
    if (row.isEmpty())
        throw EKwError("Data tidak ditemukan");
    QJsonObject out;
    // Every header column is written, computed and key columns included, and a missing value gives
    // null.
    for (const TDocumentColumn& c : def.header)
        out.insert(c.name, ToJson(c.kind, row.value(c.name)));
    for (const TLineTableDef& lines : def.lines) {
        QStringList columns;
        // Only stored columns are read, in the order of the column list.
        for (const QString& c : lines.storedColumns())
            columns << "`" + c + "`";
        QJsonArray array;
        for (const QVariantMap& line :
             GetRows("SELECT " + columns.join(", ") + " FROM " + lines.table + " WHERE `" + lines.link +
                     "`=" + QuotedSQL(number) +
                     (lines.orderBy.isEmpty() ? QString() : " ORDER BY " + lines.orderBy))) {
            QJsonObject object;
            for (const TWorkColumn& c : lines.columns)
                if (c.stored)
                    object.insert(c.name, ToJson(c.kind(), line.value(c.name)));
            array.append(object);
        }
        out.insert(lines.table, array);
    }
    return out;
}

} // namespace DocumentFile

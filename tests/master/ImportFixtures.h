/*
 * Builds spreadsheet fixture files for the import tests from lists of cells addressed like "B8".
 * WriteXlsx writes .xlsx directly with libxlsxwriter and, when any cell holds an error, rewrites
 * the archive through MarkXlsxErrors so those results are marked as errors. WriteXls turns the
 * cells into JSON and pipes them to a Python script that writes the .xls. FixtureFormula and
 * FixtureError wrap a value in a QVariantMap keyed "f" and "v" or "e", which both writers check
 * before the value's plain type. Both writers put a title text in A1 ahead of the cells.
 */
#pragma once

// Spreadsheet files written by the import tests: .xlsx through libxlsxwriter, .xls through
// python3-xlwt (tests/master/make_xls.py).

#include "master/SheetReader.h"

#include <KZip>
#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <xlsxwriter.h>

// One cell of a fixture: its address ("B8") and value (a number, text, bool or QDate; a formula
// with the result the file stores as FixtureFormula; an error value as FixtureError).
struct FixtureCell
{
    QString address;
    // A map from FixtureFormula or FixtureError is told apart from plain values by its keys.
    QVariant value;
};
using FixtureSheet = QVector<FixtureCell>;

inline QVariant FixtureFormula(const QString& formula, const QVariant& result)
{
    // The result is what the file stores for the formula; readers take this value, since nothing
    // evaluates the formula.
    return QVariantMap{{"f", formula}, {"v", result}};
}
inline QVariant FixtureError(const QString& error)
{
    return QVariantMap{{"e", error}};
}

// The cells of one sheet row from column A on, nulls left empty.
inline FixtureSheet FixtureRow(int row, const QVariantList& values, int firstColumn = 0)
{
    FixtureSheet cells;
    // Index i goes to column firstColumn + i, and null values are skipped so their cells stay
    // empty: row 8 with {"a", null, "c"} gives cells at A8 and C8 only.
    for (int i = 0; i < values.size(); ++i)
        if (!values[i].isNull())
            cells.append({ColumnLetters(firstColumn + i) + QString::number(row), values[i]});
    return cells;
}

// Error values: libxlsxwriter writes a formula's text result; spreadsheet programs mark an error
// result as such (t="e"), which the sheet is rewritten to say.
inline bool MarkXlsxErrors(const QString& path)
{
    // The whole archive is read into memory in its own scope, closing the reader before the same
    // path is opened for writing.
    QByteArray sheetXml;
    QVector<QPair<QString, QByteArray>> members;
    {
        KZip in(path);
        if (!in.open(QIODevice::ReadOnly))
            return false;
        // A std::function is used because the lambda calls itself for each subdirectory.
        std::function<void(const KArchiveDirectory*, const QString&)> collect =
            [&](const KArchiveDirectory* dir, const QString& prefix) {
                for (const QString& name : dir->entries()) {
                    const KArchiveEntry* e = dir->entry(name);
                    if (e->isDirectory())
                        collect(static_cast<const KArchiveDirectory*>(e), prefix + name + "/");
                    else
                        members.append({prefix + name, static_cast<const KArchiveFile*>(e)->data()});
                }
            };
        collect(in.directory(), QString());
    }
    KZip out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    for (auto& m : members) {
        // Only the first worksheet is rewritten; WriteXlsx adds a single sheet. A cell like
        // t="str"><f>NA()</f><v>#N/A becomes t="e"><f>NA()</f><v>#N/A, while text results not
        // starting with # keep t="str".
        if (m.first == "xl/worksheets/sheet1.xml")
            m.second = QString::fromUtf8(m.second)
                           .replace(QRegularExpression(R"(t="str"(><f>[^<]*</f><v>#))"), R"(t="e"\1)")
                           .toUtf8();
        // Every member is written back under its full path, changed or not.
        out.writeFile(m.first, m.second);
    }
    // Success is the result of closing the new archive.
    return out.close();
}

inline bool WriteXlsx(const QString& path, const FixtureSheet& cells)
{
    // The path goes through the file system's encoding for the C library.
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        return false;
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Data");
    lxw_format* dateFormat = workbook_add_format(book);
    // Dates get a day/month/year number format so they are stored as dates, not text.
    format_set_num_format(dateFormat, "dd/mm/yyyy");
    // A1 holds a title in every file, so the data rows start lower down.
    worksheet_write_string(sheet, 0, 0, "Daftar data import", nullptr);
    bool errors = false;
    for (const FixtureCell& c : cells) {
        int column = 0;
        int row = 0;
        ParseCellAddress(c.address, &column, &row);
        // The parsed row is one-based and turned zero-based here; the column is used as parsed:
        // "B8" gives row index 7.
        const lxw_row_t r = lxw_row_t(row - 1);
        const lxw_col_t col = lxw_col_t(column);
        const QVariantMap special = c.value.toMap();
        if (special.contains("e")) {
            // An error value is written as the formula =NA() with the error text as its stored
            // result, and errors is set so the file is marked afterwards.
            worksheet_write_formula_str(sheet, r, col, "=NA()", nullptr,
                                        special.value("e").toString().toUtf8().constData());
            errors = true;
            continue;
        }
        if (special.contains("f")) {
            const QByteArray formula = ("=" + special.value("f").toString()).toUtf8();
            const QVariant v = special.value("v");
            // A formula result whose text begins with # also needs marking.
            errors = errors || v.toString().startsWith('#');
            if (v.userType() == QMetaType::QString)
                worksheet_write_formula_str(sheet, r, col, formula.constData(), nullptr,
                                            v.toString().toUtf8().constData());
            else
                worksheet_write_formula_num(sheet, r, col, formula.constData(), nullptr, v.toDouble());
            continue;
        }
        // Plain values: booleans, the three number types and dates get their own cell kind;
        // anything else is written as its text.
        switch (c.value.userType()) {
        case QMetaType::Bool:
            worksheet_write_boolean(sheet, r, col, c.value.toBool(), nullptr);
            break;
        case QMetaType::Int:
        case QMetaType::Double:
        case QMetaType::LongLong:
            worksheet_write_number(sheet, r, col, c.value.toDouble(), nullptr);
            break;
        case QMetaType::QDate: {
            const QDate d = c.value.toDate();
            // A date is written with a zero time and the day/month/year format.
            lxw_datetime dt = {d.year(), d.month(), d.day(), 0, 0, 0};
            worksheet_write_datetime(sheet, r, col, &dt, dateFormat);
            break;
        }
        default:
            worksheet_write_string(sheet, r, col, c.value.toString().toUtf8().constData(), nullptr);
        }
    }
    if (workbook_close(book) != LXW_NO_ERROR)
        return false;
    // The archive is rewritten only when some cell needs its error marked.
    return !errors || MarkXlsxErrors(path);
}

// False (with the reason) when python3-xlwt is not there.
inline bool WriteXls(const QString& path, const FixtureSheet& cells, QString* why, bool locked = false)
{
    QJsonArray all;
    // The same A1 title as the .xlsx writer, as row 0, column 0.
    all.append(QJsonArray{0, 0, "text", "Daftar data import"});
    for (const FixtureCell& c : cells) {
        int column = 0;
        int row = 0;
        ParseCellAddress(c.address, &column, &row);
        QString kind = "text";
        // Text is the default kind, with the value's string form.
        QJsonValue value = c.value.toString();
        const QVariantMap special = c.value.toMap();
        if (special.contains("e")) {
            kind = "error";
            value = special.value("e").toString();
        } else if (special.contains("f")) {
            kind = "formula";
            // A formula passes its whole map, with "f" and "v", as a JSON object.
            value = QJsonObject::fromVariantMap(special);
        } else if (c.value.userType() == QMetaType::Bool) {
            kind = "bool";
            value = c.value.toBool();
        } else if (c.value.userType() == QMetaType::Int || c.value.userType() == QMetaType::Double) {
            kind = "number";
            value = c.value.toDouble();
        } else if (c.value.userType() == QMetaType::QDate) {
            kind = "date";
            // Dates go as ISO text.
            value = c.value.toDate().toString("yyyy-MM-dd");
        }
        // Each cell becomes [row, column, kind, value] with the row made zero-based, as in
        // WriteXlsx.
        all.append(QJsonArray{row - 1, column, kind, value});
    }
    // The script is found under TOKORA_SOURCE_DIR, or under the current directory when that is
    // unset.
    const QString script = qEnvironmentVariable("TOKORA_SOURCE_DIR", ".") + "/tests/master/make_xls.py";
    QProcess p;
    QStringList arguments{script, path};
    if (locked)
        arguments << "--locked";
    p.start("/usr/bin/python3", arguments);
    // A process that does not start fills why and returns false.
    if (!p.waitForStarted()) {
        *why = "python3 tidak ada";
        return false;
    }
    // The JSON goes on standard input; closing the channel tells the script the input has ended.
    p.write(QJsonDocument(all).toJson(QJsonDocument::Compact));
    p.closeWriteChannel();
    // Waits up to 60 seconds for the script.
    p.waitForFinished(60000);
    // A non-zero exit returns false with the script's standard error as the reason.
    if (p.exitCode() != 0) {
        *why = QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    return true;
}

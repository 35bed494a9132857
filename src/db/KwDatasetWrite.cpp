// Adding, changing and deleting rows of a TKwDataset, and the statements that write them.
#include "db/KwDataset.h"

#include <QScopedValueRollback>

#include "util/KwExceptions.h"
#include "util/KwFunctions.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlIndex>
#include <QSqlQuery>

namespace {

// A value of a field written as an SQL literal: null bare, numbers bare (their plain exact
// text), everything else quoted.
QString sqlLiteral(const TKwField& f, const QVariant& v)
{
    // A null value is written as the keyword null, whatever the field's type.
    if (v.isNull())
        return QStringLiteral("null");
    switch (f.type()) {
    case TKwFieldType::SmallInt:
    case TKwFieldType::Integer:
    case TKwFieldType::LargeInt:
    case TKwFieldType::Float:
    case TKwFieldType::Decimal:
        return f.plainText(v);
    case TKwFieldType::Date:
        return QuotedSQL(v.toDate().toString("yyyy-MM-dd"));
    case TKwFieldType::Time:
        return QuotedSQL(v.toTime().toString("HH:mm:ss"));
    case TKwFieldType::DateTime:
        return QuotedSQL(v.toDateTime().toString("yyyy-MM-dd HH:mm:ss"));
    case TKwFieldType::Blob: {
        const QByteArray b = v.toByteArray();
        // An empty blob is written as an empty string, and any other blob as a hexadecimal literal
        // of its bytes.
        return b.isEmpty() ? QStringLiteral("''") : "0x" + QString::fromLatin1(b.toHex());
    }
    default:
        return QuotedSQL(v.toString());
    }
}

QString quoteIdent(const QString& name)
{
    // Each dotted part is quoted on its own, with any backticks removed first: "shop.items"
    // becomes `shop`.`items`.
    QStringList parts = name.split('.');
    for (QString& p : parts) {
        p.remove('`');
        p = '`' + p + '`';
    }
    return parts.join('.');
}

// "select ... from table [alias] [where|order|group|limit ...]" on one table: its name and alias.
bool detectSingleTable(const QString& sql, QString& table, QString& alias)
{
    // Example: "select * from items i where x = 1" gives table "items" and alias "i". The
    // lookahead keeps a clause keyword such as where from being taken as the alias.
    static const QRegularExpression re(
        R"(^\s*select\s.+?\sfrom\s+(`?[\w$]+`?(?:\.`?[\w$]+`?)?)(?:\s+(?:as\s+)?(?!where\b|order\b|group\b|limit\b|having\b)(\w+))?\s*(?:(?:where|order|group|limit|having)\b.*)?;?\s*$)",
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // Joins and comma-separated table lists are rejected, because rows of those queries cannot be
    // written to one table.
    static const QRegularExpression joins(R"(\bjoin\b|\bfrom\s+[^()]*?,)",
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(sql);
    if (!m.hasMatch() || joins.match(sql).hasMatch())
        return false;
    table = m.captured(1).remove('`');
    alias = m.captured(2);
    return true;
}

} // namespace

// --- states ------------------------------------------------------------------------------------

void TKwDataset::append()
{
    // Messages are in Indonesian and reach the user as EKwError.
    if (!isActive())
        throw EKwError(QStringLiteral("Data belum dibuka"));
    if (m_readOnly)
        throw EKwError(QStringLiteral("Data ini hanya dapat dibaca"));
    checkBrowseMode();
    startRow(m_view.size());
}

void TKwDataset::insert()
{
    if (!isActive())
        throw EKwError(QStringLiteral("Data belum dibuka"));
    if (m_readOnly)
        throw EKwError(QStringLiteral("Data ini hanya dapat dibaca"));
    checkBrowseMode();
    // With no current row, the new row goes to the top.
    startRow(m_cur < 0 ? 0 : m_cur);
}

void TKwDataset::startRow(int pos)
{
    // New storage rows are always added at the end; m_view maps displayed positions to storage
    // indexes, so only the view is shifted.
    const int storage = m_storageRows++;
    m_cells.resize(size_t(m_storageRows) * m_fields.size());
    m_alive.push_back(1);
    const bool signals_ = !controlsDisabled();
    if (signals_)
        emit rowAboutToBeInserted(pos);
    m_view.insert(pos, storage);
    if (signals_)
        emit rowInserted(pos);
    m_editStorage = storage;
    m_oldRow.clear();
    m_modified = false;
    m_cur = pos;
    m_eof = m_bof = false;
    // onNewRecord runs with the state already dsInsert, so it may set field values.
    setState(dsInsert);
    if (signals_)
        emit currentRowChanged(m_cur);
    if (onNewRecord)
        onNewRecord(*this);
}

void TKwDataset::edit()
{
    if (isEditing())
        return;
    if (!isActive())
        throw EKwError(QStringLiteral("Data belum dibuka"));
    if (m_readOnly)
        throw EKwError(QStringLiteral("Data ini hanya dapat dibaca"));
    // Editing an empty dataset starts a new row instead.
    if (m_view.isEmpty()) {
        append();
        return;
    }
    m_editStorage = m_view[m_cur];
    // The snapshot serves cancel, the changed-column check in generatedUpdate, and :OLD_
    // parameters.
    m_oldRow.resize(fieldCount());
    for (int i = 0; i < fieldCount(); ++i)
        m_oldRow[i] = cell(m_editStorage, i);
    m_modified = false;
    setState(dsEdit);
}

void TKwDataset::cancel()
{
    if (m_state == dsInsert) {
        // pos can be -1 if the view no longer holds the row; m_cur then becomes 0 or -1.
        const int pos = m_view.indexOf(m_editStorage);
        const bool signals_ = !controlsDisabled();
        if (pos >= 0) {
            // A view moving its current row while the new row goes away must not save it.
            const QScopedValueRollback<bool> discarding(m_discarding, true);
            if (signals_)
                emit rowAboutToBeRemoved(pos);
            m_view.remove(pos);
            if (signals_)
                emit rowRemoved(pos);
        }
        m_alive[size_t(m_editStorage)] = 0;
        // Storage can shrink only when the row is the last one; otherwise it stays as a dead row
        // with m_alive at 0.
        if (m_editStorage == m_storageRows - 1) {
            --m_storageRows;
            m_cells.resize(size_t(m_storageRows) * m_fields.size());
            m_alive.pop_back();
            if (m_searchTexts.size() > m_storageRows)
                m_searchTexts.resize(m_storageRows);
        }
        m_editStorage = -1;
        // Example: removing position 5 from a view now holding 5 rows makes row 4 current.
        m_cur = m_view.isEmpty() ? -1 : qBound(0, pos, m_view.size() - 1);
        m_eof = m_bof = m_view.isEmpty();
        setState(dsBrowse);
        if (signals_)
            emit currentRowChanged(m_cur);
    } else if (m_state == dsEdit) {
        for (int i = 0; i < m_oldRow.size(); ++i)
            cell(m_editStorage, i) = m_oldRow[i];
        m_oldRow.clear();
        m_editStorage = -1;
        setState(dsBrowse);
        if (!controlsDisabled()) {
            emit rowValuesChanged(m_cur);
            emit fieldChanged(-1);
        }
    }
    m_modified = false;
    adoptPendingRows(); // rows read in the background while the row was edited
}

void TKwDataset::checkBrowseMode()
{
    if (isEditing())
        post();
}

void TKwDataset::post()
{
    if (!isEditing())
        return;
    if (beforePost)
        beforePost(*this);
    // If writeRow throws, the dataset stays in its editing state with its old values kept, so the
    // user can correct the row and post again.
    writeRow(m_state == dsInsert);
    // Rows read before this save would hide it: a background read under way is void.
    voidPendingRead();
    updateSearchText(m_editStorage);
    m_oldRow.clear();
    m_editStorage = -1;
    m_modified = false;
    setState(dsBrowse);
    if (!controlsDisabled()) {
        emit rowValuesChanged(m_cur);
        emit fieldChanged(-1);
    }
    if (afterPost)
        afterPost(*this);
}

void TKwDataset::remove()
{
    if (!isActive() || m_view.isEmpty())
        return;
    if (m_readOnly)
        throw EKwError(QStringLiteral("Data ini hanya dapat dibaca"));
    // A row not yet saved is only dropped; no statement runs.
    if (m_state == dsInsert) {
        cancel();
        return;
    }
    // Cancelling first restores the stored values, so the DELETE is keyed by the row as it is in
    // the database.
    if (m_state == dsEdit)
        cancel();
    if (beforeDelete)
        beforeDelete(*this);
    // The statement runs before the view changes, so a failed delete throws and leaves the row in
    // place.
    runStatement(m_deleteSQL.isEmpty() ? generatedDelete() : expandStatement(m_deleteSQL));
    voidPendingRead(); // rows read before the delete would bring the row back
    const int pos = m_cur;
    const int storage = m_view[pos];
    const bool signals_ = !controlsDisabled();
    if (signals_)
        emit rowAboutToBeRemoved(pos);
    m_view.remove(pos);
    m_alive[size_t(storage)] = 0;
    if (signals_)
        emit rowRemoved(pos);
    m_cur = m_view.isEmpty() ? -1 : qMin(pos, m_view.size() - 1);
    m_eof = m_bof = m_view.isEmpty();
    if (signals_)
        emit currentRowChanged(m_cur);
    if (afterDelete)
        afterDelete(*this);
}

void TKwDataset::setFieldValue(int fieldIdx, const QVariant& value)
{
    if (!isEditing())
        throw EKwError(QStringLiteral("Data tidak sedang ditambah atau diubah"));
    const TKwField* f = field(fieldIdx);
    const QVariant v = f->coerce(value);
    QVariant& c = cell(m_editStorage, fieldIdx);
    // Two nulls count as equal; otherwise the coerced values are compared, and an unchanged value
    // emits nothing and leaves m_modified alone.
    if (c.isNull() == v.isNull() && (v.isNull() || c == v))
        return;
    c = v;
    m_modified = true;
    if (!controlsDisabled()) {
        emit fieldChanged(fieldIdx);
        emit rowValuesChanged(m_cur);
    }
}

// --- statements ----------------------------------------------------------------------------------

bool TKwDataset::hasExplicitStatements() const
{
    return !m_insertSQL.isEmpty() || !m_modifySQL.isEmpty() || !m_deleteSQL.isEmpty();
}

QString TKwDataset::updateTable() const
{
    if (!m_updateTable.isEmpty())
        return m_updateTable;
    QString table, alias;
    return detectSingleTable(m_sql, table, alias) ? table : QString();
}

QStringList TKwDataset::keyFields() const
{
    if (!m_keyFields.isEmpty())
        return m_keyFields;
    // The detection runs once and its result is cached, even when it is empty; a key set
    // explicitly takes precedence.
    if (!m_keyDetected) {
        m_keyDetected = true;
        m_detectedKey.clear();
        const QString table = updateTable();
        if (!table.isEmpty()) {
            const QSqlRecord pk = QSqlDatabase::database(m_connection, false).primaryIndex(table);
            for (int i = 0; i < pk.count(); ++i)
                m_detectedKey << pk.fieldName(i);
        }
    }
    return m_detectedKey;
}

QString TKwDataset::expandStatement(const QString& statement) const
{
    QString out;
    out.reserve(statement.size() * 2);
    QChar quote;
    const int n = statement.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = statement[i];
        // Text inside quotes is copied unchanged. A backslash escapes the next character in ' and
        // " strings but not in backtick names.
        if (!quote.isNull()) {
            out += c;
            if (c == '\\' && quote != '`' && i + 1 < n)
                out += statement[++i];
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == '\'' || c == '"' || c == '`') {
            quote = c;
            out += c;
            continue;
        }
        // A parameter is a colon followed by a letter or underscore, not directly after another
        // colon.
        const bool param = c == ':' && i + 1 < n &&
                           (statement[i + 1].isLetter() || statement[i + 1] == '_') &&
                           (i == 0 || statement[i - 1] != ':');
        if (!param) {
            out += c;
            continue;
        }
        int j = i + 1;
        while (j < n && (statement[j].isLetterOrNumber() || statement[j] == '_'))
            ++j;
        const QString name = statement.mid(i + 1, j - i - 1);
        int fi = fieldIndex(name);
        QVariant v;
        if (fi >= 0) {
            v = currentValue(fi);
        } else if (name.startsWith("OLD_", Qt::CaseInsensitive) && (fi = fieldIndex(name.mid(4))) >= 0) {
            v = oldValue(fi);
        } else {
            throw EKwError(QStringLiteral("Parameter :%1 tidak dikenal").arg(name));
        }
        out += sqlLiteral(*field(fi), v);
        // Moves i to the name's last character, so the loop's increment continues right after it.
        i = j - 1;
    }
    return out;
}

QStringList TKwDataset::tableFieldsForWrite() const
{
    QString table, alias;
    // An alias is known only when the table is detected from the query; a set update table is
    // matched by name alone.
    if (!m_updateTable.isEmpty())
        table = m_updateTable;
    else
        detectSingleTable(m_sql, table, alias);
    if (table.isEmpty())
        throw EKwError(QStringLiteral("Data ini tidak dapat disimpan: tabel tujuan tidak diketahui"));
    // Columns report their table without schema, so "shop.items" is matched as "items".
    const QString bare = table.section('.', -1);
    QStringList out;
    for (int i = 0; i < fieldCount(); ++i) {
        const QString& t = m_fieldTables[i];
        if (t.compare(bare, Qt::CaseInsensitive) == 0 ||
            (!alias.isEmpty() && t.compare(alias, Qt::CaseInsensitive) == 0))
            out << field(i)->fieldName();
    }
    return out;
}

QString TKwDataset::generatedInsert() const
{
    QStringList cols, vals;
    for (const QString& name : tableFieldsForWrite()) {
        const TKwField* f = fieldByName(name);
        const QVariant& v = currentValue(f->index());
        // Null values are left out, so the server's defaults and auto-increment fill those
        // columns.
        if (v.isNull())
            continue;
        cols << quoteIdent(name);
        vals << sqlLiteral(*f, v);
    }
    return "INSERT INTO " + quoteIdent(updateTable()) + " (" + cols.join(", ") + ") VALUES (" +
           vals.join(", ") + ")";
}

QString TKwDataset::generatedUpdate() const
{
    const QStringList keys = keyFields();
    if (keys.isEmpty())
        throw EKwError(QStringLiteral("Data ini tidak dapat diubah: tabel tidak memiliki kunci"));
    QStringList sets;
    for (const QString& name : tableFieldsForWrite()) {
        const TKwField* f = fieldByName(name);
        const QVariant now = currentValue(f->index());
        const QVariant old = oldValue(f->index());
        // Values are compared by their plain text, so only columns whose text changed are written.
        if (now.isNull() == old.isNull() && (now.isNull() || f->plainText(now) == f->plainText(old)))
            continue;
        sets << quoteIdent(name) + "=" + sqlLiteral(*f, now);
    }
    // An empty statement tells writeRow that nothing changed.
    if (sets.isEmpty())
        return QString();
    QStringList where;
    // The WHERE clause uses the old key values, so the row is found even when its key was edited.
    for (const QString& k : keys) {
        const TKwField* f = fieldByName(k);
        const QVariant old = oldValue(f->index());
        where << (old.isNull() ? quoteIdent(k) + " is null" : quoteIdent(k) + "=" + sqlLiteral(*f, old));
    }
    return "UPDATE " + quoteIdent(updateTable()) + " SET " + sets.join(", ") + " WHERE " +
           where.join(" AND ");
}

QString TKwDataset::generatedDelete() const
{
    const QStringList keys = keyFields();
    if (keys.isEmpty())
        throw EKwError(QStringLiteral("Data ini tidak dapat dihapus: tabel tidak memiliki kunci"));
    QStringList where;
    for (const QString& k : keys) {
        const TKwField* f = fieldByName(k);
        // Current values are used here; remove cancels any edit first, so they equal the stored
        // ones.
        const QVariant& v = currentValue(f->index());
        where << (v.isNull() ? quoteIdent(k) + " is null" : quoteIdent(k) + "=" + sqlLiteral(*f, v));
    }
    return "DELETE FROM " + quoteIdent(updateTable()) + " WHERE " + where.join(" AND ");
}

void TKwDataset::writeRow(bool inserting)
{
    QString statement;
    // When any explicit statement is set, none is generated for the others. Example: with only a
    // delete statement set, posting throws "Data ini tidak dapat disimpan".
    if (inserting)
        statement = m_insertSQL.isEmpty() ? (hasExplicitStatements() ? QString() : generatedInsert())
                                          : expandStatement(m_insertSQL);
    else
        statement = m_modifySQL.isEmpty() ? (hasExplicitStatements() ? QString() : generatedUpdate())
                                          : expandStatement(m_modifySQL);
    if (statement.isEmpty() && hasExplicitStatements())
        throw EKwError(QStringLiteral("Data ini tidak dapat disimpan"));
    if (statement.isEmpty())
        return; // nothing changed
    runStatement(statement);
    if (inserting)
        fillAutoKey();
}

void TKwDataset::runStatement(const QString& statement)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // A connection that is not open is reported as a database error before any query is tried.
    if (!db.isValid() || !db.isOpen())
        throw EDatabaseError(2006, QStringLiteral("Koneksi database belum dibuka"));
    QSqlQuery q(db);
    if (!q.exec(statement))
        throw DatasetError(q.lastError());
    // Kept for fillAutoKey after an insert.
    m_lastInsertId = q.lastInsertId();
}

void TKwDataset::fillAutoKey()
{
    // No valid id, or an id of 0, means the insert produced no generated key.
    if (!m_lastInsertId.isValid() || m_lastInsertId.toLongLong() == 0)
        return;
    QStringList candidates;
    for (int i = 0; i < fieldCount(); ++i)
        if (m_autoValue[i])
            candidates << field(i)->fieldName();
    // Columns marked as auto values are preferred; the key fields are the fallback.
    if (candidates.isEmpty())
        candidates = keyFields();
    for (const QString& name : candidates) {
        const TKwField* f = findField(name);
        // Only the first numeric candidate that is still null is filled, so a key the user set
        // stays as it is.
        if (f && f->isNumeric() && currentValue(f->index()).isNull()) {
            cell(m_editStorage, f->index()) = f->coerce(m_lastInsertId);
            break;
        }
    }
}

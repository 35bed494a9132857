/*
 * Implements an in-memory result set. Rows read from a named connection are stored as one flat
 * cell vector of storage rows, and a separate view of storage-row indexes holds the filtered,
 * sorted order that navigation and positions use. Reads happen either in place (open, refresh,
 * RefreshData) or in the background through KwDatasetReader; each background request gets a
 * ticket, answers carrying an older ticket are dropped, and rows that arrive during an edit are
 * parked until adoptPendingRows. takeRows installs new rows, keeping the field objects when the
 * columns are unchanged, and buildView rebuilds the view from the alive flags and both filters,
 * then sorts it. Bookmarks hold position, storage row and key values, so the current row can be
 * found again after a re-read, and disableControls/enableControls hold back the reset, state and
 * current-row signals and release them as one batch.
 */
#include "db/KwDataset.h"

#include "db/KwDatasetReader.h"
#include "db/KwFilterExpression.h"
#include "util/KwExceptions.h"

#include <QRunnable>
#include <QThreadPool>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <limits>

namespace {

const QVariant& nullVariant()
{
    // A shared null is returned by reference wherever no cell exists, so the const-reference
    // getters never hand out a dangling reference.
    static const QVariant v;
    return v;
}

} // namespace

// ---------------------------------------------------------------------------------------------

const QVariant& TKwRecord::value(int field) const
{
    // No bounds check is made here: m_row and field must be valid storage indexes.
    return m_ds->cell(m_row, field);
}

QVariant TKwRecord::value(const QString& fieldName) const
{
    const int i = m_ds->fieldIndex(fieldName);
    // An unknown name gives a null QVariant instead of throwing; names match ignoring case.
    return i < 0 ? QVariant() : m_ds->cell(m_row, i);
}

int TKwRecord::fieldCount() const
{
    return m_ds->fieldCount();
}

QStringView TKwRecord::searchText() const
{
    // The stored text is used when search texts are kept and reach this row. Otherwise the text is
    // written into the dataset's single scratch buffer, so the returned view holds only until the
    // next call for any row.
    if (m_ds->m_keepSearchTexts && m_row < m_ds->m_searchTexts.size())
        return m_ds->m_searchTexts.row(m_row);
    QString& text = m_ds->m_scratchText;
    text.resize(0);
    // The writer gets a pointer to the row's first cell; the cells of one row lie next to each
    // other in storage.
    if (m_ds->fieldCount() > 0)
        TKwSearchTextWriter(m_ds->m_columns).append(text, &m_ds->cell(m_row, 0));
    return text;
}

// ---------------------------------------------------------------------------------------------

TKwDataset::TKwDataset(QObject* parent) : QObject(parent) {}

TKwDataset::~TKwDataset()
{
    KwDatasetReader::Forget(this);
}

void TKwDataset::setKeepSearchTexts(bool on)
{
    if (on == m_keepSearchTexts)
        return;
    m_keepSearchTexts = on;
    m_searchTexts.clear();
    if (on)
        buildSearchTexts();
}

void TKwDataset::buildSearchTexts()
{
    m_searchTexts.clear();
    if (fieldCount() == 0) {
        // Even with no fields the entries are sized to the row count, so size() still matches
        // m_storageRows.
        m_searchTexts.resize(m_storageRows);
        return;
    }
    const TKwSearchTextWriter writer(m_columns);
    m_searchTexts.reserve(m_storageRows, 0);
    for (int r = 0; r < m_storageRows; ++r)
        m_searchTexts.append(writer, &cell(r, 0));
}

void TKwDataset::updateSearchText(int storageRow)
{
    if (!m_keepSearchTexts)
        return;
    // Rows added since the texts were built get empty slots first, so rewrite has an index to
    // write to.
    if (m_searchTexts.size() < m_storageRows)
        m_searchTexts.resize(m_storageRows);
    if (fieldCount() > 0)
        m_searchTexts.rewrite(storageRow, TKwSearchTextWriter(m_columns), &cell(storageRow, 0));
}

void TKwDataset::setSQL(const QString& sql)
{
    // Setting the same text keeps the open rows. A different text closes the dataset and forgets
    // the key detected for the old text.
    if (sql == m_sql)
        return;
    close();
    m_sql = sql;
    m_keyDetected = false;
    m_detectedKey.clear();
}

void TKwDataset::open()
{
    // A background read still running would otherwise deliver rows after this open and replace
    // them.
    voidPendingRead();
    if (isActive())
        close();
    beginReset();
    try {
        readRows();
    } catch (...) {
        // A failed read leaves the dataset inactive; endReset still runs, so views that got
        // aboutToReset also get the matching reset.
        m_state = dsInactive;
        endReset();
        throw;
    }
    buildView();
    // The first row becomes current; bof is set, and eof is set only when the view is empty.
    m_cur = m_view.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.isEmpty();
    setState(dsBrowse);
    endReset();
    if (!controlsDisabled())
        emit currentRowChanged(m_cur);
}

void TKwDataset::close()
{
    voidPendingRead();
    if (m_state == dsInactive)
        return;
    beginReset();
    m_cells.clear();
    // shrink_to_fit gives the cell memory back now; clear alone would keep the capacity.
    m_cells.shrink_to_fit();
    m_searchTexts.clear();
    m_storageRows = 0;
    m_view.clear();
    m_oldRow.clear();
    m_editStorage = -1;
    m_cur = -1;
    m_eof = m_bof = true;
    setState(dsInactive);
    endReset();
}

void TKwDataset::refresh()
{
    if (!isActive()) {
        open();
        return;
    }
    checkBrowseMode(); // an edit in progress is saved first, as when the row is left
    voidPendingRead();
    // The bookmark is taken before the rows are replaced, so gotoBookmark can look for the same
    // key among the new rows.
    const Bookmark b = bookmark();
    disableControls();
    try {
        readRows();
        buildView();
        m_cur = m_view.isEmpty() ? -1 : 0;
        m_eof = m_bof = m_view.isEmpty();
        gotoBookmark(b);
    } catch (...) {
        // The old rows are not kept on failure: the dataset ends empty and inactive, and the
        // controls are enabled again before the error goes on.
        m_cells.clear();
        m_storageRows = 0;
        m_view.clear();
        m_cur = -1;
        setState(dsInactive);
        enableControls();
        throw;
    }
    enableControls();
}

void TKwDataset::readRows()
{
    // false: the connection is only looked up here, never opened.
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isValid() || !db.isOpen())
        throw EDatabaseError(2006, QStringLiteral("Koneksi database belum dibuka"));
    // The reader writes search texts only when there is no transform, because a transform changes
    // the rows afterwards.
    takeRows(ReadRowSet(db, m_sql, m_keepSearchTexts && !m_rowsTransform));
}

namespace {
// Rows replaced by newly read ones are freed on a worker thread: freeing a few hundred
// thousand values would hold up the window.
void freeLater(std::vector<QVariant>&& cells)
{
    // Fewer than 10000 cells are freed on the spot; 2000 rows of 10 columns (20000 cells) go to
    // the thread pool instead.
    if (cells.size() < 10000) {
        cells.clear();
        return;
    }
    // The shared pointer owns the cells, and the task's reset destroys them on the worker thread.
    auto garbage = std::make_shared<std::vector<QVariant>>(std::move(cells));
    QThreadPool::globalInstance()->start(QRunnable::create([garbage]() mutable { garbage.reset(); }));
}
} // namespace

void TKwDataset::takeRows(TKwRowSet&& rows)
{
    // The transform may rewrite the rows, so any texts the reader wrote no longer match them.
    if (m_rowsTransform) {
        m_rowsTransform(rows);
        rows.searchTexts.clear(); // written below for the rows as they are now
    }
    const int nf = rows.columns.size();
    // Keep the field objects (their formats and captions) when the columns are the same.
    bool same = int(m_fields.size()) == nf;
    for (int i = 0; same && i < nf; ++i)
        same = m_fields[size_t(i)]->fieldName() == rows.columns[i].name &&
               m_fields[size_t(i)]->type() == rows.columns[i].type;
    if (!same) {
        // New columns rebuild the fields, their tables and their auto-value flags in step, index
        // for index.
        m_fields.clear();
        m_fieldTables.clear();
        m_autoValue.clear();
        for (int i = 0; i < nf; ++i) {
            const TKwColumnInfo& c = rows.columns[i];
            m_fields.push_back(std::make_unique<TKwField>(this, i, c.name, c.type));
            m_fieldTables.append(c.table);
            m_autoValue.append(c.autoValue);
        }
    }
    m_columns = std::move(rows.columns);
    // The old cells move out before the new ones move in; freeLater may release them on another
    // thread.
    freeLater(std::move(m_cells));
    m_cells = std::move(rows.cells);
    m_storageRows = rows.rows;
    m_searchTexts = std::move(rows.searchTexts);
    // Texts are rebuilt when they are kept but missing or of another size, for example after a
    // transform.
    if (m_keepSearchTexts && m_searchTexts.size() != m_storageRows)
        buildSearchTexts();
    // Every newly read row starts alive; passesFilter skips any row whose flag is 0.
    m_alive.assign(size_t(m_storageRows), 1);
    m_oldRow.clear();
    m_editStorage = -1;
    // A changed column set recompiles the filter expression, which may throw; takeBackgroundRows
    // catches that case.
    if (!same && !m_filterExpr.isEmpty())
        m_exprFilter = CompileFilterExpression(*this, m_filterExpr);
    // A sort field that the new columns lack is forgotten, so the server's order applies.
    if (!same && !m_sortField.isEmpty() && !findField(m_sortField))
        m_sortField.clear();
}

// --- reading in the background -------------------------------------------------------------------

void TKwDataset::readInBackground(int mode)
{
    // A connection the reader cannot serve is read in place, synchronously.
    if (!KwDatasetReader::CanRead(m_connection)) {
        RefreshData(this, mode);
        return;
    }
    checkBrowseMode();
    m_pendingRows.reset();
    m_readMode = mode;
    // Each read gets a new ticket; both callbacks compare it with m_readTicket and drop the
    // answers of older reads.
    const quint64 ticket = ++m_readTicket;
    const bool queued = KwDatasetReader::Read(
        this, m_connection, m_sql, m_keepSearchTexts && !m_rowsTransform,
        [this, ticket](TKwRowSet&& rows) { takeBackgroundRows(ticket, std::move(rows)); },
        [this, ticket](int code, const QString& message) {
            // An error from an outdated read is dropped without touching the reading flag.
            if (ticket != m_readTicket)
                return;
            finishReading();
            // 1146 is the server's "table does not exist" code; every other failure goes out as
            // readFailed.
            if (code != 1146) {
                emit readFailed(code, message);
                return;
            }
            // A working table of the program's session, which the reader cannot see: read
            // where it lives.
            if (isEditing())
                return;
            try {
                RefreshData(this, m_readMode);
            } catch (const EDatabaseError& e) {
                emit readFailed(e.code(), e.message());
            } catch (const std::exception& e) {
                emit readFailed(0, QString::fromUtf8(e.what()));
            }
        });
    // When the reader does not take the request, the data is read in place instead.
    if (!queued) {
        finishReading();
        RefreshData(this, mode);
        return;
    }
    // readingChanged fires only when the flag changes, not once per request.
    if (!m_reading) {
        m_reading = true;
        emit readingChanged(true);
    }
}

void TKwDataset::takeBackgroundRows(quint64 ticket, TKwRowSet&& rows)
{
    if (ticket != m_readTicket)
        return;
    // Rows that arrive during an edit are parked; adoptPendingRows installs them once the edit is
    // over.
    if (isEditing()) {
        m_pendingRows = std::make_unique<TKwRowSet>(std::move(rows));
        return;
    }
    const bool wasOpen = isActive();
    const int mode = m_readMode;
    disableControls();
    Bookmark mark;
    QVariant first;
    // Mode 0 returns to the same row by key, and mode 1 to the row with the same first-column
    // value; any other mode leaves the first row current.
    if (wasOpen && mode == 0)
        mark = bookmark();
    if (wasOpen && mode == 1 && fieldCount() > 0)
        first = field(0)->value();
    try {
        takeRows(std::move(rows));
        buildView();
        m_cur = m_view.isEmpty() ? -1 : 0;
        m_eof = m_bof = m_view.isEmpty();
        // Set directly, without stateChanged; enableControls below emits it.
        m_state = dsBrowse;
        if (mode == 0 && mark.isValid())
            gotoBookmark(mark);
        else if (mode == 1 && wasOpen && fieldCount() > 0)
            locate(field(0)->fieldName(), first);
    } catch (const std::exception& e) {
        // A filter expression that no longer fits the columns: the rows stay, unfiltered.
        m_exprFilter = nullptr;
        // The view is rebuilt without the expression filter; the record filter still applies.
        buildView();
        m_cur = m_view.isEmpty() ? -1 : 0;
        enableControls();
        finishReading();
        emit readFailed(0, QString::fromUtf8(e.what()));
        return;
    }
    enableControls();
    finishReading();
}

void TKwDataset::adoptPendingRows()
{
    if (!m_pendingRows || isEditing())
        return;
    std::unique_ptr<TKwRowSet> rows = std::move(m_pendingRows);
    // The current ticket is passed so the parked rows are not rejected as outdated.
    takeBackgroundRows(m_readTicket, std::move(*rows));
}

void TKwDataset::finishReading()
{
    if (!m_reading)
        return;
    m_reading = false;
    emit readingChanged(false);
}

void TKwDataset::voidPendingRead()
{
    if (!m_reading && !m_pendingRows)
        return;
    // Bumping the ticket makes any answer still on its way count as outdated.
    ++m_readTicket;
    m_pendingRows.reset();
    finishReading();
}

// --- fields ----------------------------------------------------------------------------------

TKwField* TKwDataset::findField(const QString& name) const
{
    const int i = fieldIndex(name);
    return i < 0 ? nullptr : m_fields[size_t(i)].get();
}

TKwField* TKwDataset::fieldByName(const QString& name) const
{
    TKwField* f = findField(name);
    if (!f)
        throw EKwError(QStringLiteral("Kolom '%1' tidak ditemukan").arg(name));
    return f;
}

int TKwDataset::fieldIndex(const QString& name) const
{
    // A linear search ignoring case; the first match wins when two names differ only in case.
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i]->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QStringList TKwDataset::fieldNames() const
{
    QStringList out;
    for (const auto& f : m_fields)
        out << f->fieldName();
    return out;
}

const QVariant& TKwDataset::valueAt(int pos, int field) const
{
    // Any position or field out of range returns the shared null, e.g. valueAt(-1, 0) when there
    // is no current row.
    if (pos < 0 || pos >= m_view.size() || field < 0 || field >= fieldCount())
        return nullVariant();
    return cell(m_view[pos], field);
}

const QVariant& TKwDataset::currentValue(int field) const
{
    return valueAt(m_cur, field);
}

QVariant TKwDataset::oldValue(int field) const
{
    // Old values exist only while editing. While inserting the old value is null, and in browse
    // mode it is the current value.
    if (m_state == dsEdit && field >= 0 && field < m_oldRow.size())
        return m_oldRow[field];
    if (m_state == dsInsert)
        return QVariant();
    return currentValue(field);
}

// --- navigation ------------------------------------------------------------------------------

void TKwDataset::moveTo(int pos, bool force)
{
    // Positions are clamped: moveTo(99) on 10 rows goes to 9, and an empty view goes to -1.
    if (m_view.isEmpty())
        pos = -1;
    else
        pos = qBound(0, pos, m_view.size() - 1);
    if (pos == m_cur && !force)
        return;
    // Leaving a row under edit saves it first, unless an edit is being discarded; force re-emits
    // the signal without moving.
    if (pos != m_cur && isEditing() && !m_discarding)
        post();
    m_cur = pos;
    if (!controlsDisabled())
        emit currentRowChanged(m_cur);
}

void TKwDataset::setRecNo(int pos)
{
    if (!isActive())
        return;
    // bof and eof come from the asked position before clamping, so setRecNo(-1) sets bof and
    // setRecNo(size) sets eof.
    m_bof = pos <= 0;
    m_eof = m_view.isEmpty() || pos >= m_view.size();
    moveTo(pos);
}

void TKwDataset::next()
{
    if (!isActive())
        return;
    // At the last row, next only sets eof and the row stays current.
    if (m_cur >= m_view.size() - 1) {
        m_eof = true;
        return;
    }
    m_bof = false;
    moveTo(m_cur + 1);
}

void TKwDataset::prior()
{
    if (!isActive())
        return;
    if (m_cur <= 0) {
        m_bof = true;
        return;
    }
    m_eof = false;
    moveTo(m_cur - 1);
}

bool TKwDataset::locate(const QString& fieldName, const QVariant& value)
{
    const TKwField* f = fieldByName(fieldName);
    // The wanted value is coerced to the field's type and compared by plain text, so 5 and "5"
    // match in an integer field; null matches only null.
    const QVariant want = value.isNull() ? QVariant() : f->coerce(value);
    for (int pos = 0; pos < m_view.size(); ++pos) {
        const QVariant& v = cell(m_view[pos], f->index());
        if (v.isNull() ? want.isNull() : (!want.isNull() && f->plainText(v) == f->plainText(want))) {
            setRecNo(pos);
            return true;
        }
    }
    return false;
}

QVector<int> TKwDataset::keyFieldIndexes() const
{
    QStringList names;
    try {
        // keyFields may throw; an error counts as having no key.
        names = keyFields();
    } catch (...) {
        names.clear();
    }
    QVector<int> fields;
    if (names.isEmpty()) {
        // Without a key, all columns together serve as the key.
        for (int i = 0; i < fieldCount(); ++i)
            fields << i;
        return fields;
    }
    for (const QString& n : qAsConst(names))
        fields << fieldIndex(n);
    return fields;
}

QVariantList TKwDataset::keyValuesOf(int storageRow) const
{
    QVariantList key;
    for (int i : keyFieldIndexes())
        key << (i < 0 ? QVariant() : cell(storageRow, i));
    return key;
}

bool TKwDataset::rowHasKey(int storageRow, const QVector<int>& fields, const QVariantList& key) const
{
    for (int k = 0; k < fields.size(); ++k) {
        const QVariant& v = fields[k] < 0 ? nullVariant() : cell(storageRow, fields[k]);
        // Both equality and nullness must agree, so a null never matches an empty string or zero,
        // even where QVariant's == would call them equal.
        if (!(v == key[k]) || v.isNull() != key[k].isNull())
            return false;
    }
    return true;
}

TKwDataset::Bookmark TKwDataset::bookmark() const
{
    Bookmark b;
    if (m_cur < 0)
        return b;
    b.position = m_cur;
    b.storageRow = m_view[m_cur];
    b.key = keyValuesOf(b.storageRow);
    return b;
}

bool TKwDataset::gotoBookmark(const Bookmark& b)
{
    if (!b.isValid() || m_view.isEmpty())
        return false;
    const QVector<int> fields = keyFieldIndexes();
    // A key of another length (the columns changed) skips the search and falls back to the old
    // position.
    if (fields.size() == b.key.size()) {
        // The row is looked for where it was first: after a re-read most rows stay in place.
        const int guess = qBound(0, b.position, m_view.size() - 1);
        if (rowHasKey(m_view[guess], fields, b.key)) {
            setRecNo(guess);
            return true;
        }
        for (int pos = 0; pos < m_view.size(); ++pos) {
            if (rowHasKey(m_view[pos], fields, b.key)) {
                setRecNo(pos);
                return true;
            }
        }
    }
    // The fallback keeps the old position, clamped to the last row, and returns false even though
    // the current row may have moved.
    setRecNo(qMin(b.position, m_view.size() - 1));
    return false;
}

// --- filter and sort ---------------------------------------------------------------------------

bool TKwDataset::passesFilter(int storageRow) const
{
    // Rows whose alive flag is 0 stay in storage but never reach the view.
    if (!m_alive[size_t(storageRow)])
        return false;
    const TKwRecord rec(this, storageRow);
    if (m_exprFilter && !m_exprFilter(rec))
        return false;
    // Both filters must pass; a filter that is not set lets every row through.
    return !m_recordFilter || m_recordFilter(rec);
}

void TKwDataset::buildView()
{
    m_view.clear();
    m_view.reserve(m_storageRows);
    for (int r = 0; r < m_storageRows; ++r)
        if (passesFilter(r))
            m_view.append(r);
    sortView();
}

void TKwDataset::sortView()
{
    const int fi = m_sortField.isEmpty() ? -1 : fieldIndex(m_sortField);
    if (fi < 0) {
        // The server's order: the view is built in it, so it rarely needs sorting.
        if (!std::is_sorted(m_view.begin(), m_view.end()))
            std::sort(m_view.begin(), m_view.end());
        return;
    }
    const TKwField* f = field(fi);
    const bool asc = m_sortAscending;
    if (f->isNumeric() || f->isDateTimeKind()) {
        // One numeric key per storage row: nulls first, dates as milliseconds.
        std::vector<double> key(size_t(m_storageRows), -std::numeric_limits<double>::infinity());
        for (int r : qAsConst(m_view)) {
            const QVariant& v = cell(r, fi);
            if (v.isNull())
                continue;
            switch (f->type()) {
            case TKwFieldType::Date:
                // Dates become Julian day numbers and times become milliseconds since midnight.
                key[size_t(r)] = double(v.toDate().toJulianDay());
                break;
            case TKwFieldType::Time:
                key[size_t(r)] = double(v.toTime().msecsSinceStartOfDay());
                break;
            case TKwFieldType::DateTime: {
                // Wall-clock order without time-zone look-ups (they stat a file per value).
                const QDateTime dt = v.toDateTime();
                // Two values exactly one day apart differ by 86400000 in their keys.
                key[size_t(r)] =
                    double(dt.date().toJulianDay()) * 86400000.0 + dt.time().msecsSinceStartOfDay();
                break;
            }
            default:
                key[size_t(r)] = v.toDouble();
            }
        }
        // stable_sort keeps the storage order among equal keys.
        std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) {
            return asc ? key[size_t(a)] < key[size_t(b)] : key[size_t(b)] < key[size_t(a)];
        });
        return;
    }
    std::vector<QString> key;
    key.resize(size_t(m_storageRows));
    for (int r : qAsConst(m_view))
        key[size_t(r)] = cell(r, fi).toString().toCaseFolded();
    std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) {
        return asc ? key[size_t(a)] < key[size_t(b)] : key[size_t(b)] < key[size_t(a)];
    });
}

void TKwDataset::setRecordFilter(const TKwRecordFilter& filter)
{
    m_recordFilter = filter;
    applyFilter();
}

void TKwDataset::setFilterExpression(const QString& expression)
{
    // Compiled first, so a bad expression throws before the old one is replaced.
    TKwRecordFilter compiled = CompileFilterExpression(*this, expression);
    m_filterExpr = expression;
    m_exprFilter = compiled;
    applyFilter();
}

void TKwDataset::applyFilter()
{
    if (!isActive())
        return;
    if (isEditing())
        post();
    // The current row is remembered by storage index; if the filter drops it, the first row
    // becomes current.
    const int keep = m_cur >= 0 ? m_view[m_cur] : -1;
    beginReset();
    buildView();
    const int pos = m_view.indexOf(keep);
    m_cur = m_view.isEmpty() ? -1 : (pos >= 0 ? pos : 0);
    m_eof = m_bof = m_view.isEmpty();
    endReset();
    if (!controlsDisabled())
        emit currentRowChanged(m_cur);
}

void TKwDataset::sortBy(const QString& fieldName, bool ascending)
{
    m_sortField = fieldName;
    m_sortAscending = ascending;
    if (!isActive())
        return;
    if (isEditing())
        post();
    const int keep = m_cur >= 0 ? m_view[m_cur] : -1;
    beginReset();
    sortView();
    const int pos = m_view.indexOf(keep);
    m_cur = m_view.isEmpty() ? -1 : (pos >= 0 ? pos : 0);
    endReset();
    if (!controlsDisabled())
        emit currentRowChanged(m_cur);
}

// --- signals ---------------------------------------------------------------------------------

void TKwDataset::disableControls()
{
    // Calls nest: only the first disable emits aboutToReset, and only the last enable emits reset,
    // the state and the current row.
    if (m_disableCount++ == 0)
        emit aboutToReset();
}

void TKwDataset::enableControls()
{
    // An unmatched enable is ignored, so the count never goes below zero.
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0) {
        emit reset();
        emit stateChanged(m_state);
        emit currentRowChanged(m_cur);
    }
}

void TKwDataset::beginReset()
{
    // Inside a disabled block these signals are held back, and enableControls sends the summary
    // instead.
    if (!controlsDisabled())
        emit aboutToReset();
}

void TKwDataset::endReset()
{
    if (!controlsDisabled())
        emit reset();
}

void TKwDataset::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    if (!controlsDisabled())
        emit stateChanged(s);
}

// --- free functions -----------------------------------------------------------------------------

std::unique_ptr<TKwDataset> OpenQuery(const QString& sql)
{
    auto ds = std::make_unique<TKwDataset>();
    ds->setSQL(sql);
    // Blank text gives an inactive dataset rather than an error.
    if (!sql.trimmed().isEmpty())
        ds->open();
    return ds;
}

std::unique_ptr<TKwDataset> OpenROQuery(const QString& sql)
{
    auto ds = std::make_unique<TKwDataset>();
    ds->setReadOnly(true);
    ds->setSQL(sql);
    if (!sql.trimmed().isEmpty())
        ds->open();
    return ds;
}

void RefreshData(TKwDataset* ds, int mode)
{
    if (!ds)
        return;
    ds->disableControls();
    try {
        TKwDataset::Bookmark mark;
        QVariant first;
        const bool wasOpen = ds->isActive();
        if (wasOpen && mode == 0)
            mark = ds->bookmark();
        if (wasOpen && mode == 1 && ds->fieldCount() > 0)
            first = ds->field(0)->value();
        if (wasOpen)
            ds->refresh(); // keeps the current row itself
        else
            ds->open();
        // After refresh, mode 0 moves only when refresh's own bookmark did not land on the same
        // key.
        if (mode == 0 && mark.isValid() && ds->bookmark().key != mark.key)
            ds->gotoBookmark(mark);
        else if (mode == 1 && wasOpen && ds->fieldCount() > 0)
            ds->locate(ds->field(0)->fieldName(), first);
        else if (mode == 2)
            ds->first();
    } catch (...) {
        ds->enableControls();
        throw;
    }
    ds->enableControls();
}

void SortData(TKwDataset* ds, const QString& fieldName)
{
    if (!ds)
        return;
    // Naming the current sort field again flips the direction, while another field keeps the
    // current direction; the match ignores case.
    if (ds->sortField().compare(fieldName, Qt::CaseInsensitive) == 0)
        ds->sortBy(fieldName, !ds->sortAscending());
    else
        ds->sortBy(fieldName, ds->sortAscending());
}

void SetFieldFormats(TKwDataset* ds, const QStringList& fieldNames, const QStringList& formats)
{
    if (!ds)
        return;
    // Every field first gets a default format by type. The given pairs then override display
    // formats on numeric and date/time fields only, and a name or format without a partner is
    // ignored.
    for (int i = 0; i < ds->fieldCount(); ++i) {
        TKwField* f = ds->field(i);
        switch (f->type()) {
        case TKwFieldType::Date:
            f->setDisplayFormat("dd MMM yyyy");
            break;
        case TKwFieldType::Time:
            f->setDisplayFormat("HH:nn");
            break;
        case TKwFieldType::DateTime:
            f->setDisplayFormat("dd MMM yyyy HH:nn");
            break;
        case TKwFieldType::Integer:
        case TKwFieldType::LargeInt:
            f->setDisplayFormat(",0");
            f->setEditFormat("0");
            break;
        case TKwFieldType::Float:
        case TKwFieldType::Decimal:
            f->setDisplayFormat(",0.");
            f->setEditFormat("0.####");
            break;
        default:
            break;
        }
    }
    for (int i = 0; i < qMin(fieldNames.size(), formats.size()); ++i) {
        TKwField* f = ds->findField(fieldNames[i]);
        if (f && (f->isNumeric() || f->isDateTimeKind()))
            f->setDisplayFormat(formats[i]);
    }
}

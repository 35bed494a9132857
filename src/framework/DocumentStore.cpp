#include "framework/DocumentStore.h"

#include "access/TUser.h"
#include "db/ItemLock.h"
#include "db/KwDBModule.h"
#include "db/Numbering.h"
#include "framework/Document.h"
#include "util/KwFunctions.h"

#include <QRandomGenerator>
#include <QSet>
#include <QThread>

namespace DocumentStore {

const char* const MsgNotFound = "Data tidak ditemukan";
const char* const MsgPostedNoChange = "Data sudah diposting, tidak bisa diubah";
const char* const MsgPostedNoDelete = "Data sudah diposting, tidak bisa dihapus";
const char* const MsgAlreadyPosted = "Data sudah diposting";
const char* const MsgNotPosted = "Data belum diposting";

namespace {

int g_retries = 0;
const int MaxRuns = 3;

bool Retryable(const EDatabaseError& e)
{
    return e.code() == 1213 || e.code() == 1205;
}

QString KeyCondition(const TDocumentDef& def, const QString& number)
{
    return "`" + def.keyField + "`=" + QuotedSQL(number);
}

bool Posted(const TStoredDocument& stored)
{
    return stored.row.value("posting").toInt() == 1;
}

// The items of a stored document.
QStringList StoredItems(const TDocumentDef& def, const QString& number)
{
    QStringList stored;
    for (const TLineTableDef& lines : def.lines) {
        if (!lines.column("kodebarang"))
            continue;
        QSqlQuery q = RunQuery("SELECT kodebarang FROM " + lines.table + " WHERE `" + lines.link +
                               "`=" + QuotedSQL(number));
        while (q.next())
            stored << q.value(0).toString();
    }
    return stored;
}

// The query of the items about to be saved (the working rows kept); empty when the document
// has no item lines.
QString WorkingItemsSQL(const TDocumentDef& def)
{
    QStringList parts;
    for (const TLineTableDef& lines : def.lines)
        if (lines.column("kodebarang"))
            parts << "SELECT kodebarang FROM " + lines.workingTable + " WHERE " + lines.keepRows;
    return parts.join(" UNION ALL ");
}

ItemLock::Mode LockMode(const TDocumentDef& def)
{
    return def.booksStock() ? ItemLock::Exclusive : ItemLock::Shared;
}

// The items of a stored document locked in code order before any of its lines or stock-card
// rows is written: two documents of the same items then wait for each other instead of
// deadlocking. Returns them.
QStringList LockItems(const TDocumentDef& def, const QString& number)
{
    const QStringList stored = StoredItems(def, number);
    ItemLock::Lock(stored, LockMode(def));
    return stored;
}

// items: the document's stored items; the card is read by item (its key), so rows of other
// items that other workstations are writing are not waited for. Empty when the document books
// no stock.
QString DeleteCardRowsSQL(const TDocumentDef& def, const QString& number, bool ofItsKindsOnly,
                          const QStringList& items)
{
    if (!def.booksStock())
        return QString();
    QString sql = "DELETE FROM kartu_stok WHERE kodetransaksi=" + QuotedSQL(number);
    if (!items.isEmpty()) {
        QStringList quoted;
        for (const QString& item : items)
            quoted << QuotedSQL(item);
        sql += " AND kodebarang IN (" + quoted.join(",") + ")";
    }
    if (ofItsKindsOnly && !def.cardKinds.isEmpty()) {
        QStringList kinds;
        for (int k : def.cardKinds)
            kinds << QString::number(k);
        sql += " AND jenistransaksi IN (" + kinds.join(",") + ")";
    }
    return sql;
}

void DeleteCardRows(const TDocumentDef& def, const QString& number, bool ofItsKindsOnly,
                    const QStringList& items)
{
    const QString sql = DeleteCardRowsSQL(def, number, ofItsKindsOnly, items);
    if (!sql.isEmpty())
        ExecSQL(sql);
}

// The stock-card procedure's call; none when the document books no stock. Every caller has
// locked the document's items in code order (ItemLock) in its transaction: the procedure is told
// so, by the document's number, and does not lock them again.
QStringList BookStockSQL(const TDocumentDef& def, const QString& number, const QString& steps = QString())
{
    if (!def.booksStock())
        return QStringList();
    return {"SET @kw_barang_terkunci = " + QuotedSQL(number),
            "CALL " + def.stockProcedure + "(" + QuotedSQL(number) +
                (steps.isEmpty() ? QString() : ", " + QuotedSQL(steps)) + ")"};
}

void BookStock(const TDocumentDef& def, const QString& number, const QString& steps = QString())
{
    RunBatch(BookStockSQL(def, number, steps));
}

// The header row read with a locking read, with each rule's outcome.
TStoredDocument ReadLocked(const TDocumentDef& def, const QString& number,
                           const QVector<TDocumentRule>& rules, int& failedRule)
{
    QString columns = "h.*";
    for (int i = 0; i < rules.size(); ++i)
        columns += ", (" + rules[i].condition + ") AS `kw_rule_" + QString::number(i) + "`";
    TStoredDocument stored;
    stored.number = number;
    stored.row = GetRow("SELECT " + columns + " FROM " + def.kind + " h WHERE h." +
                        KeyCondition(def, number) + " FOR UPDATE");
    if (stored.row.isEmpty())
        throw EKwError(MsgNotFound);
    failedRule = -1;
    for (int i = 0; i < rules.size(); ++i) {
        const QString name = "kw_rule_" + QString::number(i);
        if (failedRule < 0 && stored.row.value(name).toInt() != 1)
            failedRule = i;
        stored.row.remove(name);
    }
    return stored;
}

// The checks before a stored document is changed, deleted or unposted: it exists, its
// posting flag is as required, its rules hold and its kind's checks on other tables pass.
TStoredDocument LockForChange(const TDocumentDef& def, const QString& number, TDocumentChange change,
                              bool postedMayChange = false)
{
    const QVector<TDocumentRule>& rules =
        change == TDocumentChange::Unpost ? def.unpostRules : def.changeRules;
    int failed = -1;
    const TStoredDocument stored = ReadLocked(def, number, rules, failed);
    if (def.column("posting")) {
        const bool posted = Posted(stored);
        if (change == TDocumentChange::Unpost && !posted)
            throw EKwError(MsgNotPosted);
        if (change == TDocumentChange::Save && posted && !postedMayChange)
            throw EKwError(MsgPostedNoChange);
        if (change == TDocumentChange::Delete && posted)
            throw EKwError(MsgPostedNoDelete);
    }
    if (failed >= 0) {
        const TDocumentRule& rule = rules[failed];
        throw EKwError(change == TDocumentChange::Delete && !rule.deleteMessage.isEmpty() ? rule.deleteMessage
                                                                                          : rule.message);
    }
    if (def.checkChange)
        def.checkChange(stored, change);
    return stored;
}

} // namespace

TStoredDocument LockStored(const TDocumentDef& def, const QString& number,
                           const QVector<TDocumentRule>& rules)
{
    int failed = -1;
    const TStoredDocument stored = ReadLocked(def, number, rules, failed);
    if (failed >= 0)
        throw EKwError(rules[failed].message);
    return stored;
}

void RunInTransaction(const std::function<void()>& work)
{
    RunInTransactionWithFinal([&] {
        work();
        return QStringList();
    });
}

void RunInTransactionWithFinal(const std::function<QStringList()>& work)
{
    RunInTransactionWithFinal(QStringList(), [&](const QList<QList<QVariantMap>>&) { return work(); });
}

void RunInTransactionWithFinal(const QStringList& first,
                               const std::function<QStringList(const QList<QList<QVariantMap>>&)>& work)
{
    if (KwTransaction::Active()) {
        KwTransaction joined(KwTransaction::SessionIsolation, first);
        joined.Commit(work(joined.FirstResults()));
        return;
    }
    for (int run = 1;; ++run) {
        try {
            // Every read of a document's transaction sees what is committed when it runs: a
            // condition read after the lock of the row it depends on (the order of a receipt,
            // the document itself) is the one the other workstations left.
            KwTransaction trans(KwTransaction::ReadCommitted, first);
            trans.Commit(work(trans.FirstResults()));
            return;
        } catch (const EDatabaseError& e) {
            if (!Retryable(e) || run >= MaxRuns)
                throw;
        }
        ++g_retries;
        // A short, uneven pause, so that the two transactions do not meet again at once.
        QThread::msleep(5 + QRandomGenerator::global()->bounded(25));
    }
}

int RetryCount()
{
    return g_retries;
}

namespace {
// A new document's known items missed an item of its working tables: its save runs again
// without them.
struct StaleKnownItems
{
};

// A new document's first round trip held the lock of the items it knows, its check reads and
// its numbers' draw after the working tables' items (firstResults' first): checks that every
// item of the working tables is among the known ones, keeps the reads and the draw for the
// save, and leaves firstResults as if the first round trip had read only the working items
// (none left to lock).
void TakeKnownResults(QList<QList<QVariantMap>>& firstResults, const QStringList& known, bool lockRead,
                      const QStringList& plannedReads, TDocumentSave& save)
{
    const QSet<QString> locked(known.begin(), known.end());
    for (const QVariantMap& row : firstResults.value(0))
        if (!locked.contains(row.value("kodebarang").toString()))
            throw StaleKnownItems();
    firstResults.removeFirst();
    if (lockRead)
        firstResults.removeFirst();
    save.drawn = firstResults.takeLast().value(0);
    save.prefetched = true;
    save.prefetchedReads = plannedReads;
    save.prefetchedResults = firstResults;
    firstResults = {QList<QVariantMap>()};
}

// A new document's number (and display number, returned) from what was drawn with its checks,
// or drawn now; a stored document keeps its own (an empty display number).
QString DrawNumbers(const TDocumentDef& def, TDocumentSave& save)
{
    QString displayNumber;
    if (save.isNew && !save.drawn.isEmpty()) {
        const QPair<QString, QString> numbers =
            Numbering::Drawn(save.drawn, NDocumentKind(def.numberKind), def.displayKind);
        save.number = numbers.first;
        displayNumber = numbers.second;
    } else if (save.isNew && def.displayKind > 0) {
        const QPair<QString, QString> numbers =
            Numbering::DrawWithDisplayNumber(NDocumentKind(def.numberKind), NDocumentKind(def.displayKind));
        save.number = numbers.first;
        displayNumber = numbers.second;
    } else if (save.isNew)
        save.number = Numbering::Draw(NDocumentKind(def.numberKind));
    return displayNumber;
}

// The header's values: the document's own, its numbers, and the user and posting flag where
// the document gives none.
TKwFieldValues HeaderRow(const TDocument& document, const TDocumentDef& def, const TDocumentSave& save,
                         const QString& displayNumber)
{
    TKwFieldValues row;
    document.FillHeader(row, save);
    row.text(def.keyField, save.number);
    if (!displayNumber.isEmpty())
        row.text(def.displayField, displayNumber);
    if (def.column("iduser") && !row.contains("iduser"))
        row.integer("iduser", TUser.IdUser);
    if (def.column("posting") && !row.contains("posting"))
        row.integer("posting", 1);
    return row;
}

// The statements that write the document: its header inserted (or updated, its stored lines
// and, unless it extends a posted one, its card rows removed), its lines and what follows them.
QStringList WritesSQL(const TDocument& document, const TDocumentDef& def, const TDocumentSave& save,
                      const TKwFieldValues& row, const QStringList& storedItems)
{
    QStringList writes;
    if (save.isNew) {
        writes << InsertRowSQL(def.kind, row);
    } else {
        QStringList kept{def.keyField, def.displayField};
        for (const TDocumentColumn& c : def.header)
            if (c.insertOnly)
                kept << c.name;
        writes << UpdateRowsSQL(def.kind, row.without(kept), KeyCondition(def, save.number));
        for (const TLineTableDef& lines : def.lines)
            writes << lines.deleteSQL(save.number);
        if (!save.extendsPosted)
            writes << DeleteCardRowsSQL(def, save.number, false, storedItems);
    }
    for (const TLineTableDef& lines : def.lines)
        if (document.SavesLines(lines))
            writes << lines.saveSQL(save.number);
    writes << document.AfterLinesSQL(save);
    writes.removeAll(QString());
    return writes;
}

// What a save's first round trip sends with the beginning of its transaction, and how its
// results are taken apart.
struct FirstRoundTrip
{
    QStringList statements;
    QString prepare; // the document's prepare statement, read first, or empty
    bool useKnown = false;
    QStringList known;        // a new document's items as it knows them ...
    bool knownLocked = false; // ... locked, ...
    QStringList plannedReads; // ... its checks read and its numbers drawn there
};

// prepare: the document's prepare statement when the store reads it (SavesInFewRoundTrips), read
// as the transaction begins; its checks refuse there (rolled back) as they would have before it.
FirstRoundTrip PlanFirstRoundTrip(const TDocument& document, const TDocumentDef& def, const QString& prepare,
                                  bool fewRoundTrips, bool mayUseKnownItems)
{
    FirstRoundTrip plan;
    plan.prepare = prepare;
    if (!plan.prepare.isEmpty())
        plan.statements << plan.prepare;
    // The items about to be saved are read as the transaction begins, in its round trip.
    const QString workingItems = WorkingItemsSQL(def);
    if (!workingItems.isEmpty())
        plan.statements << workingItems;
    // A new document that knows its items has them locked, its checks read and its numbers
    // drawn in that same round trip, in the order the save takes those locks.
    plan.useKnown = mayUseKnownItems && fewRoundTrips && document.IsNew() && !workingItems.isEmpty() &&
                    document.KnownItems(plan.known);
    if (!plan.useKnown)
        return plan;
    const QString knownLock = ItemLock::LockSQL(plan.known, LockMode(def));
    plan.knownLocked = !knownLock.isEmpty();
    TDocumentSave planned;
    planned.number = document.Number();
    planned.isNew = true;
    plan.plannedReads = document.CheckReads(planned);
    if (plan.knownLocked)
        plan.statements << knownLock;
    plan.statements << plan.plannedReads
                    << Numbering::DrawSQL(NDocumentKind(def.numberKind), def.displayKind);
    return plan;
}

// The items of the save locked (the stored document's and the working tables'), before the
// document's own checks, so that what they read of the items (stock on hand) stays as read until
// the save ends; a new document's numbers are drawn after them. A document that saves in few
// round trips has both go with its checks (RunChecks). Returns the stored document's items.
QStringList LockItemsOfSave(TDocument& document, const TDocumentDef& def, bool fewRoundTrips,
                            const FirstRoundTrip& plan, const QList<QVariantMap>& workingItems,
                            TDocumentSave& save)
{
    QStringList storedItems;
    if (!save.isNew) {
        save.stored = LockForChange(def, save.number, TDocumentChange::Save, document.MayExtendPosted());
        save.extendsPosted = def.column("posting") && Posted(save.stored);
        storedItems = StoredItems(def, save.number);
    }
    if (plan.useKnown)
        return storedItems; // locked and drawn as the transaction began
    QStringList items = storedItems;
    for (const QVariantMap& row : workingItems)
        items << row.value("kodebarang").toString();
    const QString itemLock = ItemLock::LockSQL(items, LockMode(def));
    if (fewRoundTrips) {
        save.itemLockSQL = itemLock;
        if (save.isNew)
            save.drawSQL = Numbering::DrawSQL(NDocumentKind(def.numberKind), def.displayKind);
    } else if (!itemLock.isEmpty()) {
        RunQuery(itemLock);
    }
    return storedItems;
}

// Inside the save's transaction, its first round trip read and the prepare statement's row
// taken from it: the items locked, the document's checks, its numbers and its writes. Returns
// what goes with the COMMIT: the stock card's booking and, for a document that saves in few
// round trips, its writes too.
QStringList LockCheckAndWrite(TDocument& document, const TDocumentDef& def, bool fewRoundTrips,
                              const FirstRoundTrip& plan, QList<QList<QVariantMap>> firstResults,
                              TDocumentSave& save)
{
    save = TDocumentSave();
    save.number = document.Number();
    save.isNew = document.IsNew();
    if (plan.useKnown)
        TakeKnownResults(firstResults, plan.known, plan.knownLocked, plan.plannedReads, save);
    const QStringList storedItems =
        LockItemsOfSave(document, def, fewRoundTrips, plan, firstResults.value(0), save);
    document.LockAndCheck(save);
    if (fewRoundTrips && !save.checksRun)
        save.RunChecks(QStringList());
    const QString displayNumber = DrawNumbers(def, save);
    const TKwFieldValues row = HeaderRow(document, def, save, displayNumber);
    // The writes go to the server in one round trip, which stops at the first that fails.
    const QStringList writes = WritesSQL(document, def, save, row, storedItems);
    QStringList last;
    if (fewRoundTrips) {
        last = writes;
    } else {
        RunBatch(writes);
        document.AfterLines(save);
    }
    if ((!def.column("posting") || row.value("posting") == "1") && def.booksStock())
        last << BookStockSQL(def, save.number, document.StockSteps(save)) << document.AfterStockSQL(save);
    last.removeAll(QString());
    return last;
}
} // namespace

QString Save(TDocument& document)
{
    const TDocumentDef& def = document.Def();
    for (const bool mayUseKnownItems : {true, false}) {
        try {
            TDocumentSave save;
            save.isNew = document.IsNew();
            const bool fewRoundTrips = document.SavesInFewRoundTrips(save);
            // Such a document's prepare statement is read by the store, in its first round trip.
            document.m_prepareReadByStore = fewRoundTrips;
            try {
                document.PrepareSave();
            } catch (...) {
                document.m_prepareReadByStore = false;
                throw;
            }
            document.m_prepareReadByStore = false;
            const FirstRoundTrip plan =
                PlanFirstRoundTrip(document, def, fewRoundTrips ? document.PrepareSQL() : QString(),
                                   fewRoundTrips, mayUseKnownItems);
            try {
                RunInTransactionWithFinal(plan.statements, [&](QList<QList<QVariantMap>> firstResults) {
                    if (!plan.prepare.isEmpty())
                        document.CheckPrepared(firstResults.takeFirst().value(0));
                    return LockCheckAndWrite(document, def, fewRoundTrips, plan, firstResults, save);
                });
            } catch (const EDatabaseError& e) {
                document.RefusedAfterStock(e);
                throw;
            }
            document.SetNumber(save.number);
            document.Saved(save);
            return save.number;
        } catch (const StaleKnownItems&) {
            if (!mayUseKnownItems)
                throw;
        }
    }
    return QString();
}

void Post(const TDocumentDef& def, const QString& number)
{
    RunInTransaction([&] {
        const TStoredDocument stored = LockStored(def, number);
        if (Posted(stored))
            throw EKwError(MsgAlreadyPosted);
        LockItems(def, number);
        if (def.checkPost)
            def.checkPost(stored);
        UpdateRows(def.kind, TKwFieldValues().integer("posting", 1), KeyCondition(def, number));
        BookStock(def, number, def.stockSteps ? def.stockSteps(stored.row) : QString());
        if (def.afterPosting)
            def.afterPosting(stored);
    });
}

void Unpost(const TDocumentDef& def, const QString& number)
{
    RunInTransaction([&] {
        const TStoredDocument stored = LockForChange(def, number, TDocumentChange::Unpost);
        const QStringList items = LockItems(def, number);
        UpdateRows(def.kind, TKwFieldValues().integer("posting", 0), KeyCondition(def, number));
        DeleteCardRows(def, number, true, items);
        if (def.afterPosting)
            def.afterPosting(stored);
    });
}

void Delete(const TDocumentDef& def, const QString& number)
{
    RunInTransaction([&] {
        TStoredDocument stored = LockForChange(def, number, TDocumentChange::Delete);
        const QStringList items = LockItems(def, number);
        if (def.beforeDelete)
            def.beforeDelete(stored);
        for (const TLineTableDef& lines : def.lines)
            ExecSQL(lines.deleteSQL(number));
        DeleteCardRows(def, number, true, items);
        ExecSQL("DELETE FROM " + def.kind + " WHERE " + KeyCondition(def, number));
        if (def.afterDelete)
            def.afterDelete(stored);
    });
}

} // namespace DocumentStore

#include "framework/DocumentStore.h"

#include "access/TUser.h"
#include "db/ItemLock.h"
#include "db/KwDBModule.h"
#include "db/Numbering.h"
#include "framework/Document.h"
#include "util/KwFunctions.h"

#include <QRandomGenerator>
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

// The items of a document, as stored and (withWorking) as about to be saved, locked in code
// order before any of its lines or stock-card rows is written: two documents of the same
// items then wait for each other instead of deadlocking. Returns the stored ones.
QStringList LockItems(const TDocumentDef& def, const QString& number, bool withWorking)
{
    QStringList stored;
    QStringList all;
    for (const TLineTableDef& lines : def.lines) {
        if (!lines.column("kodebarang"))
            continue;
        if (!number.isEmpty()) { // a new document has no stored lines
            QSqlQuery q = RunQuery("SELECT kodebarang FROM " + lines.table + " WHERE `" + lines.link +
                                   "`=" + QuotedSQL(number));
            while (q.next())
                stored << q.value(0).toString();
        }
        if (withWorking) {
            QSqlQuery w =
                RunQuery("SELECT kodebarang FROM " + lines.workingTable + " WHERE " + lines.keepRows);
            while (w.next())
                all << w.value(0).toString();
        }
    }
    ItemLock::Lock(stored + all, def.booksStock() ? ItemLock::Exclusive : ItemLock::Shared);
    return stored;
}

// items: the document's stored items; the card is read by item (its key), so rows of other
// items that other workstations are writing are not waited for.
void DeleteCardRows(const TDocumentDef& def, const QString& number, bool ofItsKindsOnly,
                    const QStringList& items)
{
    if (!def.booksStock())
        return;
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
    ExecSQL(sql);
}

void BookStock(const TDocumentDef& def, const QString& number, const QString& steps = QString())
{
    if (def.booksStock())
        ExecSQL("CALL " + def.stockProcedure + "(" + QuotedSQL(number) +
                (steps.isEmpty() ? QString() : ", " + QuotedSQL(steps)) + ")");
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
    if (KwTransaction::Active()) {
        KwTransaction joined;
        work();
        joined.Commit();
        return;
    }
    for (int run = 1;; ++run) {
        try {
            // Every read of a document's transaction sees what is committed when it runs: a
            // condition read after the lock of the row it depends on (the order of a receipt,
            // the document itself) is the one the other workstations left.
            KwTransaction trans(KwTransaction::ReadCommitted);
            work();
            trans.Commit();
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

QString Save(TDocument& document)
{
    const TDocumentDef& def = document.Def();
    document.PrepareSave();
    TDocumentSave save;
    RunInTransaction([&] {
        save = TDocumentSave();
        save.number = document.Number();
        save.isNew = document.IsNew();
        if (!save.isNew) {
            save.stored = LockForChange(def, save.number, TDocumentChange::Save, document.MayExtendPosted());
            save.extendsPosted = def.column("posting") && Posted(save.stored);
        }
        // before the document's own checks, so that what they read of the items (stock on
        // hand) stays as read until the save ends
        const QStringList storedItems = LockItems(def, save.number, true);
        document.LockAndCheck(save);
        QString displayNumber;
        if (save.isNew && def.displayKind > 0) {
            const QPair<QString, QString> numbers = Numbering::DrawWithDisplayNumber(
                NDocumentKind(def.numberKind), NDocumentKind(def.displayKind));
            save.number = numbers.first;
            displayNumber = numbers.second;
        } else if (save.isNew)
            save.number = Numbering::Draw(NDocumentKind(def.numberKind));

        TKwFieldValues row;
        document.FillHeader(row, save);
        row.text(def.keyField, save.number);
        if (!displayNumber.isEmpty())
            row.text(def.displayField, displayNumber);
        if (def.column("iduser") && !row.contains("iduser"))
            row.integer("iduser", TUser.IdUser);
        if (def.column("posting") && !row.contains("posting"))
            row.integer("posting", 1);
        if (save.isNew) {
            InsertRow(def.kind, row);
        } else {
            QStringList kept{def.keyField, def.displayField};
            for (const TDocumentColumn& c : def.header)
                if (c.insertOnly)
                    kept << c.name;
            UpdateRows(def.kind, row.without(kept), KeyCondition(def, save.number));
            for (const TLineTableDef& lines : def.lines)
                ExecSQL(lines.deleteSQL(save.number));
            if (!save.extendsPosted)
                DeleteCardRows(def, save.number, false, storedItems);
        }
        for (const TLineTableDef& lines : def.lines)
            if (document.SavesLines(lines))
                ExecSQL(lines.saveSQL(save.number));
        document.AfterLines(save);
        if (!def.column("posting") || row.value("posting") == "1")
            BookStock(def, save.number, document.StockSteps(save));
    });
    document.SetNumber(save.number);
    document.Saved(save);
    return save.number;
}

void Post(const TDocumentDef& def, const QString& number)
{
    RunInTransaction([&] {
        const TStoredDocument stored = LockStored(def, number);
        if (Posted(stored))
            throw EKwError(MsgAlreadyPosted);
        LockItems(def, number, false);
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
        const QStringList items = LockItems(def, number, false);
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
        const QStringList items = LockItems(def, number, false);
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

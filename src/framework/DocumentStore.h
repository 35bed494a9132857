#pragma once

#include "framework/DocumentDef.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class TDocument;

// The one store of every document: save, post, unpost and delete, each in one transaction.
//
// A transaction that the server ends with a deadlock (1213) or a lock wait timeout (1205) is
// run again from its start, up to three runs in all, before the error reaches the user: two
// workstations saving documents of the same items at once both succeed. A condition that
// another workstation can change (posted, returned, paid, received, quantity still open) is
// tested inside the transaction on rows read with a locking read, or by an UPDATE whose WHERE
// holds it and whose changed-row count is checked.
namespace DocumentStore {

// Save of a new or changed document:
//   1. the document's PrepareSave (amounts, input checks), outside the transaction;
//   2. a changed document: its header row locked, refused when it is gone, posted (unless the
//      document adds a step to a posted one: MayExtendPosted), or breaks a change rule of its
//      kind (and its kind's checkChange);
//   3. the items of the document (stored and about to be saved) locked in code order, then the
//      document's LockAndCheck;
//   4. a new document: its number (sp_kode) and display number, drawn under the counter's lock
//      (with 3 in one round trip when the document runs its checks through RunChecks);
//   5. the header: an INSERT naming its columns, or an UPDATE of the changed document's row
//      without its number and insert-only columns;
//   6. a changed document: its old lines and (unless a step is added to a posted one) its
//      stock-card rows deleted;
//   7. every line table the document saves written from its working table (rows without an
//      item left out), followed by the document's AfterLinesSQL: 5 to 7 in one round trip;
//   8. the document's AfterLines; 9. the stock-card procedure when the document is posted (with
//      the document's StockSteps as its second argument when it books in steps) and the
//      document's AfterStockSQL, sent with
//   10. the commit; then the document's Saved. A failure of AfterStockSQL is handed to the
//      document's RefusedAfterStock.
// A document that saves in few round trips (SavesInFewRoundTrips) has the statement of its
// PrepareSave read as the transaction begins (its refusals then roll back an empty
// transaction), 3 and 4 in one round trip, and 5 to 10 in the round trip of the commit.
// Returns the number. Throws EKwError (refusal) or EDatabaseError; nothing is written then.
QString Save(TDocument& document);

// Posting: the document posted again and its stock-card rows written at the end of the card.
// Refused when it is gone or posted already, or its kind's checkPost refuses; then its kind's
// afterPosting.
void Post(const TDocumentDef& def, const QString& number);
// Unposting: under the header row's lock, refused when it is gone, unposted, or an unpost
// rule or its kind's checkChange fails; then the flag cleared, its stock-card rows of its
// kinds deleted and its kind's afterPosting run.
void Unpost(const TDocumentDef& def, const QString& number);
// Delete: refused when it is gone or posted, or a change rule fails; its kind's beforeDelete,
// then its lines, stock-card rows and header deleted, then its kind's afterDelete.
void Delete(const TDocumentDef& def, const QString& number);

// The header row of a stored document read with a locking read, the rules evaluated on it.
// Throws EKwError "Data tidak ditemukan" when there is none, or the first failing rule's
// message.
TStoredDocument LockStored(const TDocumentDef& def, const QString& number,
                           const QVector<TDocumentRule>& rules = {});

// Runs work in one transaction; on 1213 or 1205 rolls back and runs it again from the start,
// three runs at most. Inside an open transaction it joins it and runs once (the outer one
// retries).
void RunInTransaction(const std::function<void()>& work);
// The same; the statements work returns run in the round trip of the COMMIT, before it (a
// failing one is retried or thrown as any error of the work).
void RunInTransactionWithFinal(const std::function<QStringList()>& work);
// The same; the statements first run as the transaction begins, in its round trip, and work
// gets their results.
void RunInTransactionWithFinal(const QStringList& first,
                               const std::function<QStringList(const QList<QList<QVariantMap>>&)>& work);
// How many runs were started again since the program started (for benchmarks).
int RetryCount();

// The refusals of the store.
extern const char* const MsgNotFound;       // "Data tidak ditemukan"
extern const char* const MsgPostedNoChange; // "Data sudah diposting, tidak bisa diubah"
extern const char* const MsgPostedNoDelete; // "Data sudah diposting, tidak bisa dihapus"
extern const char* const MsgAlreadyPosted;  // "Data sudah diposting"
extern const char* const MsgNotPosted;      // "Data belum diposting"

} // namespace DocumentStore

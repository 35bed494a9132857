#pragma once

#include "db/KwFieldValues.h"
#include "framework/DocumentDef.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class EDatabaseError;
class TDocument;
namespace DocumentStore {
QString Save(TDocument& document);
}

// What one save of a document knows while its transaction runs. A save that the server ends
// with a deadlock runs again from the start, so nothing here outlives a run but the result.
struct TDocumentSave
{
    QString number; // drawn for a new document once the checks passed
    bool isNew = true;
    TStoredDocument stored; // a changed document as it was stored, read under its lock
    QVariantMap extra;      // what a document's hooks hand each other within one run
    // A posted document given a further step (MayExtendPosted): its stock-card rows stay and
    // the step's rows are added.
    bool extendsPosted = false;

    // A document whose checks go to the server in one round trip (SavesInFewRoundTrips) runs
    // them through RunChecks: the store's lock of the items goes first, the draw of a new
    // document's numbers last (drawn holds its row), so that the locks are taken in the order
    // they always are. The reads' own results are returned. Run once; a later call runs the
    // reads only.
    QString itemLockSQL;
    QStringList drawSQL;
    QVariantMap drawn;
    bool checksRun = false;
    QList<QList<QVariantMap>> RunChecks(const QStringList& reads);
    // A new document's reads (CheckReads) run, after the lock of its known items and before
    // the draw, as its transaction began: RunChecks of the same reads returns their results.
    bool prefetched = false;
    QStringList prefetchedReads;
    QList<QList<QVariantMap>> prefetchedResults;
};

// One document of a kind being entered or changed: its header values by column name and its
// lines in the working tables of its kind (temporary tables of the session), loaded, checked
// and saved through the one store. The entry window, the register and `tokora-admin doc` all
// go through it; a document kind derives from it (or from TTradeDocument) and fills in the
// hooks where it differs.
class TDocument
{
public:
    explicit TDocument(const TDocumentDef& def);
    virtual ~TDocument();
    TDocument(const TDocument&) = delete;
    TDocument& operator=(const TDocument&) = delete;

    const TDocumentDef& Def() const { return m_def; }
    // The document number; empty while the document is new.
    QString Number() const { return m_number; }
    bool IsNew() const { return m_number.isEmpty(); }

    QVariant Value(const QString& column) const { return m_values.value(column); }
    void SetValue(const QString& column, const QVariant& value) { m_values.insert(column, value); }
    const QVariantMap& Values() const { return m_values; }

    // Creates the working tables when missing and empties them, and the header, for a new
    // document.
    virtual void New();
    // Reads a stored document: the header and every line into the working tables.
    // EKwError "Data tidak ditemukan" when there is no such document.
    virtual void Load(const QString& number);
    // Checks and writes the document in one transaction (DocumentStore::Save); returns its
    // number. On any error nothing is written and the document stays as it was.
    QString Save();

    // The hooks the store runs, in this order.
    // Before the transaction: what the document computes (amounts) and the checks of its
    // input that need no lock (required fields, empty lines). Throws EKwError to refuse. The
    // base refuses a line table with an empty message and no kept row.
    virtual void PrepareSave();
    // Inside the transaction, before the header is written: locking reads of the records the
    // document depends on and the checks on them; may write other documents it brings along.
    virtual void LockAndCheck(TDocumentSave& save);
    // The header row: the base writes every input column (insert-only ones are dropped by the
    // store when a stored document is changed); the store adds the number, the display number,
    // the user and the posting flag unless given here.
    virtual void FillHeader(TKwFieldValues& row, const TDocumentSave& save) const;
    // After the lines are written, before the stock card: flags of other documents. The
    // statements of AfterLinesSQL go to the server with the header and the lines, in their
    // round trip; AfterLines runs after them.
    virtual QStringList AfterLinesSQL(const TDocumentSave& save) const;
    virtual void AfterLines(const TDocumentSave& save);
    // After the stock-card procedure, in the round trip of the commit: checks of what the
    // procedure read under the items' locks, which refuse the save by failing (the transaction
    // then rolls back). RefusedAfterStock turns such a failure into the refusal the user reads
    // (throws EKwError), or returns and the failure stands.
    virtual QStringList AfterStockSQL(const TDocumentSave& save) const;
    virtual void RefusedAfterStock(const EDatabaseError& error) const;
    // After the commit.
    virtual void Saved(const TDocumentSave& save);

    // Documents booked in steps (an exchange records its replacement after its return):
    // whether this save may add a step to the stored document while it is posted. The store
    // then keeps its stock-card rows and books only what StockSteps names.
    virtual bool MayExtendPosted() const { return false; }
    // The stock-card procedure's second argument for this save (the steps to book); empty:
    // the procedure takes the number only.
    virtual QString StockSteps(const TDocumentSave& save) const;
    // Whether this save goes to the server in three round trips: PrepareSave's statement with
    // the transaction's start, LockAndCheck's reads through TDocumentSave::RunChecks with the
    // store's item lock and number draw, and the writes with the stock card and the commit.
    // Such a document reads nothing in PrepareSave after the base's statement and has no
    // AfterLines. The base does not.
    virtual bool SavesInFewRoundTrips(const TDocumentSave& save) const;
    // A new document that saves in few round trips and knows the items of its lines as it
    // holds them (KnownItems; the base does not) has them locked, CheckReads run and its
    // numbers drawn with the transaction's start: two round trips in all. The store compares
    // them with the items of the working tables read in the same round trip, and saves the
    // ordinary way when one is missing. CheckReads are the reads LockAndCheck then runs
    // through RunChecks, for the save as it is before its transaction.
    virtual bool KnownItems(QStringList& items) const;
    virtual QStringList CheckReads(const TDocumentSave& save) const;
    // Whether a line table's working rows are written on save (its stored rows are removed
    // either way when a stored document changes).
    virtual bool SavesLines(const TLineTableDef& lines) const;

    // A file was read into the document (DocumentFile::Read): what the program computes for
    // its lines and header is filled in here, as the window would have done while typing.
    virtual void CompleteFromFile(const QJsonObject& file);

protected:
    // Copies the stored lines of every line table into its working table (emptied first).
    virtual void LoadLines(const QString& number);
    void SetNumber(const QString& number) { m_number = number; }
    void ClearValues() { m_values.clear(); }
    void CreateWorkingTables();
    void EmptyWorkingTables();

    // What PrepareSave reads of the working tables, in one statement: each level of a document
    // adds its columns ("(SELECT ...) AS name") and checks the row they give, the base first
    // (the kept rows of every line table with an empty message).
    virtual void AddPrepareColumns(QStringList& columns) const;
    virtual void CheckPrepared(const QVariantMap& row);
    // The table expression the statement reads (its FROM), whose rows columns may aggregate in
    // the same pass; empty (the base) when every column is a subquery of its own.
    virtual QString PrepareFrom() const;
    // The statement itself; empty when no level adds a column.
    QString PrepareSQL() const;

private:
    friend QString DocumentStore::Save(TDocument& document);
    const TDocumentDef& m_def;
    QString m_number;
    QVariantMap m_values;
    // Set by the store around PrepareSave when it reads the base's statement itself, with the
    // start of the transaction (SavesInFewRoundTrips).
    bool m_prepareReadByStore = false;
};

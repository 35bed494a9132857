#pragma once

#include <QList>
#include <QStringList>
#include <QVariantMap>

// One scoped transaction on the program's connection:
//
//   {
//       KwTransaction trans;     // autocommit off, START TRANSACTION (one round trip)
//       ExecSQL(...); ...
//       trans.Commit();
//   }                            // not committed: ROLLBACK; always: autocommit back on
//
// Commit sends COMMIT and turns autocommit back on in one round trip.
//
// A transaction opened inside another one joins it: only the outermost one talks to the
// server. When an inner one ends without Commit (an error went through it), the whole
// transaction is doomed: the outer Commit throws and everything is rolled back.
class KwTransaction
{
public:
    enum Isolation
    {
        SessionIsolation, // the session's level
        ReadCommitted     // every read sees what is committed when it runs
    };

    // The isolation level applies to an outermost transaction only (a joined one keeps the
    // level of the one it joins).
    explicit KwTransaction(Isolation isolation = SessionIsolation);
    // The statements run right after the transaction begins, in the same round trip (joined:
    // by themselves); FirstResults gives the rows of those that return rows.
    KwTransaction(Isolation isolation, const QStringList& first);
    const QList<QList<QVariantMap>>& FirstResults() const { return m_first; }
    ~KwTransaction();
    KwTransaction(const KwTransaction&) = delete;
    KwTransaction& operator=(const KwTransaction&) = delete;

    void Commit();
    // Runs the statements and then commits, in one round trip; the server stops at a failing
    // statement, which is thrown (nothing is committed then). Joined: runs the statements only.
    void Commit(const QStringList& before);
    bool Committed() const { return m_committed; }

    // True while a KwTransaction is open.
    static bool Active();

private:
    bool m_outermost = false;
    bool m_committed = false;
    bool m_autocommitRestored = false;
    QList<QList<QVariantMap>> m_first;
};

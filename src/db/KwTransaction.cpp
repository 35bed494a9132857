#include "db/KwTransaction.h"

#include "db/KwDBModule.h"

namespace {
int g_depth = 0;       // open KwTransaction objects
bool g_doomed = false; // an inner one ended without commit

void ExecQuietly(const char* sql)
{
    try {
        ExecSQL(sql);
    } catch (const std::exception&) {
        // Cleaning up after an error already on its way: the connection may be gone.
    }
}
} // namespace

KwTransaction::KwTransaction(Isolation isolation) : KwTransaction(isolation, QStringList()) {}

KwTransaction::KwTransaction(Isolation isolation, const QStringList& first)
{
    if (g_depth > 0) {
        m_first = RunBatch(first);
    } else {
        try {
            // SET TRANSACTION without SESSION sets the level of the next transaction only.
            QStringList begin;
            if (isolation == ReadCommitted)
                begin << "SET TRANSACTION ISOLATION LEVEL READ COMMITTED";
            begin << "SET autocommit=0"
                  << "START TRANSACTION";
            m_first = RunBatch(begin + first);
        } catch (...) {
            ExecQuietly("SET autocommit=1");
            throw;
        }
        g_doomed = false;
        m_outermost = true;
    }
    ++g_depth;
}

KwTransaction::~KwTransaction()
{
    --g_depth;
    if (!m_outermost) {
        if (!m_committed)
            g_doomed = true;
        return;
    }
    if (!m_committed)
        ExecQuietly("ROLLBACK");
    if (!m_autocommitRestored)
        ExecQuietly("SET autocommit=1");
    g_doomed = false;
}

void KwTransaction::Commit()
{
    Commit(QStringList());
}

void KwTransaction::Commit(const QStringList& before)
{
    if (m_committed)
        return;
    if (m_outermost) {
        if (g_doomed)
            throw EKwError("Transaksi dibatalkan karena terjadi kesalahan sebelumnya");
        // The server stops at a failing statement or COMMIT: autocommit is then turned back on
        // by the destructor, after its ROLLBACK.
        RunBatch(QStringList(before) << "COMMIT"
                                     << "SET autocommit=1");
        m_autocommitRestored = true;
    } else {
        RunBatch(before);
    }
    m_committed = true;
}

bool KwTransaction::Active()
{
    return g_depth > 0;
}

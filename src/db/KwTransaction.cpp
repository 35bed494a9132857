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

KwTransaction::KwTransaction()
{
    if (g_depth == 0) {
        try {
            ExecSQL("SET autocommit=0");
            ExecSQL("START TRANSACTION");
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
    ExecQuietly("SET autocommit=1");
    g_doomed = false;
}

void KwTransaction::Commit()
{
    if (m_committed)
        return;
    if (m_outermost) {
        if (g_doomed)
            throw EKwError("Transaksi dibatalkan karena terjadi kesalahan sebelumnya");
        ExecSQL("COMMIT");
    }
    m_committed = true;
}

bool KwTransaction::Active()
{
    return g_depth > 0;
}

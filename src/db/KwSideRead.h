#pragma once

#include "db/KwDatasetRows.h"

#include <QString>
#include <future>
#include <memory>

struct TKwSessionState;

// One read run beside the program's connection: the query runs on a connection of its own
// (to the same server, account and current database, its session set as the program's by
// TKwSecondConnection), on a thread of its own, while the caller goes on with the program's
// connection. For a report whose slow query can run at the same time as its small ones on a
// server with more than one core.
//
//   TKwSideRead sum(sql);          // started
//   ... Read(...) on the program's connection ...
//   TKwRowSet rows = sum.rows();   // waits for it
//
// A transaction open on the program's connection holds rows the other connection cannot see:
// then, and when the other connection cannot be opened, rows() reads on the program's
// connection instead. Errors of the read are thrown by rows() as EDatabaseError, as they would
// be on the program's connection.
//
// A caller that must stay responsive asks ready() until the read is in (then rows() does not
// wait) and may cancel() it meanwhile.
class TKwSideRead
{
public:
    explicit TKwSideRead(const QString& sql);
    ~TKwSideRead(); // waits for a read that is still running
    TKwSideRead(const TKwSideRead&) = delete;
    TKwSideRead& operator=(const TKwSideRead&) = delete;

    TKwRowSet rows();

    // True when rows() will not wait for the side connection: its read has ended, or the read
    // is done on the program's connection (rows() runs it then).
    bool ready() const;

    // Stops the read: the server is told to stop its query (KILL QUERY), so that the read ends
    // soon and nothing waits long for it. rows() then throws EAbort. A query that had not yet
    // begun when the server was told runs to its end.
    void cancel();

private:
    struct Side;
    static TKwRowSet readBeside(const TKwSessionState& session, const QString& sql, Side& state);

    QString m_sql;
    std::shared_ptr<Side> m_state;
    std::future<TKwRowSet> m_side; // invalid when the read is done on the program's connection
};

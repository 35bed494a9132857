#pragma once

#include "db/KwDatasetRows.h"

#include <QObject>
#include <QString>
#include <functional>

// Reads the rows of list windows on one worker thread, so that a window stays responsive while
// its list query runs (TKwDataset::readInBackground).
//
// The worker has a database connection of its own ("kwdb-reader"): Qt SQL connections belong to
// the thread that opened them, and the program's connection ("kwdb") belongs to the window
// thread. What that means:
// - Session settings: with every read the program session's current database and its character
//   sets, collation, sql_mode, time zone and isolation level are read (one small query on the
//   program's connection) and the worker's session takes them over when they changed
//   (TKwSecondConnection, as every second connection of the program does), so values
//   read and compare the same on both connections, also after a USE or a SET on the program's
//   connection. User variables (@x) are not carried over: list queries must not use them.
// - Temporary tables and open transactions belong to the program's session and are invisible
//   to the worker: a read is done synchronously on the program's connection while a
//   transaction is open there, and a background read that finds a table missing (1146, a
//   working table of the session) is repeated synchronously by the dataset. Lists over working
//   tables should not ask for background reading at all.
// - Reconnects: every read carries the program connection's current server, port, user and
//   password; the worker reopens its connection when they changed (after the connection
//   settings dialog or a restore) and once more when the server dropped it (2006, 2013), then
//   runs the read again.
// - Many windows: reads are run one at a time, in the order asked; a dataset that asks again
//   before its read ran replaces it, and the rows of a read a dataset no longer waits for are
//   dropped. One extra connection serves every window.
//
// Off unless the program turns it on (SetEnabled): logic code, the admin tool and tests read
// synchronously.
namespace KwDatasetReader {

void SetEnabled(bool on);
bool Enabled();

// True when a dataset on this connection may be read in the background now: the reader is on,
// the connection is the program's and open, and no transaction is open on it.
bool CanRead(const QString& connectionName);

using RowsReady = std::function<void(TKwRowSet&& rows)>;
using ReadFailed = std::function<void(int code, const QString& message)>;

// Queues a read of sql for receiver, replacing a read of the same receiver that has not run
// yet. done or failed runs later on the receiver's thread, never after Forget(receiver). False
// (nothing queued) when the program session's settings cannot be read: read synchronously.
bool Read(QObject* receiver, const QString& connectionName, const QString& sql, bool searchTexts,
          RowsReady done, ReadFailed failed);

// The receiver is going away: its queued read is dropped and nothing is delivered to it.
void Forget(QObject* receiver);

// Stops the worker and closes its connection (also done when the application ends).
void Shutdown();

} // namespace KwDatasetReader

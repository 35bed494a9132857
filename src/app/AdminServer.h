#pragma once

#include "app/AdminCommand.h"

// tokora-admin server start|stop|status [--listen ADDRESS]: the program's own database server
// on this computer, without the program open.
//   start   starts it (on ADDRESS, or on the address of setting.ini, 127.0.0.1 by default) and
//           keeps it running until "server stop", also when every copy of the program ends;
//   stop    ends that; the server stops at once unless a copy of the program still uses it,
//           in which case it stops when the last copy ends;
//   status  prints whether it runs, where it listens and who uses it; exits 1 when it does
//           not run.
// The port is the connection's (--port, setting.ini, 9393).
int AdminServer(const AdminOptions& options, QTextStream& out);

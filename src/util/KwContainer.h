#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

// Called every 64 KB with the bytes handled so far and the total (for a progress bar). It may
// throw EAbort to stop: a container being written is then not created, and an expansion keeps
// only the members completed before.
using KwProgress = std::function<void(qint64 done, qint64 total)>;

// The ".kwb" container of database backups. All integers are 32-bit little-endian:
//   count
//   per member: name length n, name (n bytes, no folder), original size,
//               the data as one zlib stream at level 9 (no length of its own).
// A reader inflates exactly "size" bytes and continues right after that member's stream.
// Names are written in Latin-1 when they fit, otherwise in UTF-8; the reader takes UTF-8
// when the bytes are valid UTF-8 and Latin-1 otherwise.
class KwContainer
{
public:
    // Writes the container (replacing target only once it is complete). Empty list: nothing.
    static void compress(const QStringList& files, const QString& target, const KwProgress& progress = {});

    // Expands every member into folder (created when missing). A member is written to a
    // temporary file beside its final name and renamed only when it is complete and its
    // checksum is right; an existing file or link of that name is replaced, never followed.
    // Any damage raises EKwError with an Indonesian message.
    static void extract(const QString& container, const QString& folder, const KwProgress& progress = {});
    static void extract(QIODevice& container, const QString& folder, const KwProgress& progress = {});

    // Why a stored member name is refused (empty when it is a plain file name).
    static QString nameProblem(const QString& name);
};

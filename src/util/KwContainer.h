#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class KwParallelDeflate;
class QIODevice;
class QSaveFile;

// Called every 64 KB with the bytes handled so far and the total (for a progress bar). It may
// throw EAbort to stop: a container being written is then not created, and an expansion keeps
// only the members completed before.
using KwProgress = std::function<void(qint64 done, qint64 total)>;

// The ".kwb" container of database backups. All integers are 32-bit little-endian:
//   count
//   per member: name length n, name (n bytes, no folder), original size,
//               the data as one zlib stream at level 9 (no length of its own).
// A reader inflates exactly "size" bytes and continues right after that member's stream.
// The writer deflates a member with every core (see KwParallelDeflate): still one zlib stream
// at level 9 that every reader inflates unchanged.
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

// Writes a container whose members arrive piece by piece (a dump read from a running tool),
// byte for byte as KwContainer::compress would write the same files. The count and each
// member's size are reserved and filled in once known; the data is deflated by every core while
// it arrives. The target appears only on commit(); destroyed without it, nothing is written and
// an existing target stays as it was.
class KwContainerWriter
{
public:
    explicit KwContainerWriter(const QString& target);
    ~KwContainerWriter();
    KwContainerWriter(const KwContainerWriter&) = delete;
    KwContainerWriter& operator=(const KwContainerWriter&) = delete;

    void beginMember(const QString& name);
    void write(const char* data, qint64 size);
    void write(const QByteArray& data) { write(data.constData(), data.size()); }
    // Bytes given to the open (or last) member so far.
    qint64 memberSize() const { return m_memberSize; }
    void endMember();
    void commit();

private:
    [[noreturn]] void failed() const;

    QSaveFile* m_out;
    KwParallelDeflate* m_deflate = nullptr;
    qint64 m_sizePos = -1;
    qint64 m_memberSize = 0;
    quint32 m_count = 0;
};

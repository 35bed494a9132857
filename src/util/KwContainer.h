#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class KwParallelDeflate;
class KwPrivateFile;
class QIODevice;
struct z_stream_s;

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
// Files written from a container or into one are readable by their owner only.
class KwContainer
{
public:
    // Writes the container (replacing target only once it is complete). Empty list: nothing.
    static void compress(const QStringList& files, const QString& target, const KwProgress& progress = {});

    // Expands every member into folder (created when missing). A member is written to a
    // temporary file beside its final name and renamed only when it is complete and its
    // checksum is right; an existing file or link of that name is replaced, never followed.
    // Any damage, and a container beyond what a backup holds (KwContainerReader), raises
    // EKwError with an Indonesian message.
    static void extract(const QString& container, const QString& folder, const KwProgress& progress = {});
    static void extract(QIODevice& container, const QString& folder, const KwProgress& progress = {});

    // Why a stored member name is refused (empty when it is a plain file name).
    static QString nameProblem(const QString& name);
};

// Reads a container member by member and a member's data piece by piece as it inflates, so that
// a restore can pass a dump on while reading it. Refuses what no backup of this program holds
// before inflating anything: no member at all, more than MaxMembers members, or a member that
// would expand to more than MaxRatio times the whole container (and more than SmallLimit).
// Damage raises EKwError "File backup rusak: ...", a refused container "File backup ditolak: ...".
class KwContainerReader
{
public:
    // A backup holds one member; earlier versions packed a few files at most.
    static constexpr quint32 MaxMembers = 16;
    // A database dump deflates to a tenth of its size or so, to a twentieth when most rows
    // repeat; a hundred times is beyond any dump. Small members are never refused.
    static constexpr qint64 MaxRatio = 100;
    static constexpr qint64 SmallLimit = 64LL * 1024 * 1024;

    // Opens the container and reads its member count.
    explicit KwContainerReader(const QString& container);
    explicit KwContainerReader(QIODevice& container);
    ~KwContainerReader();
    KwContainerReader(const KwContainerReader&) = delete;
    KwContainerReader& operator=(const KwContainerReader&) = delete;

    quint32 count() const { return m_count; }
    // Moves to the next member (skipping what is left of the current one); false after the last.
    bool nextMember();
    // Moves to the first member named name from here on; throws EKwError when there is none.
    void findMember(const QString& name);
    QString memberName() const { return m_name; }
    quint32 memberSize() const { return m_size; }

    // The next piece of the current member's data (at most max bytes); empty once the member is
    // complete and its checksum is right.
    QByteArray read(qint64 max = 1 << 20);

    // Bytes of the container consumed so far, and its size (for a progress bar).
    qint64 position() const;
    qint64 size() const { return m_total; }

private:
    void open();
    void skipRest();
    [[noreturn]] static void refused(const QString& detail);

    std::unique_ptr<QIODevice> m_own;
    QIODevice* m_in;
    qint64 m_total = 0;
    quint32 m_count = 0;
    quint32 m_index = 0; // members started so far
    QString m_name;
    quint32 m_size = 0;
    quint64 m_produced = 0;
    bool m_inMember = false;
    struct z_stream_s* m_z = nullptr;
    QByteArray m_input;
};

// Writes a container whose members arrive piece by piece (a dump read from a running tool),
// byte for byte as KwContainer::compress would write the same files. The count and each
// member's size are reserved and filled in once known; the data is deflated by every core while
// it arrives. The target appears only on commit(), readable by its owner only; destroyed without
// it, nothing is written and an existing target stays as it was.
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

    std::unique_ptr<KwPrivateFile> m_out;
    std::unique_ptr<KwParallelDeflate> m_deflate;
    qint64 m_sizePos = -1;
    qint64 m_memberSize = 0;
    quint32 m_count = 0;
};

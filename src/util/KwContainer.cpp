/*
 * Packs files into one backup container and reads them back. The layout is a 32-bit little-endian
 * member count, then for each member its name length, name bytes, uncompressed size and a zlib
 * stream of its data. KwContainerWriter writes placeholders for the count and each size and
 * patches them once they are known. KwContainerReader walks the members in order, inflating on
 * demand, and checks every length against the file size and the declared sizes before using it.
 * compress and extract drive the two and report progress.
 */
#include "util/KwContainer.h"

#include "util/KwContainerDeflate.h"
#include "util/KwExceptions.h"
#include "util/KwPrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>
#include <QtEndian>

#include <zlib.h>

namespace {

constexpr qint64 kChunk = 64 * 1024;
// Smallest member: name length, one name byte, size, and the 8-byte zlib stream of nothing.
constexpr qint64 kSmallestMember = 4 + 1 + 4 + 8;
// Names are limited to 255 bytes in UTF-8.
constexpr int kLongestName = 255;

[[noreturn]] void damaged(const QString& detail)
{
    throw EKwError(QStringLiteral("File backup rusak: %1.").arg(detail));
}

QByteArray encodeName(const QString& name)
{
    // Latin-1 when every character fits in one byte, otherwise UTF-8.
    for (const QChar c : name) {
        if (c.unicode() > 0xFF)
            return name.toUtf8();
    }
    return name.toLatin1();
}

QString decodeName(const QByteArray& bytes)
{
    // A name is taken as UTF-8 only when it decodes with no invalid or pending bytes; otherwise
    // the bytes are read as Latin-1.
    QTextCodec::ConverterState state;
    const QString utf8 =
        QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return utf8;
    return QString::fromLatin1(bytes);
}

void writeUInt32(QIODevice& out, quint32 value)
{
    uchar bytes[4];
    qToLittleEndian(value, bytes);
    out.write(reinterpret_cast<const char*>(bytes), 4);
}

bool readUInt32(QIODevice& in, quint32& value)
{
    uchar bytes[4];
    // A short read reports false, and callers turn that into a damaged-file error.
    if (in.read(reinterpret_cast<char*>(bytes), 4) != 4)
        return false;
    value = qFromLittleEndian<quint32>(bytes);
    return true;
}

// Counts the bytes handled and passes them on to the caller's progress call.
struct Progress
{
    // report is held by reference, so the caller's progress call must outlive this Progress.
    const KwProgress& report;
    qint64 total;
    qint64 done = 0;
    void add(qint64 bytes)
    {
        done += bytes;
        // Passes the running count and the total, e.g. 65536 of 200000 after the first chunk of a
        // 200000-byte file.
        if (report)
            report(done, total);
    }
};

} // namespace

QString KwContainer::nameProblem(const QString& name)
{
    // Rejects names that could leave the target folder or be unusable there: empty, "." or "..",
    // any '/', '\' or ':', control characters, and more than 255 UTF-8 bytes. An empty result
    // means the name is acceptable.
    if (name.isEmpty())
        return QStringLiteral("nama kosong");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("nama %1 menunjuk folder").arg(name);
    for (const QChar c : name) {
        if (c == '/' || c == '\\' || c == ':')
            return QStringLiteral("nama %1 memuat folder").arg(name);
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QStringLiteral("nama memuat karakter kendali");
    }
    if (name.toUtf8().size() > kLongestName)
        return QStringLiteral("nama terlalu panjang");
    return {};
}

void KwContainer::compress(const QStringList& files, const QString& target, const KwProgress& report)
{
    // With nothing to pack, no file is written.
    if (files.isEmpty())
        return;
    qint64 total = 0;
    for (const QString& path : files)
        total += QFileInfo(path).size();
    Progress progress{report, total};
    KwContainerWriter writer(target);
    QByteArray chunk(kChunk, Qt::Uninitialized);
    for (const QString& path : files) {
        QFile source(path);
        if (!source.open(QIODevice::ReadOnly))
            throw EKwError(QStringLiteral("File %1 tidak dapat dibaca: %2").arg(path, source.errorString()));
        const qint64 size = source.size();
        // The size field is 32 bits, so a file over 4 GB cannot be stored.
        if (size > 0xFFFFFFFFLL)
            throw EKwError(
                QStringLiteral("File %1 terlalu besar untuk dikemas (lebih dari 4 GB).").arg(path));
        // Only the file name is stored; the folder part is dropped.
        writer.beginMember(QFileInfo(path).fileName());
        for (;;) {
            const qint64 got = source.read(chunk.data(), kChunk);
            if (got < 0)
                throw EKwError(
                    QStringLiteral("File %1 tidak dapat dibaca: %2").arg(path, source.errorString()));
            if (got == 0)
                break;
            writer.write(chunk.constData(), got);
            progress.add(got);
        }
        // A file that grew or shrank while being read no longer matches the size taken at open, so
        // packing stops.
        if (writer.memberSize() != size)
            throw EKwError(QStringLiteral("File %1 berubah selama dikemas.").arg(path));
    }
    // The member count and the target are finished only here, after every file is packed.
    writer.commit();
}

void KwContainer::extract(const QString& container, const QString& folder, const KwProgress& progress)
{
    QFile in(container);
    if (!in.open(QIODevice::ReadOnly))
        throw EKwError(
            QStringLiteral("File backup %1 tidak dapat dibuka: %2").arg(container, in.errorString()));
    extract(in, folder, progress);
}

void KwContainer::extract(QIODevice& in, const QString& folder, const KwProgress& report)
{
    KwContainerReader reader(in);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw EKwError(QStringLiteral("Folder %1 tidak dapat dibuat.").arg(folder));
    while (reader.nextMember()) {
        // Member names were checked by nameProblem in nextMember, so each path stays inside
        // folder.
        KwPrivateFile part(QDir(folder).filePath(reader.memberName()));
        for (;;) {
            const QByteArray chunk = reader.read(kChunk);
            // Progress is reported in container bytes consumed, including the call for the empty
            // chunk that ends the member.
            if (report)
                report(reader.position(), reader.size());
            if (chunk.isEmpty())
                break;
            if (part.write(chunk) != chunk.size())
                throw EKwError(
                    QStringLiteral("File %1 tidak dapat ditulis: %2").arg(part.target(), part.errorString()));
        }
        part.commit(true);
    }
}

// ---- Reading ----

KwContainerReader::KwContainerReader(const QString& container)
{
    // This constructor owns the file it opens, while the QIODevice constructor only borrows a
    // device that must stay open for the reader's life.
    auto file = std::make_unique<QFile>(container);
    if (!file->open(QIODevice::ReadOnly))
        throw EKwError(
            QStringLiteral("File backup %1 tidak dapat dibuka: %2").arg(container, file->errorString()));
    m_in = file.get();
    m_own = std::move(file);
    open();
}

KwContainerReader::KwContainerReader(QIODevice& container) : m_in(&container)
{
    open();
}

KwContainerReader::~KwContainerReader()
{
    // The zlib state exists only after open succeeded, so only then is it freed.
    if (m_z) {
        inflateEnd(m_z);
        delete m_z;
    }
}

void KwContainerReader::refused(const QString& detail)
{
    throw EKwError(QStringLiteral("File backup ditolak: %1.").arg(detail));
}

void KwContainerReader::open()
{
    m_total = m_in->size();
    if (!readUInt32(*m_in, m_count))
        damaged(QStringLiteral("file terlalu pendek"));
    // Each member takes at least 17 bytes, so a count that cannot fit is damage; 10 members need
    // at least 170 bytes after the count.
    if (static_cast<qint64>(m_count) * kSmallestMember > m_total - 4)
        damaged(QStringLiteral("jumlah isi (%1) melebihi ukuran file").arg(m_count));
    // An empty container or too many members is a refusal, not damage.
    if (m_count == 0)
        refused(QStringLiteral("tidak berisi file apa pun"));
    if (m_count > MaxMembers)
        refused(QStringLiteral("berisi %1 file, sedangkan backup database berisi satu file").arg(m_count));
    m_z = new z_stream{};
    // On failure the stream is freed here, since the destructor only cleans up a non-null m_z.
    if (inflateInit(m_z) != Z_OK) {
        delete m_z;
        m_z = nullptr;
        throw EKwError(QStringLiteral("Pengurai data tidak dapat disiapkan."));
    }
    m_input.resize(kChunk);
}

qint64 KwContainerReader::position() const
{
    // Bytes already read from the device but not yet inflated are subtracted, giving the point
    // inflating has reached.
    return m_in->pos() - (m_z ? static_cast<qint64>(m_z->avail_in) : 0);
}

bool KwContainerReader::nextMember()
{
    // A member not read to its end is inflated and dropped, so the device stands at the next
    // header.
    if (m_inMember)
        skipRest();
    // Stops after m_count members; bytes after the last one are never looked at.
    if (m_index >= m_count)
        return false;
    const quint32 i = ++m_index;
    quint32 nameLength = 0;
    if (!readUInt32(*m_in, nameLength))
        damaged(QStringLiteral("isi ke-%1 terpotong").arg(i));
    if (nameLength == 0)
        damaged(QStringLiteral("isi ke-%1: nama kosong").arg(i));
    // The length is checked against the remaining bytes before reading, so a corrupt length cannot
    // cause a huge read.
    if (static_cast<qint64>(nameLength) > m_total - m_in->pos())
        damaged(QStringLiteral("isi ke-%1: panjang nama melebihi ukuran file").arg(i));
    const QByteArray nameBytes = m_in->read(nameLength);
    if (nameBytes.size() != static_cast<int>(nameLength))
        damaged(QStringLiteral("isi ke-%1 terpotong").arg(i));
    const QString name = decodeName(nameBytes);
    const QString problem = KwContainer::nameProblem(name);
    if (!problem.isEmpty())
        damaged(QStringLiteral("isi ke-%1: %2").arg(i).arg(problem));
    quint32 size = 0;
    if (!readUInt32(*m_in, size))
        damaged(QStringLiteral("isi %1 terpotong").arg(name));
    // The declared size may be at most MaxRatio times the container, with SmallLimit as the floor
    // for small files.
    const qint64 limit = qMax(SmallLimit, MaxRatio * m_total);
    if (size > limit)
        refused(QStringLiteral("isi %1 akan menjadi %2 MB dari file %3 KB, lebih dari %4 kali ukuran file; "
                               "dump database tidak pernah sepadat itu")
                    .arg(name)
                    .arg(size / (1024 * 1024))
                    .arg((m_total + 1023) / 1024)
                    .arg(MaxRatio));
    // One zlib stream serves all members and is reset for each; no input is buffered, because read
    // seeked back at the end of the previous stream.
    inflateReset(m_z);
    m_z->avail_in = 0;
    m_name = name;
    m_size = size;
    m_produced = 0;
    m_inMember = true;
    return true;
}

void KwContainerReader::findMember(const QString& name)
{
    // Members before the wanted one are inflated and dropped, so their data is still checked.
    while (nextMember()) {
        if (m_name == name)
            return;
    }
    throw EKwError(QStringLiteral("File backup tidak berisi %1.").arg(name));
}

void KwContainerReader::skipRest()
{
    // Reads in 1 MiB pieces until read returns empty, which happens once the stream has ended.
    while (!read(16 * kChunk).isEmpty()) {
    }
}

QByteArray KwContainerReader::read(qint64 max)
{
    // Returns empty once the member's stream has ended, or when max ≤ 0; that is how callers see
    // the end of a member.
    if (!m_inMember || max <= 0)
        return {};
    QByteArray out(static_cast<int>(max), Qt::Uninitialized);
    z_stream& z = *m_z;
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(max);
    bool ended = false;
    while (z.avail_out > 0 && !ended) {
        // Input is refilled only after zlib has used all of it; reaching the end of the device
        // inside a stream is damage.
        if (z.avail_in == 0) {
            const qint64 got = m_in->read(m_input.data(), kChunk);
            if (got <= 0)
                damaged(QStringLiteral("data %1 terpotong").arg(m_name));
            z.next_in = reinterpret_cast<Bytef*>(m_input.data());
            z.avail_in = static_cast<uInt>(got);
        }
        const uInt before = z.avail_out;
        const int result = inflate(&z, Z_NO_FLUSH);
        // Z_BUF_ERROR only means no progress for now, and the loop goes on to refill input.
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
            damaged(QStringLiteral("data %1 tidak dapat diuraikan (%2)")
                        .arg(m_name, QString::fromLatin1(z.msg ? z.msg : "zlib")));
        m_produced += before - z.avail_out;
        // Output is counted against the declared size as it arrives, so a stream cannot inflate
        // beyond what nextMember allowed.
        if (m_produced > m_size)
            damaged(QStringLiteral("data %1 lebih panjang dari ukurannya").arg(m_name));
        ended = result == Z_STREAM_END;
    }
    // Shorter than max when the stream ended part way.
    out.resize(static_cast<int>(max - z.avail_out));
    if (ended) {
        // At the end of the stream, the total produced must equal the declared size.
        if (m_produced != m_size)
            damaged(QStringLiteral("data %1 lebih pendek dari ukurannya").arg(m_name));
        // The next member starts right after the stream, inside what was read ahead.
        if (!m_in->seek(m_in->pos() - z.avail_in))
            damaged(QStringLiteral("posisi sesudah %1 tidak dapat dibaca").arg(m_name));
        z.avail_in = 0;
        m_inMember = false;
    }
    return out;
}

// ---- Writing ----

KwContainerWriter::KwContainerWriter(const QString& target) : m_out(std::make_unique<KwPrivateFile>(target))
{
    // Placeholder for the member count, patched in commit.
    writeUInt32(*m_out, 0);
}

KwContainerWriter::~KwContainerWriter() = default;

void KwContainerWriter::failed() const
{
    throw EKwError(
        QStringLiteral("File %1 tidak dapat ditulis: %2").arg(m_out->target(), m_out->errorString()));
}

void KwContainerWriter::beginMember(const QString& name)
{
    // Starting a member closes the previous one.
    if (m_deflate)
        endMember();
    const QString problem = KwContainer::nameProblem(name);
    if (!problem.isEmpty())
        throw EKwError(QStringLiteral("Isi file backup tidak dapat dikemas: %1.").arg(problem));
    const QByteArray bytes = encodeName(name);
    writeUInt32(*m_out, static_cast<quint32>(bytes.size()));
    m_out->write(bytes);
    // Position of the size field, patched in endMember once all of the member's data is written.
    m_sizePos = m_out->pos();
    writeUInt32(*m_out, 0);
    // Compressed output from KwParallelDeflate is written straight to the file, and a short write
    // throws.
    m_deflate = std::make_unique<KwParallelDeflate>([this](const char* data, qint64 size) {
        if (m_out->write(data, size) != size)
            failed();
    });
    m_memberSize = 0;
    ++m_count;
}

void KwContainerWriter::write(const char* data, qint64 size)
{
    if (!m_deflate)
        throw EKwError(QStringLiteral("Data dikemas tanpa nama isi."));
    // The same 4 GB bound as the 32-bit size field.
    if (m_memberSize + size > 0xFFFFFFFFLL)
        throw EKwError(
            QStringLiteral("Data %1 terlalu besar untuk dikemas (lebih dari 4 GB).").arg(m_out->target()));
    m_memberSize += size;
    m_deflate->write(data, size);
}

void KwContainerWriter::endMember()
{
    if (!m_deflate)
        return;
    // finish flushes the rest of the stream before the size is written back and the file returns
    // to its end.
    m_deflate->finish();
    m_deflate.reset();
    const qint64 end = m_out->pos();
    if (!m_out->seek(m_sizePos))
        failed();
    writeUInt32(*m_out, static_cast<quint32>(m_memberSize));
    if (!m_out->seek(end))
        failed();
}

void KwContainerWriter::commit()
{
    endMember();
    // A container with no member is refused, matching the reader's refusal.
    if (m_count == 0)
        throw EKwError(QStringLiteral("File %1 tidak berisi apa pun.").arg(m_out->target()));
    const qint64 end = m_out->pos();
    if (!m_out->seek(0))
        failed();
    // The count is written over the placeholder at offset 0.
    writeUInt32(*m_out, m_count);
    if (!m_out->seek(end))
        failed();
    // The target is committed only here.
    m_out->commit(true);
}

#include "util/KwContainer.h"

#include "util/KwContainerDeflate.h"
#include "util/KwExceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTextCodec>
#include <QtEndian>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <zlib.h>

namespace {

constexpr qint64 kChunk = 64 * 1024;
// Smallest member: name length, one name byte, size, and the 8-byte zlib stream of nothing.
constexpr qint64 kSmallestMember = 4 + 1 + 4 + 8;
constexpr int kLongestName = 255;

[[noreturn]] void damaged(const QString& detail)
{
    throw EKwError(QStringLiteral("File backup rusak: %1.").arg(detail));
}

QByteArray encodeName(const QString& name)
{
    for (const QChar c : name) {
        if (c.unicode() > 0xFF)
            return name.toUtf8();
    }
    return name.toLatin1();
}

QString decodeName(const QByteArray& bytes)
{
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
    if (in.read(reinterpret_cast<char*>(bytes), 4) != 4)
        return false;
    value = qFromLittleEndian<quint32>(bytes);
    return true;
}

// Counts the bytes handled and passes them on to the caller's progress call.
struct Progress
{
    const KwProgress& report;
    qint64 total;
    qint64 done = 0;
    void add(qint64 bytes)
    {
        done += bytes;
        if (report)
            report(done, total);
    }
};

// Inflates exactly size bytes of the stream at the current position of in into out, and
// leaves in right after the end of that stream.
void inflateMember(QIODevice& in, quint32 size, const QString& name, QIODevice& out, Progress& progress)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        throw EKwError(QStringLiteral("Pengurai data tidak dapat disiapkan."));
    QByteArray input(kChunk, Qt::Uninitialized);
    QByteArray output(kChunk, Qt::Uninitialized);
    quint64 produced = 0;
    int result = Z_OK;
    try {
        while (result != Z_STREAM_END) {
            if (z.avail_in == 0) {
                const qint64 got = in.read(input.data(), kChunk);
                if (got <= 0)
                    damaged(QStringLiteral("data %1 terpotong").arg(name));
                z.next_in = reinterpret_cast<Bytef*>(input.data());
                z.avail_in = static_cast<uInt>(got);
                progress.add(got);
            }
            z.next_out = reinterpret_cast<Bytef*>(output.data());
            z.avail_out = static_cast<uInt>(kChunk);
            result = inflate(&z, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
                damaged(QStringLiteral("data %1 tidak dapat diuraikan (%2)")
                            .arg(name, QString::fromLatin1(z.msg ? z.msg : "zlib")));
            const qint64 chunk = kChunk - z.avail_out;
            produced += static_cast<quint64>(chunk);
            if (produced > size)
                damaged(QStringLiteral("data %1 lebih panjang dari ukurannya").arg(name));
            if (out.write(output.constData(), chunk) != chunk)
                throw EKwError(
                    QStringLiteral("File %1 tidak dapat ditulis: %2").arg(name, out.errorString()));
        }
    } catch (...) {
        inflateEnd(&z);
        throw;
    }
    const qint64 unused = z.avail_in;
    inflateEnd(&z);
    if (produced != size)
        damaged(QStringLiteral("data %1 lebih pendek dari ukurannya").arg(name));
    progress.done -= unused;
    if (!in.seek(in.pos() - unused))
        damaged(QStringLiteral("posisi sesudah %1 tidak dapat dibaca").arg(name));
}

void extractMember(QIODevice& in, const QString& folder, const QString& name, quint32 size,
                   Progress& progress)
{
    const QString finalPath = QDir(folder).filePath(name);
    QTemporaryFile part(QDir(folder).filePath(QStringLiteral(".kwb-XXXXXX.part")));
    if (!part.open())
        throw EKwError(QStringLiteral("File %1 tidak dapat ditulis: %2").arg(finalPath, part.errorString()));
    inflateMember(in, size, name, part, progress);
    if (!part.flush())
        throw EKwError(QStringLiteral("File %1 tidak dapat ditulis: %2").arg(finalPath, part.errorString()));
    part.close();
    // rename() replaces an existing file or link of that name itself, never what a link points to.
    if (std::rename(QFile::encodeName(part.fileName()).constData(),
                    QFile::encodeName(finalPath).constData()) != 0)
        throw EKwError(QStringLiteral("File %1 tidak dapat ditulis: %2")
                           .arg(finalPath, QString::fromLocal8Bit(std::strerror(errno))));
    // The member keeps the temporary file's owner-only permissions: a dump holds the whole database.
    part.setAutoRemove(false);
}

} // namespace

QString KwContainer::nameProblem(const QString& name)
{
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
        if (size > 0xFFFFFFFFLL)
            throw EKwError(
                QStringLiteral("File %1 terlalu besar untuk dikemas (lebih dari 4 GB).").arg(path));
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
        if (writer.memberSize() != size)
            throw EKwError(QStringLiteral("File %1 berubah selama dikemas.").arg(path));
    }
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
    const qint64 total = in.size();
    Progress progress{report, total};
    quint32 count = 0;
    if (!readUInt32(in, count))
        damaged(QStringLiteral("file terlalu pendek"));
    if (static_cast<qint64>(count) * kSmallestMember > total - 4)
        damaged(QStringLiteral("jumlah isi (%1) melebihi ukuran file").arg(count));
    if (!QDir().mkpath(folder))
        throw EKwError(QStringLiteral("Folder %1 tidak dapat dibuat.").arg(folder));
    for (quint32 i = 0; i < count; ++i) {
        quint32 nameLength = 0;
        if (!readUInt32(in, nameLength))
            damaged(QStringLiteral("isi ke-%1 terpotong").arg(i + 1));
        if (nameLength == 0)
            damaged(QStringLiteral("isi ke-%1: nama kosong").arg(i + 1));
        if (static_cast<qint64>(nameLength) > total - in.pos())
            damaged(QStringLiteral("isi ke-%1: panjang nama melebihi ukuran file").arg(i + 1));
        const QByteArray nameBytes = in.read(nameLength);
        if (nameBytes.size() != static_cast<int>(nameLength))
            damaged(QStringLiteral("isi ke-%1 terpotong").arg(i + 1));
        const QString name = decodeName(nameBytes);
        const QString problem = nameProblem(name);
        if (!problem.isEmpty())
            damaged(QStringLiteral("isi ke-%1: %2").arg(i + 1).arg(problem));
        quint32 size = 0;
        if (!readUInt32(in, size))
            damaged(QStringLiteral("isi %1 terpotong").arg(name));
        progress.done = in.pos();
        extractMember(in, folder, name, size, progress);
    }
}

KwContainerWriter::KwContainerWriter(const QString& target) : m_out(new QSaveFile(target))
{
    if (!m_out->open(QIODevice::WriteOnly)) {
        const QString error = m_out->errorString();
        delete m_out;
        throw EKwError(QStringLiteral("File %1 tidak dapat dibuat: %2").arg(target, error));
    }
    writeUInt32(*m_out, 0);
}

KwContainerWriter::~KwContainerWriter()
{
    delete m_deflate;
    // Not committed: QSaveFile drops what was written.
    delete m_out;
}

void KwContainerWriter::failed() const
{
    throw EKwError(
        QStringLiteral("File %1 tidak dapat ditulis: %2").arg(m_out->fileName(), m_out->errorString()));
}

void KwContainerWriter::beginMember(const QString& name)
{
    if (m_deflate)
        endMember();
    const QString problem = KwContainer::nameProblem(name);
    if (!problem.isEmpty())
        throw EKwError(QStringLiteral("Isi file backup tidak dapat dikemas: %1.").arg(problem));
    const QByteArray bytes = encodeName(name);
    writeUInt32(*m_out, static_cast<quint32>(bytes.size()));
    m_out->write(bytes);
    m_sizePos = m_out->pos();
    writeUInt32(*m_out, 0);
    m_deflate = new KwParallelDeflate([this](const char* data, qint64 size) {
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
    if (m_memberSize + size > 0xFFFFFFFFLL)
        throw EKwError(
            QStringLiteral("Data %1 terlalu besar untuk dikemas (lebih dari 4 GB).").arg(m_out->fileName()));
    m_memberSize += size;
    m_deflate->write(data, size);
}

void KwContainerWriter::endMember()
{
    if (!m_deflate)
        return;
    m_deflate->finish();
    delete m_deflate;
    m_deflate = nullptr;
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
    if (m_count == 0)
        throw EKwError(QStringLiteral("File %1 tidak berisi apa pun.").arg(m_out->fileName()));
    const qint64 end = m_out->pos();
    if (!m_out->seek(0))
        failed();
    writeUInt32(*m_out, m_count);
    if (!m_out->seek(end))
        failed();
    if (!m_out->commit())
        failed();
}

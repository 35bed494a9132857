/*
 * Reads a zip's central directory and serves its members one at a time as read-only devices that
 * inflate on demand. open finds the end record and loads every directory entry into a table keyed
 * by lowercased name, and find looks names up in it. openMember checks the entry's local header
 * and returns a TZipMemberDevice with its own file handle. That device verifies the length and the
 * CRC once the data ends. m_error keeps the last failure reason for the caller.
 */
#include "master/ZipArchive.h"

#include <QtEndian>
#include <zlib.h>

namespace {

// Zip fields are little-endian whatever the host's byte order.
quint16 u16(const char* p)
{
    return qFromLittleEndian<quint16>(p);
}
quint32 u32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

const quint32 EndOfDirectory = 0x06054b50;
const quint32 DirectoryEntry = 0x02014b50;
const quint32 LocalHeader = 0x04034b50;
const QString Damaged = QStringLiteral("daftar isi zip rusak");

} // namespace

struct TZipMemberDevice::Inflater
{
    // inflateEnd must run only after inflateInit2 succeeded, which started records.
    z_stream stream{};
    bool started = false;
    ~Inflater()
    {
        if (started)
            inflateEnd(&stream);
    }
};

bool TZipArchive::open(const QString& path)
{
    m_path = path;
    m_entries.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return false;
    }
    // The end record sits in the last 22 bytes plus a comment of up to 65535 bytes.
    const qint64 tail = qMin<qint64>(file.size(), 22 + 65535);
    file.seek(file.size() - tail);
    const QByteArray end = file.read(tail);
    int at = -1;
    // The scan runs backward from the last place a 22-byte record fits, which is where the record
    // sits when the file has no comment.
    for (int i = end.size() - 22; i >= 0; --i)
        if (u32(end.constData() + i) == EndOfDirectory) {
            at = i;
            break;
        }
    if (at < 0) {
        m_error = QStringLiteral("bukan file zip");
        return false;
    }
    const char* e = end.constData() + at;
    const quint16 count = u16(e + 10);
    const quint32 size = u32(e + 12);
    const quint32 offset = u32(e + 16);
    // All-ones values mark a ZIP64 archive, whose real counts and offsets sit in records this code
    // does not read, so such files are refused.
    if (count == 0xFFFF || size == 0xFFFFFFFF || offset == 0xFFFFFFFF) {
        m_error = QStringLiteral("file zip terlalu besar");
        return false;
    }
    // The sum is taken in 64 bits so that a large offset cannot wrap past the check.
    if (quint64(offset) + size > quint64(file.size()) || !file.seek(offset)) {
        m_error = Damaged;
        return false;
    }
    const QByteArray dir = file.read(size);
    int pos = 0;
    for (int n = 0; n < count; ++n) {
        // 46 bytes is the fixed part of an entry. The name, extra field and comment follow it, and
        // pos steps over all three.
        if (pos + 46 > dir.size() || u32(dir.constData() + pos) != DirectoryEntry) {
            m_error = Damaged;
            return false;
        }
        const char* d = dir.constData() + pos;
        Entry entry;
        entry.flags = u16(d + 8);
        entry.method = u16(d + 10);
        entry.crc = u32(d + 16);
        entry.compressedSize = u32(d + 20);
        entry.size = u32(d + 24);
        const int nameLength = u16(d + 28);
        const int extraLength = u16(d + 30);
        const int commentLength = u16(d + 32);
        entry.localOffset = u32(d + 42);
        if (pos + 46 + nameLength > dir.size()) {
            m_error = Damaged;
            return false;
        }
        entry.name = QString::fromUtf8(d + 46, nameLength);
        // Because the key is lowercased, lookups ignore case, and a later entry with the same name
        // replaces an earlier one.
        m_entries.insert(entry.name.toLower(), entry);
        pos += 46 + nameLength + extraLength + commentLength;
    }
    return true;
}

const TZipArchive::Entry* TZipArchive::find(const QString& name) const
{
    auto it = m_entries.constFind(name.toLower());
    return it == m_entries.constEnd() ? nullptr : &it.value();
}

std::unique_ptr<QIODevice> TZipArchive::openMember(const Entry& entry)
{
    if (entry.encrypted()) {
        m_error = QStringLiteral("terenkripsi");
        return nullptr;
    }
    if (entry.method != 0 && entry.method != 8) {
        m_error = QStringLiteral("metode kompresi %1 tidak dikenal").arg(entry.method);
        return nullptr;
    }
    QFile file(m_path);
    char header[30];
    if (!file.open(QIODevice::ReadOnly) || !file.seek(qint64(entry.localOffset)) ||
        file.read(header, 30) != 30 || u32(header) != LocalHeader) {
        m_error = Damaged;
        return nullptr;
    }
    // Data starts after the 30-byte local header plus that header's own name and extra lengths,
    // which may differ from the directory's. For example, offset 1000 with a 19-byte name and no
    // extra gives 1049.
    const quint64 data = entry.localOffset + 30 + u16(header + 26) + u16(header + 28);
    if (data + entry.compressedSize > quint64(file.size())) {
        m_error = QStringLiteral("isi file tidak utuh");
        return nullptr;
    }
    auto device = std::make_unique<TZipMemberDevice>(m_path, entry, data);
    if (!device->isOpen()) {
        m_error = device->errorString();
        return nullptr;
    }
    return device;
}

TZipMemberDevice::TZipMemberDevice(const QString& path, const TZipArchive::Entry& entry, quint64 dataOffset)
    : m_file(path), m_entry(entry), m_compressedLeft(entry.compressedSize), m_crc(crc32(0, nullptr, 0))
{
    if (!m_file.open(QIODevice::ReadOnly) || !m_file.seek(qint64(dataOffset))) {
        setErrorString(m_file.errorString());
        return;
    }
    if (entry.method == 8) {
        m_inflater = std::make_unique<Inflater>();
        // Negative window bits select raw deflate, with no zlib header, as zip stores it.
        if (inflateInit2(&m_inflater->stream, -MAX_WBITS) != Z_OK) {
            setErrorString(QStringLiteral("zlib"));
            return;
        }
        m_inflater->started = true;
    }
    // The device is opened only when the file and zlib are ready, so openMember can test isOpen.
    QIODevice::open(QIODevice::ReadOnly);
}

TZipMemberDevice::~TZipMemberDevice() = default;

qint64 TZipMemberDevice::fail(const QString& reason)
{
    m_failed = true;
    setErrorString(reason);
    return -1;
}

bool TZipMemberDevice::checkEnd()
{
    if (m_produced != m_entry.size || m_crc != m_entry.crc)
        return false;
    m_finished = true;
    return true;
}

qint64 TZipMemberDevice::readData(char* data, qint64 maxSize)
{
    // After any failure every read returns -1, and after a verified end it returns 0.
    if (m_failed)
        return -1;
    if (m_finished || maxSize <= 0)
        return 0;
    qint64 produced = 0;
    if (!m_inflater) { // stored
        const qint64 n = m_file.read(data, qint64(qMin<quint64>(quint64(maxSize), m_compressedLeft)));
        if (n < 0 || (n == 0 && m_compressedLeft > 0))
            return fail(QStringLiteral("isi file tidak utuh"));
        m_compressedLeft -= quint64(n);
        produced = n;
    } else {
        z_stream& z = m_inflater->stream;
        z.next_out = reinterpret_cast<Bytef*>(data);
        // One call yields at most 1 MiB, which keeps avail_out within its uInt range.
        z.avail_out = uInt(qMin<qint64>(maxSize, 1 << 20));
        // Input is refilled in chunks of at most 64 KiB until the output is full or the stream
        // ends. Running out of compressed bytes before Z_STREAM_END means the member is truncated.
        while (z.avail_out > 0 && !m_streamEnded) {
            if (z.avail_in == 0) {
                if (m_compressedLeft == 0)
                    return fail(QStringLiteral("isi file tidak utuh"));
                m_input = m_file.read(qint64(qMin<quint64>(m_compressedLeft, 1 << 16)));
                if (m_input.isEmpty())
                    return fail(QStringLiteral("isi file tidak utuh"));
                m_compressedLeft -= quint64(m_input.size());
                z.next_in = reinterpret_cast<Bytef*>(m_input.data());
                z.avail_in = uInt(m_input.size());
            }
            const int rc = inflate(&z, Z_NO_FLUSH);
            if (rc == Z_STREAM_END)
                m_streamEnded = true;
            else if (rc != Z_OK)
                return fail(QStringLiteral("isi file rusak"));
        }
        produced = reinterpret_cast<char*>(z.next_out) - data;
    }
    m_crc = crc32(m_crc, reinterpret_cast<const Bytef*>(data), uInt(produced));
    m_produced += quint64(produced);
    // The length is checked on every call, so output beyond the recorded size fails at once.
    if (m_produced > m_entry.size)
        return fail(QStringLiteral("isi file lebih panjang dari yang tercatat"));
    // At the end the total length and the CRC are compared with the directory's values, and a
    // mismatch turns the final read into a failure.
    const bool ended = m_inflater ? m_streamEnded : m_compressedLeft == 0;
    if (ended && !checkEnd())
        return fail(QStringLiteral("isi file rusak (checksum salah)"));
    return produced;
}

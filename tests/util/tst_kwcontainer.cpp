/*
 * Checks the ".kwb" container: a 32-bit little-endian member count, then for each member its name
 * length, name, uncompressed size and a zlib stream, with no compressed length stored. The
 * expected bytes are built by hand with zlib, so they never come from the code under test. The
 * tests cover the parallel deflater behind the writer, the streaming writer, which replaces the
 * target only on commit, and extraction. Extraction must restore the files, report progress and
 * honour a stop. Damaged or oversized input must fail with an exact message, leaving only the
 * members that were completed.
 */
#include "util/KwContainer.h"
#include "util/KwContainerDeflate.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"

#include <QDirIterator>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <zlib.h>

namespace {

QByteArray uint32LE(quint32 value)
{
    QByteArray bytes(4, '\0');
    // Every count, name length and size field in the format is four bytes, least significant
    // first.
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray zlibLevel9(const QByteArray& data)
{
    // compressBound gives the worst-case output size, so a single compress2 call always fits; the
    // buffer is trimmed to the real length afterwards.
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    QByteArray out(static_cast<int>(length), '\0');
    const int rc =
        compress2(reinterpret_cast<Bytef*>(out.data()), &length,
                  reinterpret_cast<const Bytef*>(data.constData()), static_cast<uLong>(data.size()), 9);
    if (rc != Z_OK)
        qFatal("compress2 failed");
    out.resize(static_cast<int>(length));
    return out;
}

// One member as the format lays it out, built by hand.
QByteArray member(const QByteArray& name, const QByteArray& data)
{
    // No compressed length is stored, so a reader must find the end of a member from its zlib
    // stream alone.
    return uint32LE(static_cast<quint32>(name.size())) + name + uint32LE(static_cast<quint32>(data.size())) +
           zlibLevel9(data);
}

// Inflates a zlib stream with zlib alone; used: the bytes the stream took.
QByteArray plainInflate(const QByteArray& stream, int size, qint64* used)
{
    // qMax(…, 1) keeps a valid buffer for empty data. The output limit is the expected size, so a
    // stream that expands further fails instead of growing the buffer.
    QByteArray out(qMax(size, 1), '\0');
    uLongf length = static_cast<uLongf>(size);
    uLong sourceLength = static_cast<uLong>(stream.size());
    // uncompress2 rewrites sourceLength to the number of bytes it consumed, and that number shows
    // where the next member starts.
    const int rc = uncompress2(reinterpret_cast<Bytef*>(out.data()), &length,
                               reinterpret_cast<const Bytef*>(stream.constData()), &sourceLength);
    if (rc != Z_OK)
        return "zlib error " + QByteArray::number(rc);
    *used = static_cast<qint64>(sourceLength);
    out.resize(static_cast<int>(length));
    return out;
}

QByteArray container(const QList<QPair<QByteArray, QByteArray>>& members)
{
    // The count comes first, then the members back to back with nothing between them.
    QByteArray out = uint32LE(static_cast<quint32>(members.size()));
    for (const auto& m : members)
        out += member(m.first, m.second);
    return out;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray mixedData(int size)
{
    QByteArray data;
    // A fixed seed gives the same bytes on every call, so two calls with one size can be compared.
    QRandomGenerator random(418);
    while (data.size() < size) {
        // The SQL-like text compresses well, while the four random bytes after each line keep the
        // data from being trivially compressible; the position number keeps the lines distinct.
        data += "INSERT INTO barang VALUES ('BRG" + QByteArray::number(data.size()) + "', 'Kopi ☕');\n";
        const quint32 noise = random.generate();
        data.append(reinterpret_cast<const char*>(&noise), 4);
    }
    // The last line is cut wherever the requested size falls.
    data.resize(size);
    return data;
}

// Every file below root, as paths relative to it.
QStringList filesBelow(const QString& root)
{
    QStringList out;
    // Only files are listed, so an empty target folder is left out of the list while stray hidden
    // or ".part" files in subfolders still show up.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    out.sort();
    return out;
}

} // namespace

class TestKwContainer : public QObject
{
    Q_OBJECT
private slots:
    void writtenByteForByteAsTheFormat()
    {
        QTemporaryDir dir;
        const QByteArray dump =
            "CREATE TABLE barang (kodebarang varchar(20));\r\nINSERT INTO barang VALUES ('A');\r\n";
        writeAll(dir.filePath("backupdatabase.sql"), dump);
        CompressFiles({dir.filePath("backupdatabase.sql")}, dir.filePath("backup.kwb"));
        // 18 is the length of "backupdatabase.sql"; the CRLF line ends of the dump must be stored
        // unchanged.
        const QByteArray expected = uint32LE(1) + uint32LE(18) + "backupdatabase.sql" +
                                    uint32LE(static_cast<quint32>(dump.size())) + zlibLevel9(dump);
        QCOMPARE(readAll(dir.filePath("backup.kwb")), expected);
    }

    // A dump larger than one block: the container holds one zlib stream that plain zlib inflates
    // back, and a second member follows right after it.
    void largeFileWrittenAsOneStream()
    {
        QTemporaryDir dir;
        // 700,000 bytes of mixed data, several times what the one-block cases below use.
        const QByteArray dump = mixedData(700 * 1000);
        writeAll(dir.filePath("backupdatabase.sql"), dump);
        writeAll(dir.filePath("kosong.txt"), QByteArray());
        CompressFiles({dir.filePath("backupdatabase.sql"), dir.filePath("kosong.txt")},
                      dir.filePath("b.kwb"));
        const QByteArray bytes = readAll(dir.filePath("b.kwb"));
        QCOMPARE(bytes.left(4), uint32LE(2));
        // Name length, name and uncompressed size; the zlib stream starts right after these bytes.
        const QByteArray head = uint32LE(18) + "backupdatabase.sql" + uint32LE(quint32(dump.size()));
        QCOMPARE(bytes.mid(4, head.size()), head);
        qint64 used = 0;
        // used is the length of the first stream, so the empty second member must start exactly at
        // 4 + head.size() + used.
        QCOMPARE(plainInflate(bytes.mid(4 + head.size()), dump.size(), &used), dump);
        QCOMPARE(bytes.mid(4 + head.size() + int(used)), member("kosong.txt", {}));
    }

    // Blocks deflated in parallel join into one zlib stream at level 9 that plain zlib inflates,
    // for sizes around the block boundaries and the 32 KB window; up to one block it is exactly
    // zlib's own one-shot stream.
    void parallelDeflateReadByPlainZlib_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("threads");
        QTest::addColumn<int>("piece");
        // Sizes sit around the block boundaries, so each block split is exercised.
        const int block = KwParallelDeflate::DefaultBlockSize;
        const QList<QPair<const char*, int>> sizes = {{"empty", 0},
                                                      {"one byte", 1},
                                                      {"window", 32 * 1024},
                                                      {"block - 1", block - 1},
                                                      {"block", block},
                                                      {"block + 1", block + 1},
                                                      {"two blocks", 2 * block},
                                                      {"two blocks + 1", 2 * block + 1},
                                                      {"many blocks", 9 * block + 4321}};
        for (const auto& size : sizes) {
            // Writes of 65536 and 7777 bytes; 7777 makes the writes cross block boundaries at
            // uneven places.
            QTest::addRow("%s, 1 thread", size.first) << size.second << 1 << 65536;
            QTest::addRow("%s, 4 threads", size.first) << size.second << 4 << 7777;
        }
    }
    void parallelDeflateReadByPlainZlib()
    {
        QFETCH(int, size);
        QFETCH(int, threads);
        QFETCH(int, piece);
        const QByteArray data = mixedData(size);
        QByteArray out;
        KwParallelDeflate deflate([&out](const char* bytes, qint64 n) { out.append(bytes, int(n)); },
                                  threads);
        for (int at = 0; at < data.size(); at += piece)
            deflate.write(data.constData() + at, qMin(piece, data.size() - at));
        deflate.finish();
        // The zlib header that a level-9 stream starts with.
        QCOMPARE(out.left(2), QByteArray("\x78\xDA"));
        qint64 used = 0;
        QCOMPARE(plainInflate(out, size, &used), data);
        // The stream takes the whole output: nothing follows its checksum.
        QCOMPARE(used, qint64(out.size()));
        // Up to one block the output is identical to the one-shot stream. Beyond that it is only
        // bounded: at most 1 % plus 64 bytes more than the one-shot size.
        if (size <= KwParallelDeflate::DefaultBlockSize)
            QCOMPARE(out, zlibLevel9(data));
        else
            QVERIFY(out.size() < zlibLevel9(data).size() * 1.01 + 64);
        // The same bytes whatever the number of threads.
        QByteArray single;
        // A single write on one thread must give identical bytes, so the output does not depend on
        // the number of threads or on how the input was cut.
        KwParallelDeflate one([&single](const char* bytes, qint64 n) { single.append(bytes, int(n)); }, 1);
        one.write(data.constData(), data.size());
        one.finish();
        QCOMPARE(out, single);
    }

    void streamingWriterMatchesTheFormat()
    {
        QTemporaryDir dir;
        const QByteArray dump = mixedData(3 * 1000 * 1000);
        writeAll(dir.filePath("backupdatabase.sql"), dump);
        writeAll(dir.filePath("kosong.txt"), QByteArray());
        // A target that already exists, to show that the writer replaces it on commit.
        writeAll(dir.filePath("old.kwb"), "old");
        {
            KwContainerWriter writer(dir.filePath("old.kwb"));
            writer.beginMember("backupdatabase.sql");
            // Writes of 12345 bytes each; memberSize is the count of uncompressed bytes written to
            // the current member.
            for (int at = 0; at < dump.size(); at += 12345)
                writer.write(dump.mid(at, 12345));
            QCOMPARE(writer.memberSize(), qint64(dump.size()));
            // The second member receives no bytes, so it is stored as an empty member.
            writer.beginMember("kosong.txt");
            writer.commit();
        }
        CompressFiles({dir.filePath("backupdatabase.sql"), dir.filePath("kosong.txt")},
                      dir.filePath("files.kwb"));
        // The streaming writer and CompressFiles must give byte-identical containers for the same
        // files.
        QCOMPARE(readAll(dir.filePath("old.kwb")), readAll(dir.filePath("files.kwb")));
        ExtractFiles(dir.filePath("old.kwb"), dir.filePath("out"));
        QCOMPARE(readAll(dir.filePath("out/backupdatabase.sql")), dump);
    }

    // The writer is destroyed without commit: the old target keeps its content and no temporary
    // file is left beside it.
    void uncommittedWriterLeavesTheOldTarget()
    {
        QTemporaryDir dir;
        writeAll(dir.filePath("b.kwb"), "old");
        {
            KwContainerWriter writer(dir.filePath("b.kwb"));
            writer.beginMember("backupdatabase.sql");
            writer.write(mixedData(100 * 1000));
        }
        QCOMPARE(readAll(dir.filePath("b.kwb")), QByteArray("old"));
        QCOMPARE(filesBelow(dir.path()), QStringList{"b.kwb"});
    }

    void roundTrip()
    {
        QTemporaryDir source;
        QTemporaryDir target;
        const QByteArray dump = mixedData(300 * 1000);
        writeAll(source.filePath("backupdatabase.sql"), dump);
        writeAll(source.filePath("café.txt"), "Latin-1 name");
        writeAll(source.filePath("日本.txt"), "UTF-8 name");
        // The upper-case extension shows that no lower-case ".kwb" is needed.
        const QString kwb = source.filePath("x.KWB");
        CompressFiles(
            {source.filePath("backupdatabase.sql"), source.filePath("café.txt"), source.filePath("日本.txt")},
            kwb);
        // A file already in the target is overwritten by the member of the same name.
        writeAll(target.filePath("backupdatabase.sql"), "old content to be replaced");
        ExtractFiles(kwb, target.path());
        QCOMPARE(readAll(target.filePath("backupdatabase.sql")), dump);
        // A dump holds the whole database: only its owner may read it.
        QCOMPARE(QFile::permissions(target.filePath("backupdatabase.sql")) &
                     (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        QCOMPARE(readAll(target.filePath("café.txt")), QByteArray("Latin-1 name"));
        QCOMPARE(readAll(target.filePath("日本.txt")), QByteArray("UTF-8 name"));
        QCOMPARE(filesBelow(target.path()), QStringList({"backupdatabase.sql", "café.txt", "日本.txt"}));
    }

    // Containers of earlier versions (several members, Latin-1 names) expand as they are.
    void expandsHandBuiltContainer()
    {
        QTemporaryDir dir;
        // A name stored as a raw 0xE9 byte must come out as "café.sql", and a zero-length member
        // must still give a file.
        writeAll(dir.filePath("old.kwb"),
                 container({{"a.sql", "isi a"}, {"caf\xe9.sql", mixedData(100000)}, {"kosong", {}}}));
        ExtractFiles(dir.filePath("old.kwb"), dir.filePath("out"));
        QCOMPARE(readAll(dir.filePath("out/a.sql")), QByteArray("isi a"));
        QCOMPARE(readAll(dir.filePath("out/café.sql")), mixedData(100000));
        QVERIFY(QFileInfo(dir.filePath("out/kosong")).isFile());
        // Exactly three files, so nothing extra is created beside the members.
        QCOMPARE(filesBelow(dir.filePath("out")).size(), 3);
    }

    void progressIsReportedAndCanStop()
    {
        QTemporaryDir dir;
        const QByteArray dump = mixedData(300 * 1000);
        writeAll(dir.filePath("backupdatabase.sql"), dump);
        QList<qint64> seen;
        qint64 seenTotal = 0;
        // Records every reported amount and the last total.
        const KwProgress record = [&](qint64 done, qint64 total) {
            seen << done;
            seenTotal = total;
        };
        CompressFiles({dir.filePath("backupdatabase.sql")}, dir.filePath("b.kwb"), record);
        // A 300 KB file must give several reports in rising order, ending at its uncompressed
        // size.
        QVERIFY(seen.size() >= 4);
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
        QCOMPARE(seen.last(), qint64(dump.size()));
        QCOMPARE(seenTotal, qint64(dump.size()));

        seen.clear();
        ExtractFiles(dir.filePath("b.kwb"), dir.filePath("out"), record);
        QVERIFY(!seen.isEmpty());
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
        // When extracting, the total is the container's size on disk, so progress counts container
        // bytes read.
        QCOMPARE(seenTotal, QFileInfo(dir.filePath("b.kwb")).size());

        // Stopped half-way: the old container stays, the member is not left half-written.
        writeAll(dir.filePath("old.kwb"), "previous backup");
        // Throws once half the work is reported; EAbort must pass out of both calls.
        const KwProgress stop = [](qint64 done, qint64 total) {
            if (done * 2 >= total)
                throw EAbort();
        };
        QVERIFY_EXCEPTION_THROWN(
            CompressFiles({dir.filePath("backupdatabase.sql")}, dir.filePath("old.kwb"), stop), EAbort);
        QCOMPARE(readAll(dir.filePath("old.kwb")), QByteArray("previous backup"));
        // A 2 MB member built by hand gives extraction something to stop in the middle of; the
        // stop folder must then hold no file at all.
        const QByteArray big = container({{"besar.sql", mixedData(2000 * 1000)}});
        writeAll(dir.filePath("big.kwb"), big);
        QVERIFY_EXCEPTION_THROWN(ExtractFiles(dir.filePath("big.kwb"), dir.filePath("stop"), stop), EAbort);
        QCOMPARE(filesBelow(dir.filePath("stop")), QStringList());
    }

    void emptyListWritesNothing()
    {
        QTemporaryDir dir;
        // An empty list creates no container and raises nothing.
        CompressFiles({}, dir.filePath("b.kwb"));
        QVERIFY(!QFile::exists(dir.filePath("b.kwb")));
    }

    void unreadableSourceKeepsTheOldTarget()
    {
        QTemporaryDir dir;
        writeAll(dir.filePath("b.kwb"), "previous backup");
        // A missing source raises EKwError before the old target is touched, and no temporary file
        // stays beside it.
        QVERIFY_EXCEPTION_THROWN(CompressFiles({dir.filePath("tidak-ada.sql")}, dir.filePath("b.kwb")),
                                 EKwError);
        QCOMPARE(readAll(dir.filePath("b.kwb")), QByteArray("previous backup"));
        QCOMPARE(filesBelow(dir.path()), QStringList({"b.kwb"}));
    }

    void damagedContainer_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("written");

        // Rows whose "written" list names baik.sql expect that member to be extracted completely
        // before the failure.
        const QByteArray good = member("baik.sql", "isi yang baik");
        const QByteArray data = mixedData(5000);
        const QByteArray whole = member("rusak.sql", data);
        auto bad = [&](const char* row, const QByteArray& bytes, const char* message,
                       const QStringList& written = {}) {
            QTest::newRow(row) << bytes << QString::fromUtf8(message) << written;
        };
        bad("empty file", QByteArray(), "File backup rusak: file terlalu pendek.");
        bad("three bytes", QByteArray("\1\0\0", 3), "File backup rusak: file terlalu pendek.");
        bad("count larger than the file", uint32LE(1000) + good,
            "File backup rusak: jumlah isi (1000) melebihi ukuran file.");
        // After a good first member, the 13 'x' bytes read as a name length far beyond the file.
        bad("count 2 with one member", uint32LE(2) + good + QByteArray(13, 'x'),
            "File backup rusak: isi ke-2: panjang nama melebihi ukuran file.", {"baik.sql"});
        // A name length of 0x7fffffff with only 20 bytes following.
        bad("name length beyond the file", uint32LE(1) + uint32LE(0x7fffffff) + QByteArray(20, 'a'),
            "File backup rusak: isi ke-1: panjang nama melebihi ukuran file.");
        bad("empty name", uint32LE(1) + member("", "x"), "File backup rusak: isi ke-1: nama kosong.");
        // Any name with a folder part is refused, whichever separator is used, as are absolute
        // paths, drive letters, "." and "..".
        bad("parent folder", uint32LE(1) + member("../lepas.sql", "x"),
            "File backup rusak: isi ke-1: nama ../lepas.sql memuat folder.");
        bad("sub folder", uint32LE(1) + member("sub/x.sql", "x"),
            "File backup rusak: isi ke-1: nama sub/x.sql memuat folder.");
        bad("windows folder", uint32LE(1) + member("..\\x.sql", "x"),
            "File backup rusak: isi ke-1: nama ..\\x.sql memuat folder.");
        bad("absolute path", uint32LE(1) + member("/tmp/lepas.sql", "x"),
            "File backup rusak: isi ke-1: nama /tmp/lepas.sql memuat folder.");
        bad("drive letter", uint32LE(1) + member("C:lepas.sql", "x"),
            "File backup rusak: isi ke-1: nama C:lepas.sql memuat folder.");
        bad("dot dot", uint32LE(1) + member("..", "x"),
            "File backup rusak: isi ke-1: nama .. menunjuk folder.");
        bad("dot", uint32LE(1) + member(".", "x"), "File backup rusak: isi ke-1: nama . menunjuk folder.");
        bad("nul in name", uint32LE(1) + member(QByteArray("a\0b", 3), "x"),
            "File backup rusak: isi ke-1: nama memuat karakter kendali.");
        // 300 characters is past the name length that is accepted.
        bad("name too long", uint32LE(1) + member(QByteArray(300, 'n'), "x"),
            "File backup rusak: isi ke-1: nama terlalu panjang.");
        // The first member is complete and stays; the second loses its last 30 bytes.
        bad("truncated stream", uint32LE(2) + good + whole.left(whole.size() - 30),
            "File backup rusak: data rusak.sql terpotong.", {"baik.sql"});
        // Cutting two bytes removes part of zlib's four-byte checksum at the end of the stream.
        bad("checksum cut off", uint32LE(1) + whole.left(whole.size() - 2),
            "File backup rusak: data rusak.sql terpotong.");
        // Name length 15 fits "abcdefghijk.sql", but only two bytes follow where the four-byte
        // size belongs.
        bad("missing size", uint32LE(1) + uint32LE(15) + "abcdefghijk.sql" + "xx",
            "File backup rusak: isi abcdefghijk.sql terpotong.");
        QByteArray larger = uint32LE(1) + whole;
        // Offset 4 + 4 + 9 skips the count, the name length and the 9 bytes of "rusak.sql",
        // landing on the size field; 5010 is above the real 5000 and 4000 below.
        qToLittleEndian<quint32>(5010, larger.data() + 4 + 4 + 9);
        bad("size larger than the data", larger,
            "File backup rusak: data rusak.sql lebih pendek dari ukurannya.");
        QByteArray smaller = uint32LE(1) + whole;
        qToLittleEndian<quint32>(4000, smaller.data() + 4 + 4 + 9);
        bad("size smaller than the data", smaller,
            "File backup rusak: data rusak.sql lebih panjang dari ukurannya.");
        QByteArray flipped = uint32LE(1) + whole;
        // Flipping bits in the last byte breaks the stored checksum, which zlib reports as
        // "incorrect data check".
        flipped[flipped.size() - 1] = static_cast<char>(flipped.at(flipped.size() - 1) ^ 0x55);
        bad("wrong checksum", flipped,
            "File backup rusak: data rusak.sql tidak dapat diuraikan (incorrect data check).");
        // The size says 3, but the bytes after it are plain text, not a zlib stream.
        bad("not zlib", uint32LE(1) + uint32LE(5) + "x.sql" + uint32LE(3) + "plain text, not compressed",
            "File backup rusak: data x.sql tidak dapat diuraikan (incorrect header check).");

        // Beyond what a backup of the program holds: refused before anything is written.
        bad("no member", uint32LE(0), "File backup ditolak: tidak berisi file apa pun.");
        // 17 members are refused before anything is written, so the test expects no files.
        QByteArray seventeen = uint32LE(17);
        for (int i = 0; i < 17; ++i)
            seventeen += member("f" + QByteArray::number(i), "x");
        bad("seventeen members", seventeen,
            "File backup ditolak: berisi 17 file, sedangkan backup database berisi satu file.");
        // 20,000 zero bytes compress to little; the size field after the 7-byte "bom.sql" is
        // replaced with 65 MiB, more than 100 times the file's size.
        QByteArray bomb = uint32LE(1) + member("bom.sql", QByteArray(20000, '\0'));
        bomb.replace(4 + 4 + 7, 4, uint32LE(65u * 1024 * 1024));
        bad("expands beyond a hundred times its size", bomb,
            "File backup ditolak: isi bom.sql akan menjadi 65 MB dari file 1 KB, lebih dari 100 kali ukuran "
            "file; "
            "dump database tidak pernah sepadat itu.");
    }

    void damagedContainer()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(QStringList, written);
        // Each row runs in a fresh folder, so files from one row cannot hide another row's
        // leftovers.
        QTemporaryDir root;
        writeAll(root.filePath("in.kwb"), bytes);
        try {
            ExtractFiles(root.filePath("in.kwb"), root.filePath("target"));
            QFAIL("no error raised");
        } catch (const EKwError& e) {
            QCOMPARE(e.message(), message);
        }
        // Nothing outside the target folder, no partial member inside it.
        QStringList expected{"in.kwb"};
        for (const QString& name : written)
            expected << "target/" + name;
        expected.sort();
        // Only in.kwb and the listed members may exist; "../lepas.sql" would land directly under
        // root and show up here.
        QCOMPARE(filesBelow(root.path()), expected);
        // The absolute-path row would write to /tmp when the temporary folder is /tmp.
        QVERIFY(!QFile::exists(QDir::tempPath() + "/lepas.sql"));
    }

    // A link planted under a member's name is replaced, never written through.
    void linkInTargetIsReplacedNotFollowed()
    {
        QTemporaryDir root;
        QDir(root.path()).mkdir("target");
        writeAll(root.filePath("victim.txt"), "must stay");
        // The member's name is a link to a file outside the target, and extraction must replace
        // the link with a regular file.
        QVERIFY(QFile::link(root.filePath("victim.txt"), root.filePath("target/backupdatabase.sql")));
        writeAll(root.filePath("in.kwb"), container({{"backupdatabase.sql", "dump"}}));
        ExtractFiles(root.filePath("in.kwb"), root.filePath("target"));
        QCOMPARE(readAll(root.filePath("victim.txt")), QByteArray("must stay"));
        QVERIFY(!QFileInfo(root.filePath("target/backupdatabase.sql")).isSymLink());
        QCOMPARE(readAll(root.filePath("target/backupdatabase.sql")), QByteArray("dump"));
    }

    void missingContainer()
    {
        QTemporaryDir root;
        // A container that does not exist raises EKwError instead of extracting nothing.
        QVERIFY_EXCEPTION_THROWN(ExtractFiles(root.filePath("tidak-ada.kwb"), root.path()), EKwError);
    }
};

QTEST_GUILESS_MAIN(TestKwContainer)
#include "tst_kwcontainer.moc"

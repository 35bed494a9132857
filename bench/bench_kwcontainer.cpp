// Prints how long a backup container takes to write and to expand for a dump of the size a
// shop with a million stock-card rows produces (about 40 MB of SQL text).
// Usage: bench_kwcontainer [megabytes=40]

#include "util/KwFunctions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int megabytes = argc > 1 ? QByteArray(argv[1]).toInt() : 40;
    QTemporaryDir dir;
    const QString dump = dir.filePath("backupdatabase.sql");
    {
        QFile out(dump);
        out.open(QIODevice::WriteOnly);
        qint64 row = 0;
        while (out.size() < qint64(megabytes) * 1024 * 1024) {
            QByteArray chunk;
            for (int i = 0; i < 1000; ++i, ++row)
                chunk += "(" + QByteArray::number(row) + ",'BRG" + QByteArray::number(row % 10000) + "'," +
                         QByteArray::number(row % 5 + 1) + ",'2016-01-" + QByteArray::number(row % 28 + 10) +
                         "'," + QByteArray::number(row % 97) + ".5,0),\n";
            out.write(chunk);
        }
    }
    const qint64 size = QFileInfo(dump).size();
    QElapsedTimer timer;
    timer.start();
    CompressFiles({dump}, dir.filePath("backup.kwb"));
    const qint64 writeMs = timer.restart();
    ExtractFiles(dir.filePath("backup.kwb"), dir.filePath("out"));
    const qint64 readMs = timer.elapsed();
    std::printf("dump %.1f MB -> container %.1f MB\n", size / 1048576.0,
                QFileInfo(dir.filePath("backup.kwb")).size() / 1048576.0);
    std::printf("CompressFiles %lld ms (%.1f MB/s)\n", writeMs, size / 1048576.0 / (writeMs / 1000.0));
    std::printf("ExtractFiles  %lld ms (%.1f MB/s)\n", readMs, size / 1048576.0 / (readMs / 1000.0));
    return 0;
}

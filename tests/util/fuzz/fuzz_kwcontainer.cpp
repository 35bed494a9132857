// Feeds arbitrary bytes to the ".kwb" reader. Every input must either expand or raise
// EKwError (damaged or refused), never crash, and never leave anything but complete members in
// the target folder (no file outside it, no partial member inside it).

#include "util/KwContainer.h"
#include "util/KwExceptions.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

struct Playground
{
    QTemporaryDir root;
    QString target() const { return root.filePath("target"); }
};

Playground& playground()
{
    static Playground p;
    return p;
}

void fail(const char* what, const QString& detail)
{
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(detail));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Playground& p = playground();
    QDir().mkpath(p.target());
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        KwContainer::extract(buffer, p.target());
    } catch (const EKwError& e) {
        if (!e.message().startsWith(QLatin1String("File backup rusak: ")) &&
            !e.message().startsWith(QLatin1String("File backup ditolak: ")))
            fail("unexpected error", e.message());
    }
    const QStringList outside =
        QDir(p.root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (outside != QStringList{"target"})
        fail("written outside the target", outside.join(", "));
    QDir target(p.target());
    for (const QFileInfo& file :
         target.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (!file.isFile() || file.fileName().endsWith(QLatin1String(".part")))
            fail("left in the target", file.fileName());
        QFile::remove(file.filePath());
    }
    return 0;
}

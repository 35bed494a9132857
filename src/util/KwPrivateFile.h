#pragma once

#include <QString>
#include <QTemporaryFile>

// A file written beside its final name and readable by its owner only from the moment it is
// created (a backup or a dump holds the whole shop). It takes its name only on commit();
// destroyed without it, it disappears and whatever had the name stays as it was.
class KwPrivateFile : public QTemporaryFile
{
public:
    // The file that becomes target; throws EKwError when it cannot be created.
    explicit KwPrivateFile(const QString& target);

    // Flushes the data to disk and gives the file its name. With replace, an existing file (or
    // link) of that name is replaced, never written through; without it, an existing name is
    // left alone and EKwError says so. Any failure throws EKwError.
    void commit(bool replace = true);

    QString target() const { return m_target; }

private:
    QString m_target;
};

#pragma once

#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QString>
#include <memory>

// Reads the members of a zip file (stored or deflated, as spreadsheet files use) one at a time
// as a stream: a member is inflated while it is read and never held in memory as a whole.
class TZipArchive
{
public:
    struct Entry
    {
        QString name;
        quint16 flags = 0;
        quint16 method = 0;
        quint32 crc = 0;
        quint64 compressedSize = 0;
        quint64 size = 0;
        quint64 localOffset = 0;
        bool encrypted() const { return flags & 1; }
    };

    // Reads the zip's directory; false (with the reason in errorString) when the file is not a
    // zip or its directory is damaged.
    bool open(const QString& path);
    const QString& errorString() const { return m_error; }

    // The member of that name (case-insensitive), or null.
    const Entry* find(const QString& name) const;
    // A sequential device over the member's data, or null with errorString when the member
    // cannot be read (encrypted, unknown compression, damaged header). The device's read()
    // returns -1 when the data is damaged; finished() tells whether the member was read to its
    // end with the right length and checksum.
    std::unique_ptr<QIODevice> openMember(const Entry& entry);

private:
    QString m_path;
    QString m_error;
    QHash<QString, Entry> m_entries; // by lower-case name
};

// The device returned by TZipArchive::openMember.
class TZipMemberDevice : public QIODevice
{
    Q_OBJECT
public:
    TZipMemberDevice(const QString& path, const TZipArchive::Entry& entry, quint64 dataOffset);
    ~TZipMemberDevice() override;
    bool isSequential() const override { return true; }
    // True once the whole member was read and its length and checksum are right.
    bool finished() const { return m_finished; }
    bool failed() const { return m_failed; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 fail(const QString& reason);
    bool checkEnd();

    QFile m_file;
    TZipArchive::Entry m_entry;
    quint64 m_compressedLeft = 0;
    quint64 m_produced = 0;
    quint32 m_crc = 0;
    QByteArray m_input;
    struct Inflater;
    std::unique_ptr<Inflater> m_inflater;
    bool m_streamEnded = false;
    bool m_finished = false;
    bool m_failed = false;
};

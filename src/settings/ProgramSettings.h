#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The company profile and the document prefixes as the program settings dialog edits them.
// Widget-free.
class TProgramSettings
{
public:
    struct Profile
    {
        QString nama;
        QString alamat;
        QString telp;
        QString fax;
        QByteArray logo; // JPEG bytes; empty for no logo
    };

    // The counters' list of the "Nota" page.
    static QString CountersSQL(); // "select * from tempnomor"

    // Reloads the settings store and returns its profile (Company and LogoStream); when the store
    // can not be read the program's values stay as they were (and the error is thrown).
    static Profile Load();
    // The store keeps one line per company field: the lines of a text joined by ", "
    // (blank lines left out).
    static QString SingleLine(const QString& text);
    // Copies the profile into Company (the address as SingleLine) (the leader and Numeric stay as they are)
    // and the logo into LogoStream (dropped when empty), then writes the settings store. Throws
    // EDatabaseError; the program's values then stay as they were before.
    static void Save(const Profile& profile);

    // The statement the "Nota" grid writes an edited row with (the prefix only).
    static QString PrefixModifySQL();
    // Writes a counter's prefix. A prefix another kind already uses is refused by the
    // server's unique key (EDatabaseError 1062, "Terjadi duplikasi data").
    static void SavePrefix(int idNomor, const QString& prefix);

    // The picture as the JPEG bytes the store keeps (empty for a null picture).
    static QByteArray ToJpeg(const QImage& picture);
};

#include "settings/ProgramSettings.h"

#include "db/KwDBModule.h"
#include "db/SettingStore.h"
#include "db/TypeUnit.h"
#include "util/KwFunctions.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QStringList>

QString TProgramSettings::CountersSQL()
{
    return "select *\nfrom tempnomor";
}

TProgramSettings::Profile TProgramSettings::Load()
{
    // The dialog shows what the store holds: a stored NULL logo is no logo.
    LogoStream.clear();
    LoadSettingStore();
    Profile p;
    p.nama = Company[cpNama];
    p.alamat = Company[cpAlamat];
    p.telp = Company[cpTelp];
    p.fax = Company[cpFax];
    p.logo = LogoStream;
    return p;
}

QString TProgramSettings::SingleLine(const QString& text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines;
    for (const QString& line : text.split(lineBreak))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines.join(", ");
}

void TProgramSettings::Save(const Profile& profile)
{
    Company[cpNama] = profile.nama;
    Company[cpAlamat] = SingleLine(profile.alamat);
    Company[cpTelp] = profile.telp;
    Company[cpFax] = profile.fax;
    LogoStream = profile.logo;
    SaveSettingStore();
}

QString TProgramSettings::PrefixModifySQL()
{
    return "update tempnomor set prefix=:prefix where idnomor=:OLD_idnomor";
}

void TProgramSettings::SavePrefix(int idNomor, const QString& prefix)
{
    ExecSQL("update tempnomor set prefix=" + QuotedSQL(prefix) +
            " where idnomor=" + QString::number(idNomor));
}

QByteArray TProgramSettings::ToJpeg(const QImage& picture)
{
    if (picture.isNull())
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    return bytes;
}

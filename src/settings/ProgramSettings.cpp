#include "settings/ProgramSettings.h"

#include "db/KwDBModule.h"
#include "db/SettingStore.h"
#include "db/TypeUnit.h"
#include "util/KwFunctions.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace {

// The settings store as the program holds it in memory, put back when a load or save fails:
// the company, the numbers and the logo stay what they were until the store has been read or
// written.
class TStoreSnapshot
{
public:
    TStoreSnapshot() : m_logo(LogoStream)
    {
        std::copy(std::begin(Company), std::end(Company), std::begin(m_company));
        std::copy(std::begin(Numeric), std::end(Numeric), std::begin(m_numeric));
    }
    ~TStoreSnapshot()
    {
        if (m_kept)
            return;
        std::copy(std::begin(m_company), std::end(m_company), std::begin(Company));
        std::copy(std::begin(m_numeric), std::end(m_numeric), std::begin(Numeric));
        LogoStream = m_logo;
    }
    void Keep() { m_kept = true; }

private:
    QString m_company[CompanyCount];
    double m_numeric[NumericCount];
    QByteArray m_logo;
    bool m_kept = false;
};

} // namespace

QString TProgramSettings::CountersSQL()
{
    return "select *\nfrom tempnomor";
}

TProgramSettings::Profile TProgramSettings::Load()
{
    // The dialog shows what the store holds: a stored NULL logo is no logo. A store that can not
    // be read leaves the program's values (the logo on its prints included) as they were.
    TStoreSnapshot before;
    LogoStream.clear();
    LoadSettingStore();
    before.Keep();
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
    // The program takes the new values only once the store has them.
    TStoreSnapshot before;
    Company[cpNama] = profile.nama;
    Company[cpAlamat] = SingleLine(profile.alamat);
    Company[cpTelp] = profile.telp;
    Company[cpFax] = profile.fax;
    LogoStream = profile.logo;
    SaveSettingStore();
    before.Keep();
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

// The settings store: its stored texts, reading them back, and the round trip through the
// `setting` table.

#include "db/SettingStore.h"
#include "db/TypeUnit.h"
#include "tst_stockcard_database.h"

#include <QTextCodec>
#include <QtTest>

namespace {

// Exercises SettingText, which turns the global Company fields, Numeric[snNoNota] and LogoStream
// into the texts of the `setting` table and applies stored texts back to them, and
// SaveSettingStore/LoadSettingStore, which write and read those rows. Each test fills the globals,
// calls into the store, then compares the globals or the raw stored bytes; ClearGlobals empties
// all three before every test and before each reload. The text tests need no database, while the
// last three share one database installed on first use and removed after all tests, so rows
// written by one test remain for the next.
void ClearGlobals()
{
    for (QString& field : Company)
        field.clear();
    Numeric[snNoNota] = 0;
    LogoStream.clear();
}

// QStringList::value gives an empty string past the end of the list, so SetCompany({"Toko"}) sets
// only the name and clears every other field.
void SetCompany(const QStringList& fields)
{
    for (int i = 0; i < CompanyCount; ++i)
        Company[i] = fields.value(i);
}

// Keeps the order of the Company array, so the result compares directly with the expected lists of
// the data tables.
QStringList CompanyList()
{
    return QStringList(std::begin(Company), std::end(Company));
}

// Returns the raw nilai bytes of one row, or the text "<no row>" when the row is absent, so a
// missing row shows in the failure message instead of passing as some value.
QByteArray StoredBytes(const QString& name)
{
    QSqlQuery q(KwConnection());
    q.exec("SELECT nilai FROM setting WHERE nama = '" + name + "'");
    return q.next() ? q.value(0).toByteArray() : QByteArray("<no row>");
}

// The server answers `nilai IS NULL` and testdb::Value returns it as text, so "1" means the column
// holds SQL NULL rather than a zero-length value.
bool StoredIsNull(const QString& name)
{
    return testdb::Value("SELECT nilai IS NULL FROM setting WHERE nama = '" + name + "'") == "1";
}

// Bytes that look like a JPEG picture and hold every awkward byte.
QByteArray Logo()
{
    // Four marker bytes, each of the 256 byte values, then quote, backslash, double quote, the
    // 0x7f separator and CR LF, then two closing bytes: 268 bytes in all, so any text conversion
    // or escaping on the way to the table shows as a changed byte.
    QByteArray bytes("\xFF\xD8\xFF\xE0", 4);
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    bytes.append("'\\\"\x7f\r\n", 6);
    bytes.append("\xFF\xD9", 2);
    return bytes;
}

} // namespace

class TestSettingStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void companyText();
    void numericText();
    void splitLine_data();
    void splitLine();
    void applyCompany_data();
    void applyCompany();
    void applyNumeric_data();
    void applyNumeric();
    void applyIgnoresOtherRows();
    void emptyLogoRowKeepsLogo();
    void olderStoreInWindows1252();

    void roundTrip();
    void noLogoStoresNull();
    void savingTwiceUpdates();
    void cleanupTestCase();

private:
    QString m_database;
    void install();
};

// Every test starts from empty company fields, a zero NoNota and no logo.
void TestSettingStore::init()
{
    ClearGlobals();
}

void TestSettingStore::companyText()
{
    // An empty Fax still yields its key and separator. The literal is cut after each \x7f followed
    // by a hex digit such as 0 or B, because C++ would otherwise read that digit into the escape.
    SetCompany({"Toko Maju", "Jl. Merdeka 1", "021-555", "", "Budi"});

    QCOMPARE(SettingText::CompanyText(), QString("Nama\x7fToko Maju\r\nAlamat\x7fJl. Merdeka 1\r\nTelp\x7f"
                                                 "021-555\r\nFax\x7f\r\nPimpinan\x7f"
                                                 "Budi\r\n"));
}

void TestSettingStore::numericText()
{
    Numeric[snNoNota] = 12.5;
    // The expectation is built from Separator and FormatNumber rather than a literal, so it holds
    // whatever number format FormatNumber uses, and ParseNumber must read that format back to
    // 12.5.
    QCOMPARE(SettingText::NumericText(),
             "NoNota" + QString(SettingText::Separator) + SettingText::FormatNumber(12.5) + "\r\n");
    QCOMPARE(SettingText::ParseNumber(SettingText::FormatNumber(12.5)), 12.5);
}

void TestSettingStore::splitLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("parts");

    // An empty part is dropped on either side, a separator inside single or double quotes does not
    // split and the quotes stay in the part, and a second separator gives a third part.
    QTest::newRow("key and value") << "Nama\x7fToko" << QStringList{"Nama", "Toko"};
    QTest::newRow("empty value") << "Fax\x7f" << QStringList{"Fax"};
    QTest::newRow("empty key") << "\x7fToko" << QStringList{"Toko"};
    QTest::newRow("separator in quotes") << "Nama\x7f'A\x7f"
                                            "B'"
                                         << QStringList{"Nama", "'A\x7f"
                                                                "B'"};
    QTest::newRow("double quotes") << "Nama\x7f\"A\x7f"
                                      "B\" C"
                                   << QStringList{"Nama", "\"A\x7f"
                                                          "B\" C"};
    QTest::newRow("lone apostrophe") << "Nama\x7fToko Jum'at" << QStringList{"Nama", "Toko Jum'at"};
    QTest::newRow("third part") << "Nama\x7f"
                                   "A\x7f"
                                   "B"
                                << QStringList{"Nama", "A", "B"};
}

void TestSettingStore::splitLine()
{
    QFETCH(QString, line);
    QFETCH(QStringList, parts);
    QCOMPARE(SettingText::SplitLine(line), parts);
}

void TestSettingStore::applyCompany_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("company");

    // applyCompany seeds every field with "lama", so each expected empty string shows that a field
    // missing from the text is cleared, not kept.
    QTest::newRow("all fields") << "Nama\x7fToko\r\nAlamat\x7fJalan\r\nTelp\x7f"
                                   "1\r\nFax\x7f"
                                   "2\r\nPimpinan\x7fSiti\r\n"
                                << QStringList{"Toko", "Jalan", "1", "2", "Siti"};
    // The second address line has no separator, so it is not a key line and is dropped; Fax and
    // Pimpinan are absent and end empty.
    QTest::newRow("two-line address keeps its first line")
        << "Nama\x7fToko\r\nAlamat\x7fJl. Mawar 3\r\nBandung\r\nTelp\x7f"
           "1\r\n"
        << QStringList{"Toko", "Jl. Mawar 3", "1", "", ""};
    QTest::newRow("unknown key ignored") << "Kota\x7f"
                                            "Bogor\r\nNama\x7fToko\r\n"
                                         << QStringList{"Toko", "", "", "", ""};
    // Lines also split on a bare LF, not only on CR LF.
    QTest::newRow("bare LF lines") << "Nama\x7fToko\nFax\x7f"
                                      "9\n"
                                   << QStringList{"Toko", "", "", "9", ""};
    QTest::newRow("blank text clears") << "  \r\n" << QStringList{"", "", "", "", ""};
}

void TestSettingStore::applyCompany()
{
    QFETCH(QString, text);
    QFETCH(QStringList, company);
    SetCompany({"lama", "lama", "lama", "lama", "lama"});

    // Apply takes the row name and its raw bytes, here the UTF-8 form that roundTrip shows
    // SaveSettingStore writes.
    SettingText::Apply("company", text.toUtf8());

    QCOMPARE(CompanyList(), company);
}

void TestSettingStore::applyNumeric_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    // applyNumeric seeds 99, so text that is not a number and empty text both set NoNota to 0
    // instead of leaving it.
    QTest::newRow("number") << "NoNota\x7f" + SettingText::FormatNumber(3.25) + "\r\n" << 3.25;
    QTest::newRow("not a number") << "NoNota\x7f"
                                     "abc\r\n"
                                  << 0.0;
    QTest::newRow("empty") << "" << 0.0;
}

void TestSettingStore::applyNumeric()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    Numeric[snNoNota] = 99;

    // Row names match regardless of letter case: "NUMERIC" here, "company", "Logo" and "LOGO" in
    // the other tests.
    SettingText::Apply("NUMERIC", text.toUtf8());

    QCOMPARE(Numeric[snNoNota], value);
}

void TestSettingStore::applyIgnoresOtherRows()
{
    SetCompany({"Toko"});
    // A row of another name changes nothing, even when its text reads like company text.
    SettingText::Apply("lain", "Nama\x7fX\r\n");
    QCOMPARE(Company[cpNama], QString("Toko"));
}

void TestSettingStore::emptyLogoRowKeepsLogo()
{
    LogoStream = Logo();
    // An empty value leaves the logo in memory; any bytes replace it whole.
    SettingText::Apply("Logo", QByteArray());
    QCOMPARE(LogoStream, Logo());
    SettingText::Apply("LOGO", "\xFF\xD8");
    QCOMPARE(LogoStream, QByteArray("\xFF\xD8"));
}

void TestSettingStore::olderStoreInWindows1252()
{
    // é is a single byte in Windows-1252 and not valid UTF-8 on its own, yet Apply still yields
    // the same text; the literal is cut before "Caf" because C is a hex digit.
    const QByteArray older = QTextCodec::codecForName("Windows-1252")
                                 ->fromUnicode("Nama\x7f"
                                               "Caf\u00e9 Ren\u00e9\r\n");
    SettingText::Apply("company", older);
    QCOMPARE(Company[cpNama], QString("Caf\u00e9 Ren\u00e9"));
}

void TestSettingStore::install()
{
    // Only the first server test installs; cleanupTestCase removes the shared database.
    if (m_database.isEmpty())
        m_database = testdb::Install("settingstore");
}

void TestSettingStore::roundTrip()
{
    TOKORA_REQUIRE_SERVER();
    install();
    // Non-Latin letters, quotes, a backslash, apostrophes and an embedded CR LF test both the
    // encoding and the SQL quoting of the saved text.
    const QStringList company{"Toko Séndang Ümmi — 東京 Jum'at", "Jl. \"Mawar\" 3\r\nBandung", "022-42\\1",
                              "", "Pak O'Neil"};
    SetCompany(company);
    Numeric[snNoNota] = 7.5;
    LogoStream = Logo();

    SaveSettingStore();

    // stored exactly: UTF-8 text with the separator and CR LF, the logo's own bytes
    QCOMPARE(StoredBytes("company"), SettingText::CompanyText().toUtf8());
    QCOMPARE(StoredBytes("numeric"), SettingText::NumericText().toUtf8());
    QCOMPARE(StoredBytes("logo"), Logo());

    ClearGlobals();
    LoadSettingStore();

    // The address's CR LF puts "Bandung" on its own line without a separator, so only the first
    // address line comes back.
    QCOMPARE(CompanyList(), (QStringList{company[0], "Jl. \"Mawar\" 3", company[2], "", company[4]}));
    QCOMPARE(Numeric[snNoNota], 7.5);
    QCOMPARE(LogoStream, Logo());
}

void TestSettingStore::noLogoStoresNull()
{
    TOKORA_REQUIRE_SERVER();
    install();
    SetCompany({"Toko"});
    SaveSettingStore();
    // An empty LogoStream is stored as SQL NULL.
    QVERIFY(StoredIsNull("logo"));

    // loading keeps the logo already in memory
    LogoStream = Logo();
    LoadSettingStore();
    QCOMPARE(LogoStream, Logo());
    QCOMPARE(Company[cpNama], QString("Toko"));
}

void TestSettingStore::savingTwiceUpdates()
{
    TOKORA_REQUIRE_SERVER();
    install();
    SetCompany({"Pertama"});
    LogoStream = Logo();
    SaveSettingStore();
    SetCompany({"Kedua"});
    LogoStream.clear();
    SaveSettingStore();

    // Two saves, after those of the earlier server tests in the same database, still leave one row
    // each for company, numeric and logo, so saving updates rows rather than adding them.
    QCOMPARE(testdb::Value("SELECT COUNT(*) FROM setting"), QString("3"));
    // Clearing the logo before the second save turns the stored logo back to NULL.
    QVERIFY(StoredIsNull("logo"));
    ClearGlobals();
    LoadSettingStore();
    QCOMPARE(Company[cpNama], QString("Kedua"));
}

void TestSettingStore::cleanupTestCase()
{
    // m_database stays empty when no server test reached install, and nothing is removed then.
    if (!m_database.isEmpty())
        testdb::Remove(m_database);
}

QTEST_GUILESS_MAIN(TestSettingStore)
#include "tst_settingstore.moc"

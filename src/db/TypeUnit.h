#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// Folders set at start-up and read everywhere. Each ends with a '/'.
extern QString AppDir;    // folder of the program file
extern QString ReportDir; // AppDir + "report/": report and document templates
extern QString ImageDir;  // AppDir + "images/": the background picture

// Sets the three folders from the program's own folder.
void SetAppDirs(const QString& programDir);

// ---- Settings store globals (loaded from and saved to the `setting` table) ----

// The company profile fields. The stored key of each is its name without "cp".
enum NCompany
{
    cpNama,
    cpAlamat,
    cpTelp,
    cpFax,
    cpPimpinan
};
constexpr int CompanyCount = cpPimpinan + 1;
extern QString Company[CompanyCount];
// "Nama", "Alamat", "Telp", "Fax", "Pimpinan".
QString CompanyKey(NCompany field);

// Numeric settings. The stored key of each is its name without "sn".
enum NNumeric
{
    snNoNota
};
constexpr int NumericCount = snNoNota + 1;
extern double Numeric[NumericCount];
// "NoNota".
QString NumericKey(NNumeric field);

// The company logo as JPEG bytes; empty when there is no logo.
extern QByteArray LogoStream;

// ---- Document kinds shared by numbering, printing and the program settings ----

// The kind id is the `tempnomor`.`idnomor` of its counter and the kind printed by PrintNota.
enum NDocumentKind
{
    dkBarangKeluar = 1,
    dkTerima = 2,
    dkPenyesuaian = 3,
    dkMutasi = 4,
    dkReturKeluar = 5,
    dkReturTerima = 6,
    dkSuratJalan = 7,
    dkPembayaranHutang = 8,
    dkOrderBeli = 9,
    dkOrderBarangKeluar = 10,
    dkNotaOrderBeli = 11, // display number of purchase orders (no print template)
    dkNotaTerima = 12,    // display number of goods receipts (no print template)
    dkTukarPelanggan = 13,
    dkTukarSupplier = 14,
};
constexpr int DocumentKindFirst = dkBarangKeluar;
constexpr int DocumentKindLast = dkTukarSupplier;

struct TDocumentKind
{
    int id = 0;           // 1..14
    QString tabel;        // counter name by which numbers are drawn ("Terima")
    QString prefix;       // default number prefix ("RI")
    QString templateFile; // print template file name in ReportDir; empty when the kind is not printed
};

// All 14 kinds in id order.
const QVector<TDocumentKind>& DocumentKinds();
// One kind by id; throws EKwError for an id outside 1..14.
const TDocumentKind& DocumentKind(int id);

/*
 * Holds the program-wide folders, settings globals and document-kind table, with lookups by enum
 * or id.
 */
#include "db/TypeUnit.h"

#include "util/KwExceptions.h"

#include <QDir>

QString AppDir;
QString ReportDir;
QString ImageDir;

QString Company[CompanyCount];
double Numeric[NumericCount] = {0};
QByteArray LogoStream;

void SetAppDirs(const QString& programDir)
{
    // absolutePath has no trailing '/', so one is added: "/opt/app" gives AppDir "/opt/app/" and
    // ReportDir "/opt/app/report/".
    AppDir = QDir(programDir).absolutePath() + "/";
    ReportDir = AppDir + "report/";
    ImageDir = AppDir + "images/";
}

QString CompanyKey(NCompany field)
{
    // The array is indexed by the NCompany value, so this order must match the enum.
    static const char* const keys[CompanyCount] = {"Nama", "Alamat", "Telp", "Fax", "Pimpinan"};
    return QString::fromLatin1(keys[field]);
}

QString NumericKey(NNumeric field)
{
    static const char* const keys[NumericCount] = {"NoNota"};
    return QString::fromLatin1(keys[field]);
}

const QVector<TDocumentKind>& DocumentKinds()
{
    // The list must stay in id order with no gaps, because DocumentKind finds a kind by its
    // position rather than its id field.
    static const QVector<TDocumentKind> kinds = {
        {dkBarangKeluar, "BarangKeluar", "BK", "NotaBarangKeluar.fr3"},
        {dkTerima, "Terima", "RI", "NotaTerima.fr3"},
        {dkPenyesuaian, "Penyesuaian", "PY", "NotaPenyesuaianStok.fr3"},
        {dkMutasi, "Mutasi", "MT", "NotaMutasiStok.fr3"},
        {dkReturKeluar, "ReturKeluar", "RK", "NotaReturBarangKeluar.fr3"},
        {dkReturTerima, "ReturTerima", "RT", "NotaReturTerima.fr3"},
        {dkSuratJalan, "SuratJalan", "SJ", "SuratJalan.fr3"},
        {dkPembayaranHutang, "PembayaranHutang", "PH", "NotaPembayaranHutang.fr3"},
        {dkOrderBeli, "OrderBeli", "BO", "NotaOrderBeli.fr3"},
        {dkOrderBarangKeluar, "OrderBarangKeluar", "OK", "NotaOrderKeluar.fr3"},
        {dkNotaOrderBeli, "NotaOrderBeli", "PO-PM", ""},
        {dkNotaTerima, "NotaTerima", "RI-PM", ""},
        {dkTukarPelanggan, "TukarPelanggan", "PP", "NotaPenukaranPelanggan.fr3"},
        {dkTukarSupplier, "TukarSupplier", "PS", "NotaPenukaranSupplier.fr3"},
    };
    return kinds;
}

const TDocumentKind& DocumentKind(int id)
{
    if (id < DocumentKindFirst || id > DocumentKindLast)
        throw EKwError(QString("Jenis dokumen %1 tidak dikenal").arg(id));
    // The position is id minus DocumentKindFirst: id 13 reads entry 12, which is TukarPelanggan.
    return DocumentKinds().at(id - DocumentKindFirst);
}

/*
 * Builds one item's movement list. SQL makes a "union all" of one select per entry in Kinds,
 * tagging each row with that entry's index as jenis, and Prepare installs TActivityRows as the
 * dataset's rows transform. When the dataset reads, the transform sorts the raw rows newest first
 * and rewrites them into the displayed columns, adding the kind label, the warehouse and unit
 * names, and the item's names. TActivityRows reads the item's names and the whole warehouse and
 * unit tables once, when it is built, so no line needs a join for them. Open runs the same path on
 * a temporary read-only dataset and turns the result into a report table.
 */
#include "stock/ItemActivity.h"

#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "util/KwFunctions.h"

#include <QDateTime>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <limits>

namespace ItemActivity {

namespace {

// One kind of document: its label, its lines joined to its header, and where date, warehouse
// and posting flag come from.
struct TMovementKind
{
    const char* label;
    const char* number; // the header's document number
    const char* from;   // lines l joined with their header h
    const char* date;
    // The SQL expression that gives the movement's warehouse. Because a transfer has two entries,
    // one using the source column and one using the destination column, each transfer line appears
    // twice. Stock taking takes its warehouse from the line rather than the header.
    const char* warehouse;
};

// An entry's index in this array is the jenis number that selectOf writes and that TActivityRows
// turns back into the label, so the order here defines those numbers.
const TMovementKind Kinds[] = {
    {"Barang Keluar", "h.nonota", "keluardetail l join keluar h on h.nonota=l.nonota", "h.tanggal",
     "h.idgudang"},
    {"Penerimaan", "h.nofaktur", "terimadetail l join terima h on h.nofaktur=l.nofaktur", "h.tanggal",
     "h.idgudang"},
    {"Penyesuaian", "h.nostoktaking",
     "stoktaking_detail l join stoktaking h on h.nostoktaking=l.nostoktaking", "h.tanggal", "l.idgudang"},
    {"Mutasi Asal", "h.nomutasistok",
     "mutasistok_detail l join mutasistok h on h.nomutasistok=l.nomutasistok", "h.tanggal",
     "h.idgudang_asal"},
    {"Mutasi Tujuan", "h.nomutasistok",
     "mutasistok_detail l join mutasistok h on h.nomutasistok=l.nomutasistok", "h.tanggal",
     "h.idgudang_tujuan"},
    {"Retur keluar", "h.noreturjual",
     "returkeluar_detail l join returkeluar h on h.noreturjual=l.noreturjual", "h.tanggal",
     "h.idgudangretur"},
    {"Retur terima", "h.noreturbeli",
     "returterima_detail l join returterima h on h.noreturbeli=l.noreturbeli", "h.tanggal", "h.idgudang"},
    {"Pengembalian ke Supplier", "h.nopenukaransupplier",
     "penukaran_supplier_bs l join penukaran_supplier h on h.nopenukaransupplier=l.nopenukaransupplier",
     "h.tglpengembalian", "h.idgudangbs"},
    {"Penukaran dari Supplier", "h.nopenukaransupplier",
     "penukaran_supplier_standart l join penukaran_supplier h on h.nopenukaransupplier=l.nopenukaransupplier",
     "h.tglpenukaran", "h.idgudangstandart"},
    {"Pengembalian dari Pelanggan", "h.nopenukaranpelanggan",
     "penukaran_pelanggan_bs l join penukaran_pelanggan h on h.nopenukaranpelanggan=l.nopenukaranpelanggan",
     "h.tglpengembalian", "h.idgudangbs"},
    {"Penukaran ke Pelanggan", "h.nopenukaranpelanggan",
     "penukaran_pelanggan_standart l join penukaran_pelanggan h "
     "on h.nopenukaranpelanggan=l.nopenukaranpelanggan",
     "h.tglpenukaran", "h.idgudangstandart"},
};

// Runs a query on the program's connection.
QSqlQuery run(const QString& sql)
{
    QSqlQuery q = NewKwQuery();
    // A failed query throws DatabaseError with the query's error instead of returning an inactive
    // query.
    if (!q.exec(sql))
        throw DatabaseError(q.lastError());
    return q;
}

// Names by id of a small table (warehouses, units), read whole.
QHash<qlonglong, QVariant> namesById(const QString& sql)
{
    QHash<qlonglong, QVariant> names;
    QSqlQuery q = run(sql);
    // A null name stays a null QVariant, so the column shows empty rather than an empty string. If
    // an id appears twice, the last row read wins.
    while (q.next())
        names.insert(q.value(0).toLongLong(),
                     q.value(1).isNull() ? QVariant() : QVariant(q.value(1).toString()));
    return names;
}

// Every select returns the same eight columns in NRead's order, which "union all" requires. item,
// from and to arrive already quoted as literals. For example, entry 3 gives jenis 3, its number
// from h.nomutasistok and its warehouse from h.idgudang_asal.
QString selectOf(int i, const QString& item, const QString& from, const QString& to)
{
    const TMovementKind& k = Kinds[i];
    return QStringLiteral("select %1 as jenis, %2 as kodetransaksi, l.kodebarang, %3 as tanggal, "
                          "%4 as idgudang, h.posting, l.qty, l.idsatuan "
                          "from %5 where l.kodebarang=%6 and %3 between %7 and %8")
        .arg(QString::number(i), QLatin1String(k.number), QLatin1String(k.date), QLatin1String(k.warehouse),
             QLatin1String(k.from), item, from, to);
}

// The columns of SQL's rows.
enum NRead
{
    // These must match the select list in selectOf, column for column.
    rJenis,
    rKodeTransaksi,
    rKodeBarang,
    rTanggal,
    rIdGudang,
    rPosting,
    rQty,
    rIdSatuan,
    ReadColumns
};

// Where a date sorts, later dates higher (a null lowest, as the server sorts it).
qint64 sortKey(const QVariant& v)
{
    // The smallest value puts null dates last in the descending sort.
    if (v.isNull())
        return std::numeric_limits<qint64>::min();
    if (v.type() == QVariant::DateTime) {
        const QDateTime t = v.toDateTime();
        // The key is the Julian day times the milliseconds in a day, plus the time of day, so
        // datetimes within one day still sort. For example, day J at 08:30 gives
        // J*86400000+30600000. A plain date sorts as its midnight.
        return t.date().toJulianDay() * 86400000 + t.time().msecsSinceStartOfDay();
    }
    return v.toDate().toJulianDay() * 86400000;
}

// What the list shows of SQL's rows: the kind's label, the warehouse's and the unit's names and
// the item's names put to every line, newest first (lines of one date in the order read).
class TActivityRows
{
public:
    explicit TActivityRows(const QString& item)
    {
        for (const TMovementKind& k : Kinds)
            m_labels << QVariant(QString::fromUtf8(k.label));
        // For an unknown code the query returns no row, and the three names stay null QVariants.
        QSqlQuery q = run(QStringLiteral("select b.nama, t.tipe, m.merk from barang b "
                                         "left join tipe t on t.idtipe=b.idtipe "
                                         "left join merk m on m.idmerk=b.idmerk where b.kodebarang=%1")
                              .arg(item));
        m_item.resize(3);
        if (q.next())
            for (int i = 0; i < 3; ++i)
                if (!q.value(i).isNull())
                    m_item[i] = q.value(i).toString();
        m_warehouses = namesById(QStringLiteral("select idgudang, asalgudang from gudang"));
        m_units = namesById(QStringLiteral("select idsatuan, satuan from satuan"));
    }

    void operator()(TKwRowSet& rows) const
    {
        // A row set of any other shape is left untouched.
        if (rows.columns.size() != ReadColumns)
            return; // not SQL's rows
        std::vector<int> order(size_t(rows.rows));
        std::vector<qint64> keys(size_t(rows.rows));
        for (int r = 0; r < rows.rows; ++r) {
            order[size_t(r)] = r;
            keys[size_t(r)] = sortKey(rows.cells[size_t(r) * ReadColumns + rTanggal]);
        }
        // A stable sort on descending keys keeps rows with equal times in the order they were
        // read.
        std::stable_sort(order.begin(), order.end(),
                         [&keys](int a, int b) { return keys[size_t(a)] > keys[size_t(b)]; });

        const QVector<TKwColumnInfo>& read = rows.columns;
        auto text = [](const char* name) {
            return TKwColumnInfo{QString::fromLatin1(name), TKwFieldType::String, {}, false};
        };
        // The thirteen output columns. The label and the four kinds of name are new String
        // columns; the others keep the column info as read.
        const QVector<TKwColumnInfo> columns = {
            text("jenistransaksi"), read[rKodeTransaksi], read[rKodeBarang], read[rTanggal],  read[rIdGudang],
            text("asalgudang"),     read[rPosting],       read[rQty],        read[rIdSatuan], text("satuan"),
            text("namabarang"),     text("tipe"),         text("merk")};
        std::vector<QVariant> cells;
        cells.reserve(size_t(rows.rows) * size_t(columns.size()));
        auto nameOf = [](const QHash<qlonglong, QVariant>& names, const QVariant& id) {
            return id.isNull() ? QVariant() : names.value(id.toLongLong());
        };
        for (const int r : order) {
            // Cells form one flat vector with ReadColumns cells per row, so row r starts at r*8.
            QVariant* line = rows.cells.data() + size_t(r) * ReadColumns;
            const int kind = line[rJenis].toInt();
            // A jenis outside the label list gives an empty label.
            cells.push_back(kind >= 0 && kind < m_labels.size() ? m_labels.at(kind) : QVariant());
            // Cells are moved out because the old vector is replaced below. idgudang and idsatuan
            // are copied instead of moved, because their names are looked up from them afterwards.
            cells.push_back(std::move(line[rKodeTransaksi]));
            cells.push_back(std::move(line[rKodeBarang]));
            cells.push_back(std::move(line[rTanggal]));
            cells.push_back(line[rIdGudang]);
            cells.push_back(nameOf(m_warehouses, line[rIdGudang]));
            cells.push_back(std::move(line[rPosting]));
            cells.push_back(std::move(line[rQty]));
            cells.push_back(line[rIdSatuan]);
            cells.push_back(nameOf(m_units, line[rIdSatuan]));
            for (const QVariant& name : m_item)
                cells.push_back(name);
        }
        rows.columns = columns;
        rows.cells = std::move(cells);
        // Search texts built for the old cells no longer match them, so they are cleared.
        rows.searchTexts.clear();
    }

private:
    QVariantList m_labels;
    QVector<QVariant> m_item; // namabarang, tipe, merk
    QHash<qlonglong, QVariant> m_warehouses, m_units;
};

} // namespace

QString SQL(const QString& kodebarang, const TRegisterPeriod& period)
{
    const QString item = QuotedSQL(kodebarang);
    const QString from = QuotedDate(QStringLiteral("yyyy-mm-dd"), period.from);
    const QString to = QuotedDate(QStringLiteral("yyyy-mm-dd"), period.to);
    QStringList selects;
    for (int i = 0; i < int(sizeof(Kinds) / sizeof(Kinds[0])); ++i)
        selects << selectOf(i, item, from, to);
    return selects.join(QStringLiteral(" union all "));
}

void Prepare(TKwDataset& list, const QString& kodebarang, const TRegisterPeriod& period)
{
    const QString sql = SQL(kodebarang, period);
    // The dataset is closed and given new SQL only when the text changed, so a repeated call with
    // the same item and period leaves an open dataset open. The transform is replaced on every
    // call, so the names are read again each time.
    if (list.sql() != sql) {
        list.close();
        list.setSQL(sql);
    }
    // every line is of the one item: its names are read once, not joined to each line; the
    // warehouses' and units' names likewise, and the lines are put in order here
    list.setRowsTransform(TActivityRows(QuotedSQL(kodebarang)));
}

TKwReportTablePtr Open(const QString& kodebarang, const TRegisterPeriod& period)
{
    TKwDataset list;
    list.setReadOnly(true);
    Prepare(list, kodebarang, period);
    list.open();
    return TKwReportTable::fromDataset(list);
}

Decimal TotalStock(const QString& kodebarang)
{
    // The WHERE test on b.grup drops every card row whose item is missing or outside "Stok", and
    // COALESCE then returns 0.
    return KwDB->GetDecimal(
        QStringLiteral(
            " select COALESCE(Sum(ks.stok_in-ks.stok_out),0) from kartu_stok ks LEFT JOIN barang b "
            "ON b.kodebarang=ks.kodebarang where ks.kodebarang=%1 and b.grup='Stok'")
            .arg(QuotedSQL(kodebarang)));
}

QString TemplateName()
{
    return QStringLiteral("DataAktifitasBarang.fr3");
}

QString Alias()
{
    return QStringLiteral("LaporanAktifitasBarang");
}

} // namespace ItemActivity

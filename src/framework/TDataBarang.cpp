/*
 * Fills a TDataBarang from the current row of a picker's dataset, looking up each column by name.
 * The small helpers accept a column the list does not select: a missing column gives an empty
 * string, QVariant(0) or a default Decimal. Only text() reads a null field through asString()
 * without testing for null first.
 */
#include "framework/TDataBarang.h"

#include "db/KwDataset.h"

namespace {
QString text(const TKwDataset& row, const char* name)
{
    // A null pointer here means the column is not in the list, and the result is an empty string.
    const TKwField* f = row.findField(QLatin1String(name));
    return f ? f->asString() : QString();
}

QVariant integer(const TKwDataset& row, const char* name)
{
    const TKwField* f = row.findField(QLatin1String(name));
    // Gives QVariant(0) for a missing or null column, never an invalid QVariant, so idkategori and
    // the flags always hold an int.
    return QVariant(f && !f->isNull() ? f->asInteger() : 0);
}

QVariant columnText(const TKwDataset& row, const char* name)
{
    const TKwField* f = row.findField(QLatin1String(name));
    // Keeps the column as text, unlike integer(); idmerk and idtipe are read through this, with an
    // empty string when the column is missing or null.
    return QVariant(f && !f->isNull() ? f->asString() : QString());
}

Decimal amount(const TKwDataset& row, const char* name)
{
    const TKwField* f = row.findField(QLatin1String(name));
    // Reads the field's raw value rather than its text; a missing or null column gives a
    // default-constructed Decimal.
    return f && !f->isNull() ? Decimal::fromVariant(f->value()) : Decimal();
}
} // namespace

TDataBarang TDataBarang::FromRow(const TKwDataset& row)
{
    TDataBarang d;
    d.kodebarang = text(row, "kodebarang");
    d.barcode = text(row, "barcode");
    d.nama = text(row, "nama");
    d.memo = text(row, "memo");
    d.grup = text(row, "grup");
    d.satuan = text(row, "satuan");
    d.idkategori = integer(row, "idkategori");
    d.idsatuan = integer(row, "idsatuan");
    d.idmerk = columnText(row, "idmerk");
    d.merk = text(row, "merk");
    d.idtipe = columnText(row, "idtipe");
    d.tipe = text(row, "tipe");
    d.berpajak = integer(row, "berpajak");
    d.multisatuan = integer(row, "multisatuan");
    d.konsinyasi = integer(row, "konsinyasi");
    d.tutup = integer(row, "tutup");
    d.hargapokok = amount(row, "hargapokok");
    d.hargajual = amount(row, "hargajual");
    d.idgudang = integer(row, "idgudang");
    d.asalgudang = text(row, "asalgudang");
    d.totalstok = amount(row, "totalstok");
    d.stokorder = amount(row, "stokorder");
    return d;
}

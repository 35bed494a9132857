/*
 * Builds the "Sortir >>" categories of the outgoing registers. Each category pairs a caption and a
 * SQL condition prefix with a picker callback. The callback turns the typed text into the chosen
 * key and display name, and returns false when nothing was chosen. Translated rewrites the panel's
 * finished conditions for another query whose table aliases differ.
 */
#include "outgoing/ui/OutgoingCategories.h"

#include "framework/TDataBarang.h"
#include "framework/ui/TfrmCariBarang.h"
#include "master/MasterRecords.h"
#include "master/ui/TfrmDataGudang.h"
#include "master/ui/TfrmDataKaryawan.h"
#include "master/ui/TfrmDataMerk.h"
#include "master/ui/TfrmDataTipe.h"

#include <QMap>

namespace OutgoingCategories {

TRegisterCategory Gudang(const QString& condition)
{
    // The callback runs the warehouse picker with the typed text k. On a choice, it fills the key
    // with the warehouse id and the name with asalgudang.
    return {"Per Gudang", condition, [](const QString& k, QVariant& key, QString& name) {
                TDataGudang d;
                if (!CariGudang(k, d))
                    return false;
                key = d.idgudang;
                name = d.asalgudang;
                return true;
            }};
}

TRegisterCategory Merk(const QString& condition)
{
    return {"Per Merk", condition, [](const QString& k, QVariant& key, QString& name) {
                TDataMerk d;
                if (!CariMerk(k, d))
                    return false;
                key = d.idmerk;
                name = d.merk;
                return true;
            }};
}

TRegisterCategory Tipe(const QString& condition)
{
    return {"Per Tipe", condition, [](const QString& k, QVariant& key, QString& name) {
                TDataTipe d;
                if (!CariTipe(k, d))
                    return false;
                key = d.idtipe;
                name = d.tipe;
                return true;
            }};
}

TRegisterCategory Pemohon(const QString& condition)
{
    return {"Per Pemohon", condition, [](const QString& k, QVariant& key, QString& name) {
                TDataKaryawan d;
                if (!CariKaryawan(k, d))
                    return false;
                key = d.idkaryawan;
                name = d.nama;
                return true;
            }};
}

TRegisterCategory Barang(const QString& condition)
{
    return {"Per Barang", condition, [](const QString& k, QVariant& key, QString& name) {
                TDataBarang d;
                // The picker's return value is not used here. A choice is judged by a non-empty
                // kodebarang, and the extra clause groups the picker's list by item code.
                CariBarang(k, " group by kodebarang ", d);
                // Without a choice, the key is left as a null QVariant.
                key = d.kodebarang.isEmpty() ? QVariant() : QVariant(d.kodebarang);
                name = d.nama;
                return !d.kodebarang.isEmpty();
            }};
}

QString Translated(const QStringList& conditions, const QMap<QString, QString>& columns)
{
    QString out;
    for (const QString& c : conditions) {
        // Only the text before the first " = " is mapped. The rest, value included, is kept. With
        // the map {g.idgudang → j.idgudang}, "g.idgudang = 3" becomes " AND j.idgudang = 3". A
        // column not in the map passes through unchanged.
        const int at = c.indexOf(" = ");
        const QString column = c.left(at).trimmed();
        out += " AND " + columns.value(column, column) + c.mid(at);
    }
    return out;
}

} // namespace OutgoingCategories

/*
 * Shows the customers through TfrmMasterTable's spec: identity card, name, address, phone, sex,
 * job, price level and receivable limit. The grid shows only the key, name and phone. The same
 * window opens from the menu or as a chooser that fills a TDataPelanggan.
 */
#include "master/ui/TfrmDataPelanggan.h"

#include "framework/ui/MenuWindow.h"
#include "master/ui/MasterPick.h"

TfrmDataPelanggan::TfrmDataPelanggan(QWidget* parent) : TfrmMasterTable(parent)
{
    TMasterSpec s;
    s.caption = "Data Pemohon";
    s.action = "_Pelanggan";
    s.menuId = MenuId;
    s.sql = "select * from pelanggan";
    s.report = "DataPelanggan.fr3";
    s.alias = "Pelanggan";
    s.columns = {{"idpelanggan", "Id"},
                 TKwColumn::Hidden("noktp"),
                 {"nama"},
                 TKwColumn::Hidden("alamat"),
                 {"telp"},
                 TKwColumn::Hidden("jeniskelamin"),
                 TKwColumn::Hidden("pekerjaan")};
    // The price levels are labelled "1" to "16", and each carries its number as data. Picking "3"
    // therefore stores 3 in idharga, not the list position 2.
    QStringList levels;
    QVariantList levelData;
    for (int level = 1; level <= 16; ++level) {
        levels << QString::number(level);
        levelData << level;
    }
    s.fields = {{"Nomor KTP", "noktp"},
                {"Nama", "nama"},
                {"Alamat", "alamat", TMasterField::Memo},
                {"Telp", "telp"},
                {"Jenis Kelamin", "jeniskelamin", TMasterField::List, {"Laki-laki", "Perempuan"}},
                {"Pekerjaan", "pekerjaan"},
                {"Harga Jual   #", "idharga", TMasterField::List, levels, levelData},
                {"Max Piutang", "maxpiutang", TMasterField::Number}};
    // Only the identity card number and the name are required; the other fields may stay empty.
    s.required = {{"noktp", "Nomor KTP"}, {"nama", "Nama Pelanggan"}};
    s.minimumSize = QSize(893, 500);
    Setup(s);
}

TfrmDataPelanggan* ShowDataPelanggan()
{
    return ShowMenuWindow<TfrmDataPelanggan>(TfrmDataPelanggan::MenuId, TMdiFrame::MainAction("_Pelanggan"));
}

bool CariPelanggan(const QString& searchText, TDataPelanggan& data)
{
    // The key is cleared first, so it stays null when the chooser is cancelled.
    data.idpelanggan = QVariant();
    return PickMaster<TfrmDataPelanggan>(searchText, data, &ReadDataPelanggan);
}

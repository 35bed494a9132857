#pragma once

#include <QIcon>
#include <QPixmap>

// Indices of the framework's button image list. Every framework button and action
// takes its icon from here by index.
enum NButtonImage
{
    biClose = 0,
    biTambah = 1,
    biUbah = 2,
    biHapus = 3,
    biRefresh = 4,
    biLihatDetail = 5,
    biCetak = 6,
    biSimpan = 7, // also reprint (Cetak Nota)
    biOK = 8,     // also choose (Pilih) and post of the edit panel
    biBatal = 9,
    biPratinjau = 10,
    biCari = 11,
    biLayout = 12,
    biHariIni = 13, // this month, today
    biSebelum = 14, // previous month / day
    biBerikut = 15, // next month / day
    biExport = 16,
    biFilter = 17,
    biAtas = 18,
    biBawah = 19,
    biTambahBaris = 20,
    biHapusBaris = 21,
    biInfo = 22,
    biPilihFile = 23,
};

// The button image list: 24 pictures drawn in one style, each in a normal and a
// disabled half (the grey copy of the normal one).
class ButtonImages
{
public:
    static int count() { return 24; }
    // The normal picture of an index at the given size (16 for buttons); a null pixmap
    // for an index outside the list.
    static QPixmap normal(int index, int size = 16);
    // The grey copy of the normal picture.
    static QPixmap disabled(int index, int size = 16);
    // An icon carrying both halves (Normal and Disabled modes) at 16 and 32 pixels.
    static QIcon icon(int index);
};

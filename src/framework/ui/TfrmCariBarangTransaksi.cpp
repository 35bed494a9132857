/*
 * Builds the document-line picker, a list window in pick mode over the lines of an earlier
 * document, and runs it modally through CariBarangTransaksi. The query comes from
 * CariBarangSQL::Transaksi with the caller's kind and suffix. The chosen row is copied into the
 * result only when ExecPick reports a pick. The "(" key is handled by the same function as in the
 * item picker.
 */
#include "framework/ui/TfrmCariBarangTransaksi.h"

#include "framework/CariBarangSQL.h"
#include "framework/ui/MenuWindow.h"
#include "framework/ui/TfrmCariBarang.h"

#include <QLineEdit>

TfrmCariBarangTransaksi::TfrmCariBarangTransaksi(QWidget* parent) : TfrmData(parent)
{
    setObjectName("frmCariBarangTransaksi");
    setWindowTitle("Cari Barang");
    ShowTitleOfAction(TMdiFrame::MainAction("_Barang"));
    pnlButton->setVisible(false);
    qryDaftar->setReadOnly(true);
    dbgDaftar->setColumns({TKwColumn::Hidden("kodebarang"),
                           {"kodebarang", "Kode Barang"},
                           {"nama", "Nama Barang"},
                           TKwColumn::Hidden("idsatuan"),
                           {"satuan", "Satuan"},
                           {"qty", "Qty"},
                           {"harganota", "Harga"}});
    edtKeyword->installEventFilter(this);
}

bool TfrmCariBarangTransaksi::eventFilter(QObject* watched, QEvent* event)
{
    if (PickerParenthesisKey(this, watched, event))
        return true;
    return TfrmData::eventFilter(watched, event);
}

void CariBarangTransaksi(const QString& searchText, const QString& kind, const QString& sqlSuffix,
                         TDataBarangTransaksi& data)
{
    // Emptied first, so the caller can tell a cancelled pick from a chosen line.
    data.kodebarang.clear();
    TfrmCariBarangTransaksi picker;
    picker.qryDaftar->setSQL(CariBarangSQL::Transaksi(kind, sqlSuffix));
    if (picker.ExecPick(searchText))
        data = TDataBarangTransaksi::FromRow(*picker.qryDaftar);
}

/*
 * Builds the item picker on the list window and runs it as a modal chooser. CariBarang clears the
 * result, sets the picker's query to the shared base SQL plus the caller's suffix, and lets
 * ExecPick show the picker. It copies the chosen row into the result only when a row was picked.
 * The picker's event filter first offers each event to PickerParenthesisKey, which the
 * document-line picker shares, and otherwise falls back to the list window's own search keys.
 */
#include "framework/ui/TfrmCariBarang.h"

#include "framework/CariBarangSQL.h"
#include "framework/ui/MenuWindow.h"

#include <QKeyEvent>
#include <QLineEdit>

bool PickerParenthesisKey(TfrmData* picker, QObject* watched, QEvent* event)
{
    // Only a key press in the search box is handled here; every other event goes on to the list
    // window's filter unchanged.
    if (watched != picker->edtKeyword || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->text() != QLatin1String("("))
        return false;
    // Returning true consumes the key, so the "(" has to be inserted by hand. The search timer is
    // started here as well, because the box's own KeyRelease handling in TfrmData does not see
    // this key once the focus has moved to the grid.
    picker->edtKeyword->insert(QStringLiteral("("));
    picker->tmrCari->start();
    picker->dbgDaftar->setFocus();
    return true;
}

TfrmCariBarang::TfrmCariBarang(QWidget* parent) : TfrmData(parent)
{
    setObjectName("frmCariBarang");
    setWindowTitle("Cari Barang");
    setMinimumSize(600, 400);
    ShowTitleOfAction(TMdiFrame::MainAction("_Barang"));
    pnlButton->setVisible(false);
    qryDaftar->setReadOnly(true);
    dbgDaftar->setColumns({{"kodebarang", "Kode Barang"},
                           {"nama", "Nama"},
                           {"asalgudang", "Gudang"},
                           TKwColumn::Hidden("hargajual"),
                           {"totalstok", "Stok"},
                           {"satuan", "Satuan"},
                           {"merk", "Merk"},
                           {"tipe", "Tipe"},
                           {"kategori", "Kategori"}});
    edtKeyword->installEventFilter(this);
}

bool TfrmCariBarang::eventFilter(QObject* watched, QEvent* event)
{
    if (PickerParenthesisKey(this, watched, event))
        return true;
    return TfrmData::eventFilter(watched, event);
}

void CariBarang(const QString& searchText, const QString& sqlSuffix, TDataBarang& data)
{
    // Cleared first, so an empty kodebarang tells the caller that nothing was chosen, whatever the
    // struct held before.
    data.kodebarang.clear();
    TfrmCariBarang picker;
    // Set before ExecPick, which reads the list with this SQL; the suffix is appended as it is, so
    // it must begin with its own space.
    picker.qryDaftar->setSQL(CariBarangSQL::Base() + sqlSuffix);
    if (picker.ExecPick(searchText))
        data = TDataBarang::FromRow(*picker.qryDaftar);
}

/*
 * Builds and drives the header widgets and the line grid shared by the outgoing entry windows. The
 * factories create named, parented widgets. ConnectReference ties the reference tick box to its
 * field. ChooseEmployee and ShowEmployee keep an employee lookup and its department field in step:
 * the first from the picker, the second from a stored id.
 */
#include "outgoing/ui/OutgoingFields.h"

#include "framework/ui/TKwLookupEdit.h"
#include "master/MasterRecords.h"
#include "master/ui/TfrmDataKaryawan.h"
#include "trade/ui/TTradeLineGrid.h"
#include "util/ui/KwInputs.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QToolButton>

namespace OutgoingFields {

QDateEdit* DateField(QWidget* parent, const QString& name)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setDisplayFormat("dd MMMM yyyy");
    d->setCalendarPopup(true);
    // SetDateField applies the application's shared date-field setup after the format and popup
    // are set.
    SetDateField(d);
    return d;
}

TKwLookupEdit* Lookup(QWidget* parent, const QString& name)
{
    auto* l = new TKwLookupEdit(parent);
    l->setObjectName(name);
    return l;
}

QLineEdit* ReadOnly(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

void ConnectReference(QCheckBox* box, QLineEdit* field)
{
    // The field is emptied on both ticking and unticking. A reference typed, then unticked and
    // ticked again, is lost.
    QObject::connect(box, &QCheckBox::toggled, field, [field](bool on) {
        field->setEnabled(on);
        field->clear();
    });
}

bool ChooseEmployee(TKwLookupEdit* field, QLineEdit* dept)
{
    TDataKaryawan d;
    // A picker that returns a record without an id counts as no choice, and the fields are left
    // untouched.
    if (!CariKaryawan(field->text(), d) || d.idkaryawan.isNull())
        return false;
    field->setKey(d.idkaryawan, d.nama);
    dept->setText(d.namadepartemen);
    return true;
}

void ShowEmployee(const QVariant& idkaryawan, TKwLookupEdit* field, QLineEdit* dept)
{
    // Both fields are cleared first, so an employee that is missing or cannot be read leaves them
    // empty rather than stale.
    field->clear();
    dept->clear();
    TDataKaryawan d;
    if (idkaryawan.isNull() || !BacaKaryawan(idkaryawan, d))
        return;
    field->setKey(d.idkaryawan, d.nama);
    dept->setText(d.namadepartemen);
}

void ShowOutgoingColumns(TTradeLineGrid* grid, bool withOpenQuantity)
{
    auto col = [](const QString& field, const QString& title, int width, bool readOnly = false) {
        TKwColumn c(field, title, width);
        c.readOnly = readOnly;
        return c;
    };
    // Order on screen: code, name, stock, the open quantity (goods out only), quantity, unit, then
    // memo and group.
    QVector<TKwColumn> columns{col("kodebarang", "Kode", 100), col("namabarang", "Nama Barang", 240, true),
                               col("qtyada", "Tersedia", 80, true)};
    if (withOpenQuantity)
        columns << col("qtykurang", "Qty Kurang", 85, true);
    columns << col("qty", "Qty", 80) << col("satuan", "Satuan", 80);
    // The amounts are computed and stored all the same, out of sight.
    for (const char* hidden : {"hargajual", "diskpersen", "disknominal", "disknilai", "diskabc",
                               "diskabcnominal", "disktotal", "subtotal"})
        columns << TKwColumn::Hidden(hidden);
    columns << col("memo", "Memo", 180) << col("grup", "Grup", 70, true);
    grid->setColumns(columns);
}

} // namespace OutgoingFields

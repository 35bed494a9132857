#pragma once

#include <QString>
#include <QVariant>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QWidget;
class TKwLookupEdit;
class TTradeLineGrid;

// The fields the two outgoing entry windows share.
namespace OutgoingFields {

QDateEdit* DateField(QWidget* parent, const QString& name);
TKwLookupEdit* Lookup(QWidget* parent, const QString& name);
// A read-only field out of the Tab order ("Dept.").
QLineEdit* ReadOnly(QWidget* parent, const QString& name);
// The reference: a tick box before its field; ticking or unticking enables or disables the
// field and empties it.
void ConnectReference(QCheckBox* box, QLineEdit* field);

// Opens the employee picker with the field's text; on a choice the field shows the employee
// and `dept` the department of his position, and true is returned.
bool ChooseEmployee(TKwLookupEdit* field, QLineEdit* dept);
// Shows a stored employee and his department (nothing for a null key).
void ShowEmployee(const QVariant& idkaryawan, TKwLookupEdit* field, QLineEdit* dept);

// The line grid of an outgoing document: every price, discount and amount column hidden; the
// stock ("Tersedia"), with goods out the open quantity ("Qty Kurang"), and the item group shown
// read-only.
void ShowOutgoingColumns(TTradeLineGrid* grid, bool withOpenQuantity);

} // namespace OutgoingFields

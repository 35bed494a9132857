#pragma once

#include <QString>
#include <QStringList>

// The items of a document are locked (their `barang` rows, in code order) at the start of
// every save that books stock, before its lines are written or its old stock-card rows are
// deleted. Writing a line takes a shared lock on its item; two saves that both hold one on
// the same item deadlock as soon as one of them needs the item itself (a receipt writes the
// item's cost price). Taken first and in one order, the locks make the second save wait for
// the first instead. The stock-card procedures lock the same rows in the same order, so a
// posting from a register (whose lines were written before) waits the same way.
//
// A document whose lines book no stock (an order) takes shared locks in the same order
// first, so that its lines never hold one item while waiting for another.
namespace ItemLock {

enum Mode
{
    Exclusive, // a document that books stock
    Shared     // a document with item lines and no stock-card rows
};

// The statement that locks the items (duplicates and blanks ignored); empty without items.
QString LockSQL(const QStringList& itemCodes, Mode mode = Exclusive);

// Locks the items on the program's connection, inside the caller's transaction: call it
// with every item of the document as stored and as it is about to be saved.
void Lock(const QStringList& itemCodes, Mode mode = Exclusive);

} // namespace ItemLock

#pragma once

#include "framework/DocumentDef.h"

#include <QJsonObject>
#include <QJsonValue>

class TDocument;

// A document as a file, the shape `tokora-admin doc` reads and prints: one JSON object whose
// keys are columns of the header table, and for each line table a key named after it holding
// an array of objects keyed by its column names:
//   {"idsupplier": 3, "tanggal": "2026-03-02", "terimadetail": [{"kodebarang": "A1", "qty": "2"}]}
// Amounts and quantities are decimal strings or numbers, dates yyyy-mm-dd (date-times may add
// hh:mm:ss), ids numbers, null for none.
namespace DocumentFile {

// Fills the document from a file. With the document-number key naming a stored document,
// that document is loaded first and the file changes it; without it a new document is
// started. Values the program computes are ignored; a key that is no column of the document
// is refused (EKwError). A line table given in the file replaces the document's lines; the
// document's CompleteFromFile fills in what the program computes for them.
void Read(TDocument& document, const QJsonObject& file);

// A stored document in the same shape, computed columns included.
QJsonObject Show(const TDocumentDef& def, const QString& number);

// One value as the file gives it, for a column of that kind; EKwError names the column.
QVariant FromJson(TColumnKind kind, const QJsonValue& value, const QString& column);
QJsonValue ToJson(TColumnKind kind, const QVariant& value);

} // namespace DocumentFile

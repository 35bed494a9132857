#pragma once

#include "framework/ui/TRegisterCategoryPanel.h"

// The pickers behind the outgoing registers' "Sortir >>" categories.
namespace OutgoingCategories {

TRegisterCategory Gudang(const QString& condition);
TRegisterCategory Merk(const QString& condition);
TRegisterCategory Tipe(const QString& condition);
TRegisterCategory Pemohon(const QString& condition);
TRegisterCategory Barang(const QString& condition);

// The panel's conditions for another query: each condition's column (the text before " = ")
// replaced by the column of the same meaning there, each preceded by " AND ".
QString Translated(const QStringList& conditions, const QMap<QString, QString>& columns);

} // namespace OutgoingCategories

#pragma once

#include "framework/TDataBarang.h"
#include "framework/ui/TfrmData.h"

// The item picker: items with their warehouse, stock, unit, brand, type and category, in
// pick mode. Typing "(" in the search box also moves to the grid.
class TfrmCariBarang : public TfrmData
{
    Q_OBJECT
public:
    explicit TfrmCariBarang(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Lets the user choose an item: the list is the picker's query followed by the caller's
// suffix (" group by kodebarang", " and bs.idgudang=1", or a union of the caller's own that
// delivers the same columns in the same order). The result's kodebarang stays empty when
// nothing was chosen.
void CariBarang(const QString& searchText, const QString& sqlSuffix, TDataBarang& data);

// The "(" key of both pickers: the character is typed and the focus moves to the grid.
bool PickerParenthesisKey(TfrmData* picker, QObject* watched, QEvent* event);

#pragma once

#include "framework/ui/KwDBGrid.h"

class TKwField;

// Cells of an editable dataset grid: numbers are edited the Indonesian way ("1.234,5"), take
// digits only (as many as their field holds) and are written back as plain numbers; a text
// that is not a number is refused with a message naming the column. Check-box columns are
// drawn as TKwCheckDelegate draws them.
class TKwCellDelegate : public TKwCheckDelegate
{
    Q_OBJECT
public:
    using TKwCheckDelegate::TKwCheckDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // The same steps for other delegates with number cells (a document's line grid).
    // A number editor for a field (digits by its kind).
    static QWidget* CreateNumberEditor(QWidget* parent, const TKwField* field);
    // The cell's plain value (EditRole) as the user edits it.
    static void SetNumberEditorData(QWidget* editor, const QVariant& plain);
    // Reads the typed text into the model as a plain number (empty: null); a wrong text is
    // reported ("<caption> harus berupa angka, misalnya 1.234,5") and the cell keeps its value.
    static void SetNumberModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index,
                                   const QString& caption);
};

/*
 * Gives dataset grid cells a line-edit number editor when the column's field in a TKwDatasetModel
 * is numeric, and leaves every other cell to TKwCheckDelegate. The three overrides share the
 * numericFieldOf test, so a cell goes the number way in all of them or in none. The static helpers
 * carry the steps so other delegates can reuse them: CreateNumberEditor builds the edit,
 * SetNumberEditorData fills it from the cell's EditRole value, and SetNumberModelData parses the
 * typed text back into the model.
 */
#include "framework/ui/TKwCellDelegate.h"

#include "db/KwField.h"
#include "util/KwFunctions.h"
#include "util/KwNumber.h"
#include "util/ui/KwInputs.h"

#include <QLineEdit>

namespace {

// Null when the model is not a TKwDatasetModel or the column's field is missing or not numeric.
const TKwField* numericFieldOf(const QModelIndex& index)
{
    const auto* model = qobject_cast<const TKwDatasetModel*>(index.model());
    const TKwField* f = model ? model->fieldAt(index.column()) : nullptr;
    return f && f->isNumeric() ? f : nullptr;
}

} // namespace

QWidget* TKwCellDelegate::CreateNumberEditor(QWidget* parent, const TKwField* field)
{
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    // A null field counts as whole. Whole kinds pass 10 and 0 to SetNumberEdit, while Decimal and
    // Float fields pass 15 and 4.
    const bool whole =
        field && field->type() != TKwFieldType::Decimal && field->type() != TKwFieldType::Float;
    SetNumberEdit(edit, whole ? 10 : 15, whole ? 0 : 4, true);
    return edit;
}

void TKwCellDelegate::SetNumberEditorData(QWidget* editor, const QVariant& plain)
{
    // A null value shows as empty text.
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->setText(plain.isNull() ? QString() : KwNumber::EditText(plain.toString()));
}

void TKwCellDelegate::SetNumberModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index,
                                         const QString& caption)
{
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit)
        return;
    const QString typed = edit->text().trimmed();
    QString plain;
    // Empty text writes a null. Text that ParseTyped rejects writes nothing, so the cell keeps its
    // old value after the warning.
    if (typed.isEmpty()) {
        model->setData(index, QVariant());
    } else if (KwNumber::ParseTyped(typed, &plain)) {
        model->setData(index, plain);
    } else {
        // Called by Qt's view: reported here, never thrown into Qt.
        ShowWarning(caption + " harus berupa angka, misalnya 1.234,5");
    }
}

QWidget* TKwCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    if (const TKwField* f = numericFieldOf(index))
        return CreateNumberEditor(parent, f);
    return TKwCheckDelegate::createEditor(parent, option, index);
}

void TKwCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (numericFieldOf(index)) {
        SetNumberEditorData(editor, index.data(Qt::EditRole));
        return;
    }
    TKwCheckDelegate::setEditorData(editor, index);
}

void TKwCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (numericFieldOf(index)) {
        // The column's header text names the column in the warning.
        SetNumberModelData(editor, model, index,
                           model->headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString());
        return;
    }
    TKwCheckDelegate::setModelData(editor, model, index);
}

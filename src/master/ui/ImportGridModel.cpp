/*
 * Shows the staging dataset as a grid in which only the columns the import staging knows are
 * editable. data turns stored values into the spreadsheet's text form for editing, and setData
 * runs typed text back through the staging's ConvertText before posting it into the dataset row.
 * Both map a grid column to a field name and then to a staging column through importColumn.
 */
#include "master/ui/ImportGridModel.h"

#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "master/ImportStaging.h"

#include <QDate>
#include <QDateTime>

TImportGridModel::TImportGridModel(TKwDataset* ds, const TImportStaging* staging, QObject* parent)
    : TKwDatasetModel(ds, parent), m_staging(staging)
{
}

int TImportGridModel::importColumn(int gridColumn) const
{
    const TKwField* f = fieldAt(gridColumn);
    // Returns -1 both for a grid column without a field and for a field the staging does not know;
    // data, setData and flags treat both cases alike.
    return f ? m_staging->columnIndex(f->fieldName()) : -1;
}

QVariant TImportGridModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::EditRole)
        return TKwDatasetModel::data(index, role);
    const QVariant v = TKwDatasetModel::data(index, Qt::EditRole);
    const int column = importColumn(index.column());
    if (v.isNull() || column < 0)
        return v.isNull() ? QVariant(QString()) : v;
    // Edited as the spreadsheet writes it, so that the reading rules accept it back.
    switch (m_staging->columnType(column).kind()) {
    case TImportColumnType::Decimal:
    case TImportColumnType::Float: {
        // Trailing zeros are cut only after a decimal point: "1234.500" becomes "1234.5" and then
        // "1234,5", and "12.000" becomes "12", while "100" stays "100".
        QString plain = v.toString();
        if (plain.contains('.')) {
            while (plain.endsWith('0'))
                plain.chop(1);
            if (plain.endsWith('.'))
                plain.chop(1);
        }
        return plain.replace('.', ',');
    }
    case TImportColumnType::Date:
        return v.toDate().toString("dd/MM/yyyy");
    case TImportColumnType::DateTime:
        return v.toDateTime().toString("dd/MM/yyyy HH:mm:ss");
    default:
        return v.toString();
    }
}

bool TImportGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int column = importColumn(index.column());
    TKwDataset* ds = dataset();
    if (role != Qt::EditRole || column < 0 || !ds)
        return false;
    try {
        const QVariant v = m_staging->ConvertText(column, value.toString());
        ds->setRecNo(index.row());
        ds->edit();
        // fieldAt cannot be null here, because importColumn returns a column only for a grid
        // column that has a field.
        ds->field(fieldAt(index.column())->index())->setValue(v);
        ds->post();
        return true;
    } catch (const std::exception& e) {
        // The row is cancelled only if editing had begun before the throw, since ConvertText can
        // fail before edit is called.
        if (ds->isEditing())
            ds->cancel();
        ShowDBError(nullptr, e);
        return false;
    }
}

QVariant TImportGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return TKwDatasetModel::headerData(section, orientation, role);
}

Qt::ItemFlags TImportGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = TKwDatasetModel::flags(index);
    if (index.isValid() && importColumn(index.column()) >= 0)
        f |= Qt::ItemIsEditable;
    return f;
}

/*
 * Presents a dataset's rows to Qt views by reading each value from the dataset on request, and
 * turns the dataset's reset and row signals into the model's begin/end notifications. Columns come
 * from setColumns or, when none are given, from the dataset's field names, which are re-read at
 * every reset. After either, rebindFields maps each column to a field index, and data, flags and
 * setData look fields up through that map. In-place edits go through setData, which moves the
 * dataset to the row, puts it into change mode and writes the field.
 */
#include "framework/ui/KwDatasetModel.h"

#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "util/KwExceptions.h"

#include <QFont>

TKwDatasetModel::TKwDatasetModel(TKwDataset* ds, QObject* parent) : QAbstractTableModel(parent), m_ds(ds)
{
    // m_resetting pairs one beginResetModel with one endResetModel. A second aboutToReset before
    // reset is ignored, and a reset without a preceding aboutToReset only resyncs the columns.
    connect(ds, &TKwDataset::aboutToReset, this, [this]() {
        if (m_resetting)
            return;
        m_resetting = true;
        beginResetModel();
    });
    connect(ds, &TKwDataset::reset, this, [this]() {
        // Columns are resynced before endResetModel, so views already see the new column count
        // when the reset ends.
        syncColumns();
        if (m_resetting) {
            m_resetting = false;
            endResetModel();
        }
    });
    // Each of these signals covers one row, so the same position is passed as first and last.
    connect(ds, &TKwDataset::rowAboutToBeInserted, this, [this](int pos) { beginInsertRows({}, pos, pos); });
    connect(ds, &TKwDataset::rowInserted, this, [this](int) { endInsertRows(); });
    connect(ds, &TKwDataset::rowAboutToBeRemoved, this, [this](int pos) { beginRemoveRows({}, pos, pos); });
    connect(ds, &TKwDataset::rowRemoved, this, [this](int) { endRemoveRows(); });
    connect(ds, &TKwDataset::rowValuesChanged, this, [this](int pos) {
        // Skips positions outside the current row count, and an empty column set, where index(pos,
        // -1) would be invalid.
        if (pos >= 0 && pos < rowCount() && columnCount() > 0)
            emit dataChanged(index(pos, 0), index(pos, columnCount() - 1));
    });
    syncColumns();
}

void TKwDatasetModel::setColumns(const QVector<TKwColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    // An empty list switches back to automatic columns, one per field.
    m_autoColumns = columns.isEmpty();
    syncColumns();
    endResetModel();
}

void TKwDatasetModel::syncColumns()
{
    if (m_autoColumns && m_ds) {
        const QStringList names = m_ds->fieldNames();
        // Columns are rebuilt only when the names differ in count or order, so settings changed
        // through column() survive a reset with the same fields.
        bool same = names.size() == m_columns.size();
        for (int i = 0; same && i < names.size(); ++i)
            same = names[i] == m_columns[i].fieldName;
        if (!same) {
            m_columns.clear();
            for (const QString& n : names) {
                TKwColumn c;
                c.fieldName = n;
                m_columns.append(c);
            }
        }
    }
    rebindFields();
}

void TKwDatasetModel::rebindFields()
{
    // Runs in both modes, so an explicit column naming a field the dataset lacks gets -1 and
    // fieldAt returns null for it.
    m_fieldIndex.resize(m_columns.size());
    for (int c = 0; c < m_columns.size(); ++c)
        m_fieldIndex[c] = m_ds ? m_ds->fieldIndex(m_columns[c].fieldName) : -1;
}

int TKwDatasetModel::columnOfField(const QString& fieldName) const
{
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

TKwField* TKwDatasetModel::fieldAt(int column) const
{
    // The field-count check also covers indices computed before the dataset's fields changed.
    if (!m_ds || column < 0 || column >= m_fieldIndex.size() || m_fieldIndex[column] < 0 ||
        m_fieldIndex[column] >= m_ds->fieldCount())
        return nullptr;
    return m_ds->field(m_fieldIndex[column]);
}

bool TKwDatasetModel::hasGroups() const
{
    for (const TKwColumn& c : m_columns)
        if (!c.group.isEmpty())
            return true;
    return false;
}

int TKwDatasetModel::rowCount(const QModelIndex& parent) const
{
    // An inactive dataset shows no rows.
    if (parent.isValid() || !m_ds || !m_ds->isActive())
        return 0;
    return m_ds->recordCount();
}

int TKwDatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns.size();
}

QVariant TKwDatasetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= m_columns.size())
        return QVariant();
    const TKwColumn& col = m_columns[index.column()];
    const TKwField* f = fieldAt(index.column());
    if (!f)
        return QVariant();
    const QVariant& v = m_ds->valueAt(index.row(), f->index());
    switch (role) {
    case Qt::DisplayRole:
        // Check-box columns show no text, only a check state.
        return col.checkBox ? QVariant() : QVariant(f->formatValue(v, f->displayFormat()));
    case Qt::EditRole:
        return v;
    case Qt::CheckStateRole:
        if (!col.checkBox)
            return QVariant();
        if (v.isNull())
            return Qt::PartiallyChecked;
        // Null is greyed. Any non-zero number or the text "true" is checked: 2 gives Checked,
        // while "abc" converts to 0 and is not "true", so it gives Unchecked.
        return v.toDouble() != 0 || v.toString().compare("true", Qt::CaseInsensitive) == 0 ? Qt::Checked
                                                                                           : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        if (col.alignment)
            return int(col.alignment);
        if (col.checkBox)
            return int(Qt::AlignCenter);
        return int((f->isNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case FieldRole:
        return f->fieldName();
    default:
        return QVariant();
    }
}

QVariant TKwDatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // An empty text leaves the row headers unnumbered.
        if (role == Qt::DisplayRole)
            return QString();
        return QVariant();
    }
    if (section < 0 || section >= m_columns.size())
        return QVariant();
    const TKwColumn& col = m_columns[section];
    switch (role) {
    case Qt::DisplayRole: {
        if (!col.title.isEmpty())
            return col.title;
        const TKwField* f = fieldAt(section);
        return f ? f->displayLabel() : col.fieldName;
    }
    case GroupTitleRole:
        return col.group;
    case FieldRole:
        return col.fieldName;
    case Qt::FontRole: {
        QFont font;
        font.setBold(true);
        return font;
    }
    default:
        return QVariant();
    }
}

Qt::ItemFlags TKwDatasetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    // A cell is editable only when the grid is editable, the column is not read-only, its field
    // exists and the dataset is not read-only. Check-box columns become checkable instead of
    // editable.
    if (m_editable && index.column() < m_columns.size() && !m_columns[index.column()].readOnly &&
        fieldAt(index.column()) && !m_ds->isReadOnly())
        f |= m_columns[index.column()].checkBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

bool TKwDatasetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Going through flags also ensures that fieldAt returns a field below.
    if (!(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)) || index.row() >= rowCount())
        return false;
    TKwField* f = fieldAt(index.column());
    QVariant v = value;
    // Checked gives 1. Unchecked and PartiallyChecked both give 0.
    if (role == Qt::CheckStateRole)
        v = value.toInt() == Qt::Checked ? 1 : 0;
    else if (role != Qt::EditRole)
        return false;
    // Called by Qt's editors: errors (a row that can not be left, a value that is not valid)
    // are reported here and the edit is refused.
    try {
        // setValue writes the current row, so the dataset must move to this row first. edit is
        // called only when the dataset is not already editing, so several cells of one row stay in
        // one change.
        m_ds->setRecNo(index.row());
        if (!m_ds->isEditing())
            m_ds->edit();
        f->setValue(v);
        return true;
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        // EAbort ends the edit without a further message. Any other exception goes to ShowDBError.
        // Both cases return false.
        ShowDBError(this, e);
    }
    return false;
}

#pragma once

#include "db/KwDataset.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QVector>

class TKwDataset;
class TKwField;

// One column of a grid over a dataset.
struct TKwColumn
{
    TKwColumn() = default;
    TKwColumn(const QString& field, const QString& caption = QString(), int pixels = 0)
        : fieldName(field), title(caption), width(pixels)
    {
    }
    // A column kept in the grid (and in the search) but not shown.
    static TKwColumn Hidden(const QString& field)
    {
        TKwColumn c(field);
        c.visible = false;
        return c;
    }
    // A column drawn as a check box.
    static TKwColumn Check(const QString& field, const QString& caption = QString(), int pixels = 0)
    {
        TKwColumn c(field, caption, pixels);
        c.checkBox = true;
        return c;
    }

    QString fieldName;
    QString title;                // the field's label when empty
    int width = 0;                // pixels; 0 = share the width
    QString group;                // upper title shared by neighbouring columns (two-level titles)
    bool visible = true;          // hidden columns stay in the model (and in the search)
    bool checkBox = false;        // a centred check box: checked for non-zero, greyed for null
    bool readOnly = false;        // not editable even in an editable grid
    Qt::Alignment alignment = {}; // by the field's kind when empty
};

// The rows of a TKwDataset as a table for Qt's views: no copies, the dataset's visible rows
// in their order. Display texts use the fields' display formats.
class TKwDatasetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Roles
    {
        GroupTitleRole = Qt::UserRole + 1,
        FieldRole
    };

    explicit TKwDatasetModel(TKwDataset* ds, QObject* parent = nullptr);

    TKwDataset* dataset() const { return m_ds; }
    // Columns of the grid; with none given every field is a column, titled with its label.
    void setColumns(const QVector<TKwColumn>& columns);
    const QVector<TKwColumn>& columns() const { return m_columns; }
    TKwColumn& column(int c) { return m_columns[c]; }
    int columnOfField(const QString& fieldName) const; // -1 when none (case-insensitive)
    TKwField* fieldAt(int column) const;               // null when the field does not exist
    bool hasGroups() const;
    // Cells may be edited in place (the row goes into change mode; it is saved when the user
    // leaves it or the window posts it). Read-only by default.
    void setEditable(bool on) { m_editable = on; }
    bool isEditable() const { return m_editable; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    void syncColumns();
    void rebindFields();

    QPointer<TKwDataset> m_ds;
    QVector<TKwColumn> m_columns;
    QVector<int> m_fieldIndex; // per column, the dataset field index (-1 when missing)
    bool m_autoColumns = true;
    bool m_editable = false;
    bool m_resetting = false;
};

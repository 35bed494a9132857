#pragma once

#include "framework/ui/KwDatasetModel.h"

class TImportStaging;

// The staged rows as an editable table: a corrected cell is checked by the column's reading
// rules (numbers as "1.234,5", dates as "dd/MM/yyyy") and written back to the staging table at
// once. Rows are numbered in the vertical header; titles are bold and centred.
class TImportGridModel : public TKwDatasetModel
{
    Q_OBJECT
public:
    TImportGridModel(TKwDataset* ds, const TImportStaging* staging, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    int importColumn(int gridColumn) const; // -1 for columns that are not imported

    const TImportStaging* m_staging;
};

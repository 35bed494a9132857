#pragma once

#include "framework/ui/TfrmTransaksi.h"
#include "master/ImportStaging.h"

#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class TImportGridModel;
class TKwDataset;

// The spreadsheet import window "Import Data Excel": a file is read into the staging table,
// the staged rows are corrected in the grid, Simpan copies them into the target table in one
// transaction.
class TfrmImportExcel : public TfrmTransaksi
{
    Q_OBJECT
public:
    // Throws EKwError when the definition's lists do not fit together.
    explicit TfrmImportExcel(const TImportDefinition& definition, QWidget* parent = nullptr);
    ~TfrmImportExcel() override;

    // Finds the target's key (with key), creates the staging table and opens the grid on it.
    void Prepare();

    TImportStaging& Staging() { return *m_staging; }
    TKwDataset* qryImport() const { return m_qryImport.get(); }

    QFrame* pnlTop = nullptr;
    QPushButton* btnFile = nullptr;
    QLabel* lblTabel = nullptr;
    QLineEdit* edtFile = nullptr;
    QPushButton* btnImport = nullptr;
    QPushButton* btnClear = nullptr;
    QTabWidget* pgcImport = nullptr;
    QLineEdit* edtCari = nullptr;
    QTableView* dbgImport = nullptr;
    QLabel* lblTotal = nullptr;
    QProgressBar* pbImport = nullptr;

protected:
    void btnSimpanClick() override;
    void btnBatalClick() override;

private:
    bool ConfirmIncompleteRows();
    void btnFileClick();
    void btnImportClick();
    void btnClearClick();
    void ClearForm();
    void ValidasiInput();
    void SetViewOnlyMode(bool viewOnly);
    void ReopenGrid();
    void ShowTotal(int rows);
    void ApplySearch();
    void BuildControls();

    std::unique_ptr<TImportStaging> m_staging;
    std::unique_ptr<TKwDataset> m_qryImport;
    TImportGridModel* m_model = nullptr;
    QString m_extension;
    QTimer m_searchDelay;
};

// Opens the import window for a target table, modal. columns, types and cells have the same
// length; withKey makes rows whose key exists update the table. onDone runs after a saved
// import (the caller re-reads its list). Returns true when the import was saved.
bool ImportSpreadsheet(const QString& table, const QStringList& columns, const QStringList& types,
                       const QStringList& cells, bool withKey, const std::function<void()>& onDone);
// The same with the columns the program imports for that table ("satuan", "gudang", "tipe",
// "supplier", "barang", "barang_stok").
bool ImportSpreadsheet(const QString& table, const std::function<void()>& onDone);

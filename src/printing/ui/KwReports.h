#pragma once

#include "printing/KwReportRenderer.h"
#include "printing/KwReportTable.h"
#include "printing/KwReportVariables.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QWidget;
class QDialog;
class TKwDataset;
class TKwReportPreview;
class TKwReportDesignerWindow;

// What showing a report does.
enum NShowReport
{
    srPreview,
    srPrint,
    srDesign
};

// The program's binding to the report engine: a template file, one main dataset under an
// alias, further named datasets, variables, and a mode.
//
//   TKwReport report(this);                       // owned by the window
//   report.FileName = ReportDir + "DataSatuan.fr3";
//   report.Alias = "Satuan";
//   report.SetDataset(qryDaftar);                 // a TKwDataset: its visible rows
//   report.PreviewIn = pnlData;                   // or none: a modal preview
//   report.OnPrepare = [this] { ... SetVariables / AddDataset ... };
//   report.Preview();                             // or Design(), or ShowFor = srPrint; Show()
//
// The rows are read when the report is shown (after OnPrepare), so the report prints what
// the dataset holds at that moment. Field names in templates: see TKwReportDataSource.
// Errors (missing template, template errors, database errors) are thrown to the caller.
class TKwReport : public QObject
{
    Q_OBJECT
public:
    explicit TKwReport(QObject* owner = nullptr);
    ~TKwReport() override;

    QString FileName;                  // full path of the template file
    QString Alias;                     // the name under which the template sees the main rows
    NShowReport ShowFor = srPreview;   // what Show() does
    QPointer<QWidget> PreviewIn;       // embed the preview here (not modal); none: modal
    bool DotMatrix = false;            // kept for the templates' sake; pages print the same
    bool ControlEnable = false;        // false: the dataset's controls are held while printing
    std::function<void()> OnPrepare;   // before the template is loaded
    std::function<void()> OnPreview;   // when the preview opens
    std::function<void()> OnAfterShow; // after showing

    // The main rows: a window's dataset (its visible rows at show time), fixed rows, or
    // a function giving them at show time.
    void SetDataset(TKwDataset* dataset);
    void SetDataset(TKwReportTablePtr rows);
    void SetDatasetProvider(std::function<TKwReportTablePtr()> provider);
    TKwDataset* Dataset() const { return m_dataset; }

    // Replaces the variables; ignored when the lists differ in length. Names are looked up
    // without regard to case.
    void SetVariables(const QStringList& names, const QVariantList& values);
    void SetVariables(const TKwReportVariables& variables) { m_variables = variables; }
    const TKwReportVariables& Variables() const { return m_variables; }
    // A further named dataset ("Company"), pictures included.
    void AddDataset(TKwReportTablePtr rows, const QString& name);
    void AddDataset(TKwDataset* dataset, const QString& name);
    void ClearDatasets();

    void Show();
    void Preview();
    void Design();
    bool IsShowing() const;
    void ClosePreview();

    // The open preview or designer, if any.
    TKwReportPreview* PreviewWidget() const { return m_preview; }
    TKwReportDesignerWindow* DesignerWindow() const { return m_designer; }

    // The renderer of the report as it would show now (OnPrepare run, rows read):
    // for exports without a window.
    std::unique_ptr<TKwReportRenderer> MakeRenderer();

private:
    class WaitCursor;
    TKwReportInput collectInput();
    void showPreview(std::unique_ptr<TKwReportRenderer> renderer, WaitCursor& wait);
    void showDesigner(const TKwReportInput& input);
    bool eventFilter(QObject* watched, QEvent* event) override;

    TKwDataset* m_dataset = nullptr;
    TKwReportTablePtr m_rows;
    std::function<TKwReportTablePtr()> m_provider;
    TKwReportVariables m_variables;
    QList<QPair<QString, std::function<TKwReportTablePtr()>>> m_further;
    QPointer<TKwReportPreview> m_preview;
    QPointer<QDialog> m_previewDialog;
    QPointer<TKwReportDesignerWindow> m_designer;
};

// Prints one document of a kind (1..14) by its number: mode 0 preview, 1 print at once,
// 2 the designer on the kind's template (an empty number opens it on no rows).
// "Setting nota belum tersedia" for a kind without a note, "Data tidak ditemukan" for a
// number without rows (warnings). Other errors are thrown to the caller.
void PrintNota(int kind, const QVariant& number, int mode);

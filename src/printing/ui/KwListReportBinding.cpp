/*
 * Connects the list windows' abstract TKwListReport to a concrete TKwReport.
 * InstallListReportBinding registers a factory with TKwListReport, and each report the list
 * windows then create is a private wrapper. The wrapper copies its Setup into one TKwReport and
 * forwards every later call to it unchanged.
 */
#include "printing/ui/KwListReportBinding.h"

#include "printing/ui/KwReportDesignerWindow.h"
#include "printing/ui/KwReportPreview.h"
#include "printing/ui/KwReports.h"

#include <QWidget>

namespace {

// A list window's report: its list dataset under the alias, its preview embedded in the
// window (closed by the window's own Esc), the designer on its template.
class TKwListReportBinding : public TKwListReport
{
public:
    // File name, alias, dataset, embedding parent and prepare callback are taken from the setup
    // once, here. Later calls change only variables, datasets and the row provider.
    explicit TKwListReportBinding(const Setup& setup)
    {
        m_report.FileName = setup.fileName;
        m_report.Alias = setup.alias;
        m_report.SetDataset(setup.dataset);
        m_report.PreviewIn = setup.previewIn;
        m_report.OnPrepare = setup.onPrepare;
    }

    void SetVariables(const QStringList& names, const QVariantList& values) override
    {
        m_report.SetVariables(names, values);
    }
    void ClearDatasets() override { m_report.ClearDatasets(); }
    void AddDataset(const TKwReportTablePtr& table, const QString& name) override
    {
        m_report.AddDataset(table, name);
    }
    void Preview() override { m_report.Preview(); }
    void Design() override { m_report.Design(); }
    bool IsShowing() const override { return m_report.IsShowing(); }
    void ClosePreview() override { m_report.ClosePreview(); }
    void SetRows(std::function<TKwReportTablePtr()> provider) override
    {
        m_report.SetDatasetProvider(std::move(provider));
    }

private:
    TKwReport m_report;
};

} // namespace

// Every TKwListReport made through the factory after this call gets its own TKwListReportBinding
// built from the Setup it was given.
void InstallListReportBinding()
{
    TKwListReport::SetFactory(
        [](const TKwListReport::Setup& setup) { return std::make_unique<TKwListReportBinding>(setup); });
}

#pragma once

#include "printing/KwReportTable.h"

#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QWidget;
class TKwDataset;

// What a list window needs of its report binding: a template, the list as main dataset under
// an alias, variables, further named datasets, a preview embedded in the window and the
// designer. The printing unit installs the factory that makes the real binding; without one
// a list has no preview (its Pratinjau and Layout report that printing is not available).
class TKwListReport
{
public:
    struct Setup
    {
        QString fileName;
        QString alias;
        TKwDataset* dataset = nullptr;
        QWidget* previewIn = nullptr;    // an empty widget with a layout: the preview goes in it
        std::function<void()> onPrepare; // before the template is loaded
    };
    using Factory = std::function<std::unique_ptr<TKwListReport>(const Setup&)>;

    virtual ~TKwListReport() = default;
    virtual void SetVariables(const QStringList& names, const QVariantList& values) = 0;
    virtual void ClearDatasets() = 0;
    virtual void AddDataset(const TKwReportTablePtr& table, const QString& name) = 0;
    virtual void Preview() = 0;
    virtual void Design() = 0;
    virtual bool IsShowing() const = 0;
    virtual void ClosePreview() = 0;
    // The report's main rows from a query run at show time instead of the list's rows (a
    // register printing its documents with their lines).
    virtual void SetRows(std::function<TKwReportTablePtr()> provider) { Q_UNUSED(provider); }

    static void SetFactory(Factory factory);
    // The binding for a list, or null when no factory is installed.
    static std::unique_ptr<TKwListReport> Create(const Setup& setup);
};

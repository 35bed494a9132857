/*
 * Edits one report template in a main window built around KReportDesigner. The constructor loads
 * the file, or a blank template when the file is missing, and gives the designer a data source
 * built from the sample input. It also docks a property editor that follows the selection.
 * buildActions adds save, preview, the designer's own actions and the item toolbar. Save and
 * preview both serialise the designer's current document through TKwReportTemplate; preview
 * renders it with the sample rows in a modal dialog, and closeEvent offers to save unsaved changes
 * before the window frees itself.
 */
#include "printing/ui/KwReportDesignerWindow.h"

#include "printing/KwReportDataSource.h"
#include "printing/ui/KwReportPreview.h"
#include "util/KwExceptions.h"
#include "util/KwFunctions.h"
#include "util/ui/TKwScreenFit.h"

#include <KPropertyEditorView>
#include <KReportDesigner>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDialog>
#include <QDockWidget>
#include <QFileInfo>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

TKwReportDesignerWindow::TKwReportDesignerWindow(const QString& fileName, const TKwReportInput& sample,
                                                 QWidget* parent)
    : QMainWindow(parent), m_fileName(fileName), m_sample(sample)
{
    setObjectName(QStringLiteral("KwReportDesignerWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Layout Laporan - %1").arg(QFileInfo(fileName).fileName()));
    // A missing file is not an error: for "nota.kwr" that doesn't exist, the designer opens a
    // blank template named "nota" (completeBaseName keeps inner dots, so "a.b.kwr" gives "a.b").
    const TKwReportTemplate reportTemplate =
        QFileInfo::exists(fileName) ? TKwReportTemplate::load(fileName)
                                    : TKwReportTemplate::blank(QFileInfo(fileName).completeBaseName());
    auto* scroll = new QScrollArea(this);
    m_designer = new KReportDesigner(scroll, reportTemplate.content());
    // The sample's main rows, alias, further datasets and variables become the designer's data
    // source, which is what its field lists offer.
    m_designer->setDataSource(
        new TKwReportDataSource(m_sample.main, m_sample.alias, m_sample.further, m_sample.variables));
    scroll->setWidget(m_designer);
    // With resizing off, the scroll area keeps the designer at its own page size and scrolls it
    // instead of stretching it to the viewport.
    scroll->setWidgetResizable(false);
    setCentralWidget(scroll);

    auto* dock = new QDockWidget(QStringLiteral("Properti"), this);
    dock->setObjectName(QStringLiteral("dockProperti"));
    m_properties = new KPropertyEditorView(dock);
    // Until something is selected the editor shows the report-wide property set; the connection
    // below swaps in the selected item's set on each selection change.
    m_properties->changeSet(m_designer->propertySet());
    dock->setWidget(m_properties);
    addDockWidget(Qt::RightDockWidgetArea, dock);
    connect(m_designer, &KReportDesigner::propertySetChanged, this,
            [this] { m_properties->changeSet(m_designer->selectedItemPropertySet()); });

    buildActions();
    // Clearing the flag after setup makes closeEvent treat a freshly opened template as unchanged,
    // so closing it without edits asks nothing.
    m_designer->setModified(false);
    resize(1100, 750);
    TKwScreenFit::KeepOnScreen(this);
}

void TKwReportDesignerWindow::buildActions()
{
    auto* main = addToolBar(QStringLiteral("Layout"));
    main->setObjectName(QStringLiteral("tbLayout"));
    // A failing save only shows a warning: the design stays marked modified because save clears
    // the flag after the write succeeds.
    QAction* saveAction = main->addAction(QStringLiteral("Simpan"), this, [this] {
        try {
            save();
        } catch (const EKwError& e) {
            ShowWarning(e.message());
        }
    });
    saveAction->setObjectName(QStringLiteral("actSimpan"));
    saveAction->setShortcut(QKeySequence::Save);
    QAction* previewAction = main->addAction(QStringLiteral("Pratinjau"), this, [this] { preview(); });
    previewAction->setObjectName(QStringLiteral("actPratinjau"));
    main->addSeparator();
    for (QAction* action : m_designer->designerActions())
        main->addAction(action);

    auto* items = new QToolBar(QStringLiteral("Objek"), this);
    items->setObjectName(QStringLiteral("tbObjek"));
    addToolBar(Qt::LeftToolBarArea, items);
    auto* group = new QActionGroup(this);
    // The item tools share one QActionGroup, which is exclusive by default, so at most one tool is
    // checked at a time.
    const QList<QAction*> itemActions = KReportDesigner::itemActions(group);
    for (QAction* action : itemActions)
        items->addAction(action);
    m_designer->plugItemActions(itemActions);
    // After an insert, the action whose objectName equals the inserted item's id is unchecked, so
    // each new item needs its tool chosen again.
    connect(m_designer, &KReportDesigner::itemInserted, this, [items](const QString& id) {
        for (QAction* action : items->actions()) {
            if (action->objectName() == id)
                action->setChecked(false);
        }
    });
}

bool TKwReportDesignerWindow::isModified() const
{
    return m_designer->isModified();
}

void TKwReportDesignerWindow::save()
{
    // The modified flag is cleared only after the write returns; if it throws, the design stays
    // marked unsaved.
    TKwReportTemplate::fromContent(m_designer->document()).save(m_fileName);
    m_designer->setModified(false);
}

void TKwReportDesignerWindow::preview()
{
    try {
        // The preview is built from the design currently in the designer, not the file on disk, so
        // unsaved changes can be checked before saving.
        TKwReportTemplate current = TKwReportTemplate::fromContent(m_designer->document());
        auto renderer = std::make_unique<TKwReportRenderer>(current, m_sample);
        QDialog dialog(this);
        dialog.setWindowTitle(QStringLiteral("Pratinjau"));
        auto* layout = new QVBoxLayout(&dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        // The view takes over the renderer. Its closeRequested accepts the dialog, which ends the
        // modal exec.
        auto* view = new TKwReportPreview(std::move(renderer), &dialog);
        layout->addWidget(view);
        connect(view, &TKwReportPreview::closeRequested, &dialog, &QDialog::accept);
        dialog.resize(900, 700);
        TKwScreenFit::KeepOnScreen(&dialog);
        // The dialog lives on the stack, so the view and its renderer are destroyed when preview
        // returns.
        dialog.exec();
    } catch (const EKwError& e) {
        ShowWarning(e.message());
    }
}

void TKwReportDesignerWindow::closeEvent(QCloseEvent* event)
{
    // An unmodified design, or a "no" to the question, closes without saving. If the save throws,
    // the close is ignored so the edits stay open instead of being freed with the window.
    if (isModified() && ShowConfirm(QStringLiteral("Simpan perubahan layout laporan?"))) {
        try {
            save();
        } catch (const EKwError& e) {
            ShowWarning(e.message());
            event->ignore();
            return;
        }
    }
    event->accept();
}

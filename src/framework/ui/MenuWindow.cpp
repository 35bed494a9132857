/*
 * Finds the application's MDI area, preferring a registered one over a search of the top-level
 * main windows, and uses it to list, find, add and raise child windows. Children collects only
 * subwindows whose widget is a TfrmBase. FindChild compares exact dynamic types, so a subclass
 * does not match.
 */
#include "framework/ui/MenuWindow.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>

namespace {
// QPointer turns null when the area is destroyed, so Area falls back to searching.
QPointer<QMdiArea> frameArea;
}

void TMdiFrame::SetArea(QMdiArea* area)
{
    frameArea = area;
}

QMdiArea* TMdiFrame::Area()
{
    if (frameArea)
        return frameArea;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(w))
            if (auto* area = main->findChild<QMdiArea*>())
                return area;
    return nullptr;
}

QWidget* TMdiFrame::MainWindow()
{
    QMdiArea* area = Area();
    return area ? area->window() : nullptr;
}

QAction* TMdiFrame::MainAction(const QString& name)
{
    QWidget* main = MainWindow();
    return main ? main->findChild<QAction*>(name) : nullptr;
}

QList<TfrmBase*> TMdiFrame::Children()
{
    QList<TfrmBase*> list;
    QMdiArea* area = Area();
    if (!area)
        return list;
    for (QMdiSubWindow* sub : area->subWindowList())
        if (auto* w = qobject_cast<TfrmBase*>(sub->widget()))
            list.append(w);
    return list;
}

TfrmBase* TMdiFrame::FindChild(const std::type_info& type)
{
    for (TfrmBase* w : Children())
        if (typeid(*w) == type)
            return w;
    return nullptr;
}

void TMdiFrame::AddChild(TfrmBase* window, QAction* action)
{
    QMdiArea* area = Area();
    // Without an area the window is shown on its own, as a top-level window.
    if (!area) {
        window->show();
        return;
    }
    QMdiSubWindow* sub = area->addSubWindow(window);
    // Closing deletes the subwindow and the window inside it, so FindChild no longer returns it.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    if (action)
        window->ShowTitleOfAction(action);
    sub->setWindowIcon(action ? action->icon() : window->windowIcon());
    window->SetChildWindowState(Qt::WindowMaximized);
    window->MenuWindowCreated();
    sub->show();
    window->show();
    area->setActiveSubWindow(sub);
}

void TMdiFrame::BringToFront(TfrmBase* window)
{
    // A window inside the frame has a QMdiSubWindow as its parent. Any other window is raised as a
    // top-level one.
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (sub && area) {
        if (sub->isMinimized())
            sub->showNormal();
        sub->show();
        area->setActiveSubWindow(sub);
        sub->raise();
    } else {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

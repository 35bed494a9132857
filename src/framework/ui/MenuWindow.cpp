#include "framework/ui/MenuWindow.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QPointer>

namespace {
QPointer<QMdiArea> frameArea;
}

void TMdiFrame::SetArea(QMdiArea* area)
{
    frameArea = area;
}

QMdiArea* TMdiFrame::Area()
{
    return frameArea;
}

QWidget* TMdiFrame::MainWindow()
{
    return frameArea ? frameArea->window() : nullptr;
}

QList<TfrmBase*> TMdiFrame::Children()
{
    QList<TfrmBase*> list;
    if (!frameArea)
        return list;
    for (QMdiSubWindow* sub : frameArea->subWindowList())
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
    if (!frameArea) {
        window->show();
        return;
    }
    QMdiSubWindow* sub = frameArea->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    if (action)
        window->ShowTitleOfAction(action);
    sub->setWindowIcon(action ? action->icon() : window->windowIcon());
    window->SetChildWindowState(Qt::WindowMaximized);
    window->MenuWindowCreated();
    sub->show();
    window->show();
    frameArea->setActiveSubWindow(sub);
}

void TMdiFrame::BringToFront(TfrmBase* window)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (sub && frameArea) {
        sub->show();
        frameArea->setActiveSubWindow(sub);
        sub->raise();
    } else {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

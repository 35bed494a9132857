#pragma once

#include "access/HakAkses.h"
#include "framework/ui/TfrmBase.h"

#include <QMdiArea>
#include <functional>
#include <typeinfo>

class QAction;
class QMdiSubWindow;

// The MDI frame of the main window. The main window may register its area; without a
// registration the first main window holding an MDI area is used.
class TMdiFrame
{
public:
    static void SetArea(QMdiArea* area);
    static QMdiArea* Area();
    // The main window's action of that name ("_Barang", "_GantiPassword"), or null.
    static QAction* MainAction(const QString& name);
    // The main window (the area's window), or null before registration. Modal windows are
    // centred on it.
    static QWidget* MainWindow();

    // The open child window whose class is exactly `type`, or null.
    static TfrmBase* FindChild(const std::type_info& type);
    // Puts a new window into the frame: maximized unless another child window is, the
    // title icon of the menu action, the window's own opening step, shown in front.
    static void AddChild(TfrmBase* window, QAction* action);
    // Brings an open child window to the front.
    static void BringToFront(TfrmBase* window);
    // Every child window of the frame.
    static QList<TfrmBase*> Children();
};

// Opens the menu window of class T: refuses without the view right of menuId (error box
// "Anda tidak diperkenankan mengakses menu ini", then null); brings an open window of the
// class to the front; otherwise creates it, maximized unless another child is, as a
// child of the MDI frame, and shows it. `action` is the main-window action whose icon
// goes into the title strip (may be null); menuId 0 opens without a rights test.
template <class T>
T* ShowMenuWindow(
    int menuId, QAction* action = nullptr, const std::function<T*()>& create = [] { return new T(); })
{
    if (menuId > 0 && !CekHakAkses(menuId, {haStatus})) {
        ShowTidakBerhak();
        return nullptr;
    }
    if (TfrmBase* open = TMdiFrame::FindChild(typeid(T))) {
        TMdiFrame::BringToFront(open);
        return static_cast<T*>(open);
    }
    T* window = create();
    TMdiFrame::AddChild(window, action);
    return window;
}

#pragma once

#include <QString>
#include <QVector>

// The main window's commands and where the ribbon shows them. Data only: the window builds
// its actions and ribbon from these tables.

struct TMenuAction
{
    QString name;     // "_Barang"
    QString category; // "3. Barang"
    QString caption;  // "Barang"
    QString shortcut; // portable key text ("Ctrl+B"), empty for none
    int menuId = 0;   // access-right entry that enables the action; 0 = not governed by a right
    bool visible = true;
};

struct TRibbonButton
{
    QString action;  // action name
    QString caption; // caption of the button when it differs from the action's, else empty
};

struct TRibbonToolbar
{
    QString caption; // may be empty
    QVector<TRibbonButton> buttons;
};

struct TRibbonPage
{
    QString caption;
    QVector<TRibbonToolbar> toolbars;
};

// Every action of the main window, in the order of the action list.
const QVector<TMenuAction>& MenuActions();
// One action by name; nullptr for an unknown name.
const TMenuAction* FindMenuAction(const QString& name);
// The ribbon: pages left to right, toolbars and buttons in order.
const QVector<TRibbonPage>& RibbonPages();

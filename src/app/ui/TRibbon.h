#pragma once

#include <QHash>
#include <QTabWidget>

class QAction;
class QLabel;
class QToolBar;
class QToolButton;
class TRibbonKeyTips;

// The main window's command bar: pages of captioned toolbars whose buttons show their action's
// picture with the caption under it. By keyboard: Alt or F10 shows the letters of the pages and
// buttons (TRibbonKeyTips); a focused button is framed, Left / Right move along the page's
// buttons and Enter or Space presses one. The tab row carries the ribbon's caption and, while a
// child window is maximized, that window's minimize, restore and close buttons.
class TRibbon : public QTabWidget
{
    Q_OBJECT
public:
    explicit TRibbon(QWidget* parent = nullptr);

    // Adds a page and returns its index.
    int addPage(const QString& caption);
    // Adds a captioned toolbar (caption may be empty) to a page and returns it.
    QToolBar* addToolbar(int page, const QString& caption);
    // Adds a button for action; caption replaces the action's caption on this button only.
    QToolButton* addButton(QToolBar* toolbar, QAction* action, const QString& caption = QString());

    void setCaption(const QString& caption);
    QString caption() const;

    // Shows or hides the buttons of a maximized child window.
    void setChildButtonsVisible(bool visible);
    bool childButtonsVisible() const;

    // The letters that open pages and press buttons (Alt or F10).
    TRibbonKeyTips* keyTips() const { return m_keyTips; }
    // The buttons of a page in order, those shown.
    QList<QToolButton*> pageButtons(int page) const;

    // The toolbars of a page in order, and their captions.
    QList<QToolBar*> toolbars(int page) const;
    QString toolbarCaption(QToolBar* toolbar) const;

signals:
    void minimizeChild();
    void restoreChild();
    void closeChild();

private:
    QWidget* makeCorner();
    QLabel* m_caption = nullptr;
    QWidget* m_childButtons = nullptr;
    QHash<QToolBar*, QString> m_toolbarCaptions;
    TRibbonKeyTips* m_keyTips = nullptr;
};

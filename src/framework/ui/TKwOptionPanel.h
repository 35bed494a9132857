#pragma once

#include "framework/RegisterPeriod.h"

#include <QWidget>
#include <functional>

class QAction;
class QDateEdit;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The roll-out option panel at the left of the registers and the report windows: a caption
// that opens and closes the panel when clicked (265 pixels wide open, 22 closed) above the
// panel's content, into which the window puts its period, buttons and filters from the top.
// From the keyboard F6 opens and closes it (BindToggleKey).
class TKwOptionPanel : public QWidget
{
    Q_OBJECT
public:
    static const int OpenWidth = 265;
    static const int ClosedWidth = 22;
    static const Qt::Key ToggleKey = Qt::Key_F6;

    explicit TKwOptionPanel(QWidget* parent = nullptr);

    QLabel* Caption() const { return m_caption; }
    QWidget* Content() const { return m_content; }
    // The content's column; windows add their panels to it (a stretch closes it at the bottom).
    void AddToContent(QWidget* widget);

    void SetOpen(bool open);
    bool IsOpen() const { return m_open; }

    // F6 anywhere in `window` opens the panel with the focus on its first control, or closes it
    // with the focus on what `list` gives (the window's list or preview; null: the closed panel).
    // The caption's tooltip names the key.
    QAction* BindToggleKey(QWidget* window, const std::function<QWidget*()>& list);
    // What F6 does: opens or closes the panel, moving the focus.
    void ToggleByKey();
    // The control the focus goes to when the panel opens by key.
    QWidget* FirstControl() const;

signals:
    void openChanged(bool open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateWidth();

    QLabel* m_caption = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    bool m_open = true;
    std::function<QWidget*()> m_list;
};

// The actions of the period block; `filter` may be null (report windows have no Filter button).
struct TKwPeriodActions
{
    QAction* prevMonth = nullptr;
    QAction* thisMonth = nullptr;
    QAction* nextMonth = nullptr;
    QAction* prevDay = nullptr;
    QAction* today = nullptr;
    QAction* nextDay = nullptr;
    QAction* filter = nullptr;
};

// The period block of an option panel: "Dari" and "Sampai" with their date pickers (long date
// format), the Filter button at their right when there is one, and under them a row of buttons
// moving the period by month and a row moving it by day.
class TKwPeriodPanel : public QWidget
{
    Q_OBJECT
public:
    TKwPeriodPanel(const TKwPeriodActions& actions, QWidget* parent = nullptr);

    TRegisterPeriod Period() const;
    void SetPeriod(const TRegisterPeriod& period);

    QLabel* lblDari = nullptr;
    QLabel* lblSampai = nullptr;
    QDateEdit* dtp1 = nullptr;
    QDateEdit* dtp2 = nullptr;
    QToolButton* btnFilter = nullptr; // null without a filter action
    QToolButton* btnPrevMonth = nullptr;
    QToolButton* btnThisMonth = nullptr;
    QToolButton* btnNextMonth = nullptr;
    QToolButton* btnPrevDay = nullptr;
    QToolButton* btnToday = nullptr;
    QToolButton* btnNextDay = nullptr;
};

// A button of an option panel showing its action (its caption, icon, enabled and visible state).
QToolButton* MakeOptionButton(QWidget* parent, QAction* action, const QString& name,
                              Qt::ToolButtonStyle style = Qt::ToolButtonTextBesideIcon);

#include "framework/ui/TKwOptionPanel.h"

#include "util/ui/KwInputs.h"

#include <QAction>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const char* const OpenCaption = "Klik untuk menyembunyikan/menampilkan pilihan >>>";

QDateEdit* datePicker(QWidget* parent, const QString& name)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setDisplayFormat("dd MMMM yyyy");
    d->setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia)); // "31 Desember 2026"
    d->setCalendarPopup(true);
    SetDateField(d); // typed part by part, left with Tab
    return d;
}
} // namespace

QToolButton* MakeOptionButton(QWidget* parent, QAction* action, const QString& name,
                              Qt::ToolButtonStyle style)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setDefaultAction(action);
    b->setToolButtonStyle(style);
    b->setAutoRaise(false);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

// --- roll-out panel -------------------------------------------------------------------------------------

TKwOptionPanel::TKwOptionPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName("pnlOption");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setSpacing(4);
    m_caption = new QLabel(QString::fromUtf8(OpenCaption), this);
    m_caption->setObjectName("lblOptionCaption");
    m_caption->setWordWrap(true);
    m_caption->setCursor(Qt::PointingHandCursor);
    m_caption->setFrameShape(QFrame::StyledPanel);
    m_caption->setToolTip(m_caption->text());
    m_caption->installEventFilter(this);
    outer->addWidget(m_caption);

    // The content scrolls when the window is too low for it (a register's category filter
    // opened on a small screen) instead of its rows being pressed together.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName("scrOptContent");
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus); // Tab goes straight to the fields in it
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget(m_scroll);
    m_content->setObjectName("pnlOptContent");
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->addStretch();
    // Its height scrolls; its width follows the panel (the layout's minimum width is wider than
    // the panel, which the controls have always been narrowed to).
    m_contentLayout->setSizeConstraint(QLayout::SetNoConstraint);
    m_content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_content->installEventFilter(this);
    m_scroll->setWidget(m_content);
    QScrollBar* bar = m_scroll->verticalScrollBar();
    (bar->parentWidget() ? bar->parentWidget() : bar)->installEventFilter(this);
    outer->addWidget(m_scroll, 1);
    SetOpen(true);
}

void TKwOptionPanel::AddToContent(QWidget* widget)
{
    m_contentLayout->insertWidget(m_contentLayout->count() - 1, widget);
}

void TKwOptionPanel::SetOpen(bool open)
{
    const bool changed = open != m_open;
    m_open = open;
    m_scroll->setVisible(open);
    updateWidth();
    m_caption->setText(open ? QString::fromUtf8(OpenCaption) : QStringLiteral(">"));
    if (changed)
        emit openChanged(open);
}

QAction* TKwOptionPanel::BindToggleKey(QWidget* window, const std::function<QWidget*()>& list)
{
    m_list = list;
    auto* toggle = new QAction(window);
    toggle->setObjectName("_TogglePilihan");
    toggle->setShortcut(QKeySequence(ToggleKey));
    toggle->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    window->addAction(toggle);
    connect(toggle, &QAction::triggered, this, &TKwOptionPanel::ToggleByKey);
    m_caption->setToolTip(QString::fromUtf8(OpenCaption) + " (" +
                          QKeySequence(ToggleKey).toString(QKeySequence::NativeText) + ")");
    return toggle;
}

void TKwOptionPanel::ToggleByKey()
{
    if (isHidden()) // a window that shows no panel
        return;
    if (!m_open) {
        SetOpen(true);
        if (QWidget* first = FirstControl())
            first->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    SetOpen(false);
    // Without a list (a report window before its preview) the focus stays on the closed panel,
    // inside the window, where F6 opens it again.
    QWidget* list = m_list ? m_list() : nullptr;
    (list ? list : this)->setFocus(Qt::ShortcutFocusReason);
}

QWidget* TKwOptionPanel::FirstControl() const
{
    // The first of the window's Tab order that lies in the panel and takes the focus.
    for (QWidget* w = m_content->nextInFocusChain(); w && w != m_content; w = w->nextInFocusChain())
        if (m_content->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus))
            return w;
    return nullptr;
}

void TKwOptionPanel::updateWidth()
{
    // The scroll bar, while there is one, comes beside the content instead of over its right edge.
    // (the bar sits in a container that the scroll area shows and hides)
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    const QWidget* shown = bar->parentWidget() ? bar->parentWidget() : bar;
    const int extra = m_open && !shown->isHidden() && !bar->isHidden() ? bar->sizeHint().width() : 0;
    setFixedWidth(m_open ? OpenWidth + extra : ClosedWidth);
}

bool TKwOptionPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_content && event->type() == QEvent::LayoutRequest) {
        const int height = m_contentLayout->minimumSize().height();
        if (m_content->minimumHeight() != height)
            m_content->setMinimumHeight(height);
    }
    if (watched == m_scroll->verticalScrollBar()->parentWidget() &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        updateWidth();
    if (watched == m_caption && event->type() == QEvent::MouseButtonRelease) {
        SetOpen(!m_open);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// --- period block ---------------------------------------------------------------------------------------

TKwPeriodPanel::TKwPeriodPanel(const TKwPeriodActions& actions, QWidget* parent) : QWidget(parent)
{
    setObjectName("pnlOptTanggal");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    dtp1 = datePicker(this, "dtp1");
    dtp2 = datePicker(this, "dtp2");
    lblDari = new QLabel("Dari", this);
    lblSampai = new QLabel("Sampai", this);
    lblDari->setBuddy(dtp1);
    lblSampai->setBuddy(dtp2);
    const int dateSpan = actions.filter ? 3 : 4;
    grid->addWidget(lblDari, 0, 0, 1, dateSpan);
    grid->addWidget(dtp1, 1, 0, 1, dateSpan);
    grid->addWidget(lblSampai, 2, 0, 1, dateSpan);
    grid->addWidget(dtp2, 3, 0, 1, dateSpan);
    if (actions.filter) {
        btnFilter = MakeOptionButton(this, actions.filter, "btnFilter", Qt::ToolButtonTextUnderIcon);
        btnFilter->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        btnFilter->setFixedWidth(52);
        grid->addWidget(btnFilter, 0, 3, 4, 1);
    }
    btnPrevMonth = MakeOptionButton(this, actions.prevMonth, "btnPrevMonth", Qt::ToolButtonIconOnly);
    btnThisMonth = MakeOptionButton(this, actions.thisMonth, "btnThisMonth");
    btnNextMonth = MakeOptionButton(this, actions.nextMonth, "btnNextMonth", Qt::ToolButtonIconOnly);
    btnPrevDay = MakeOptionButton(this, actions.prevDay, "btnPrevDay", Qt::ToolButtonIconOnly);
    btnToday = MakeOptionButton(this, actions.today, "btnToday");
    btnNextDay = MakeOptionButton(this, actions.nextDay, "btnNextDay", Qt::ToolButtonIconOnly);
    grid->addWidget(btnPrevMonth, 4, 0);
    grid->addWidget(btnThisMonth, 4, 1, 1, 2);
    grid->addWidget(btnNextMonth, 4, 3);
    grid->addWidget(btnPrevDay, 5, 0);
    grid->addWidget(btnToday, 5, 1, 1, 2);
    grid->addWidget(btnNextDay, 5, 3);
}

TRegisterPeriod TKwPeriodPanel::Period() const
{
    return {dtp1->date(), dtp2->date()};
}

void TKwPeriodPanel::SetPeriod(const TRegisterPeriod& period)
{
    dtp1->setDate(period.from);
    dtp2->setDate(period.to);
}

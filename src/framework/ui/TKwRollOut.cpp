/*
 * Builds a collapsible section: a bold, checkable caption button across the full width, above a
 * content widget whose indented column the owner fills. The caption's checked state is the open
 * state. Toggling the caption calls SetOpen, which sets the arrow and shows or hides the content.
 */
#include "framework/ui/TKwRollOut.h"

#include <QToolButton>
#include <QVBoxLayout>

TKwRollOut::TKwRollOut(const QString& caption, QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    m_caption = new QToolButton(this);
    m_caption->setObjectName("btnRollOut");
    m_caption->setText(caption);
    m_caption->setCheckable(true);
    m_caption->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_caption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    outer->addWidget(m_caption);
    m_content = new QWidget(this);
    m_layout = new QVBoxLayout(m_content);
    m_layout->setContentsMargins(4, 0, 0, 0);
    m_layout->setSpacing(2);
    outer->addWidget(m_content);
    connect(m_caption, &QToolButton::toggled, this, [this](bool open) { SetOpen(open); });
    SetOpen(true);
}

void TKwRollOut::SetOpen(bool open)
{
    m_caption->setChecked(open);
    m_caption->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    m_content->setVisible(open);
}

bool TKwRollOut::IsOpen() const
{
    // The open state is read back from the caption rather than stored separately, so clicks and
    // SetOpen always agree.
    return m_caption->isChecked();
}

#pragma once

#include <QWidget>

class QToolButton;
class QVBoxLayout;

// A roll-out section of an option panel ("Sortir >>"): a caption button that opens and closes
// the section below it (Space or a click), taking only the height it needs.
class TKwRollOut : public QWidget
{
    Q_OBJECT
public:
    explicit TKwRollOut(const QString& caption, QWidget* parent = nullptr);

    QToolButton* Caption() const { return m_caption; }
    QWidget* Content() const { return m_content; }
    QVBoxLayout* ContentLayout() const { return m_layout; }

    void SetOpen(bool open);
    bool IsOpen() const;

private:
    QToolButton* m_caption = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_layout = nullptr;
};

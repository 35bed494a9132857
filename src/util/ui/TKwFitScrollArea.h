#pragma once

#include <QScrollArea>

// A frameless area that holds a window's content and asks its window for exactly the room the
// content asks for, so that a window looks and sizes as without it. Only when the screen is
// too small for the window (TKwScreenFit::Fit) does it give up height or width, and then the
// content scrolls: the field with the focus is always scrolled into view, while the keys go
// on to the fields and the window as before (the area takes no focus and no keys itself).
class TKwFitScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit TKwFitScrollArea(QWidget* parent = nullptr);

    // Puts the content in (its layout made already) and keeps its own background.
    void SetContent(QWidget* content);

    // Lets the area be smaller than its content by `excess` (each side at least 0); an empty
    // excess gives the content all it asks for again.
    void AllowShrink(const QSize& excess);
    QSize Shrink() const { return m_shrink; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void followFocus(QWidget* now);

    QSize m_shrink{0, 0};
};

#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>

class QScreen;
class QWidget;

// Keeps a window, its frame included, inside the free area (without task bars) of the screen
// it opens on. A window larger than that area is made as large as the area, its scrolling
// content (TKwFitScrollArea) giving up the rest; a window placed by nobody is centred there, a
// window placed by the program or the user only moved back inside.
class TKwScreenFit : public QObject
{
    Q_OBJECT
public:
    // Fits the window now (a window within another window is left alone).
    static void Fit(QWidget* window);
    // Fits the window each time it is shown (for windows that are not a TfrmBase).
    static void KeepOnScreen(QWidget* window);

    // The screen the window opens on: its opener's, else the one under its centre.
    static QScreen* ScreenOf(const QWidget* window);
    // The frame the window system puts around the window; before the window is on the screen,
    // the frame of another window or a close guess.
    static QMargins FrameOf(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    static void place(QWidget* window, const QRect& area, const QMargins& frame, bool centre);
    static void checkWhenPlaced(QWidget* window);
};

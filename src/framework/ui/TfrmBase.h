#pragma once

#include <QColor>
#include <QDialog>
#include <QIcon>
#include <QPointer>
#include <functional>

#include <QAction>
class QAbstractButton;
class QFrame;
class QKeyEvent;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolButton;

// The base of every window: a coloured title strip with the window's menu icon and a
// close button, Enter moving to the next field, Esc closing, and a window that frees
// itself when closed.
//
// Lifetime: a window shown non-modally (an MDI child, a free window) frees itself when
// it is closed. A window shown with exec() belongs to its opener, which reads its
// result and fields after exec() returns and then destroys it (on the stack, or by a
// unique_ptr / delete).
//
// Layout: derived windows put their controls into clientArea() (below the title strip).
class TfrmBase : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmBase(QWidget* parent = nullptr);
    ~TfrmBase() override;

    // Background of the title strip, of the dialog button strips and of the icon square.
    static QColor TitleColor() { return QColor(146, 143, 130); }
    // Colour of the title text (Tahoma bold 13 pixels).
    static QColor TitleFontColor() { return QColor(0, 102, 204); }

    // Writes a title strip: three blanks and the caption, 30 pixels high; with an icon
    // nine blanks and the caption, 36 pixels high, and a 32 x 32 square at (2, 2) filled
    // with the title colour showing the icon.
    static void ShowTitle(QLabel* panel, const QString& caption, const QIcon& icon = QIcon());
    // Writes this window's own title strip.
    void ShowTitle(const QString& caption, const QIcon& icon = QIcon());
    // Remembers the action and writes the title strip with the window's caption and the
    // action's icon.
    void ShowTitleOfAction(QAction* action);
    QAction* TitleAction() const { return m_titleAction; }

    // Gives a button (QAbstractButton) or a picture (QLabel) the image of that index of
    // the button image list, with its grey disabled half. Does nothing for null.
    static void SetGlyph(QWidget* button, int index);

    // Sets the window state (of the MDI sub-window holding this window, if any), unless
    // the window already has it or another child window of the MDI frame is maximized.
    void SetChildWindowState(Qt::WindowState state);

    // Closes the window (and the MDI sub-window around it).
    void CloseWindow();

    // Marks a control that takes Enter itself (list grids choose a row with it); every
    // other control passes Enter on as a move to the next field.
    static void SetReceivesEnter(QWidget* control, bool receives = true);
    static bool ReceivesEnter(const QWidget* control);

    // Gives each of the buttons (every push button and check box of the window when none are
    // named) that has no accelerator one (Alt and an underlined letter): the first letter of one
    // of its words not yet used in the window, else another letter of it.
    static void AssignAccelerators(QWidget* window, const QList<QAbstractButton*>& buttons = {});

    // Called by the menu-window convention once a new child window sits in the MDI frame
    // (list windows open their query positioned on the first row here).
    virtual void MenuWindowCreated() {}

    // Runs a user action of the window: EAbort ends it silently, any other error is
    // reported by the program's error reporter. Never throws.
    static void RunAction(QObject* sender, const std::function<void()>& action);

    QWidget* clientArea() const { return m_client; }

    // The title strip and its close button.
    QLabel* pnlTitle = nullptr;
    QLabel* imgTitle = nullptr;
    QWidget* pnlClose = nullptr;
    QToolButton* btnClose = nullptr;

protected:
    // Esc and the close button: closes the window. List windows first cancel an edit or
    // close an open preview.
    virtual void btnCloseClick();
    // Seen before the focused control. Returns true when the key was used.
    virtual bool FormKeyPress(QKeyEvent* event);
    // The button that answers Esc before the close button (Cancel, Batal), or null.
    virtual QWidget* EscapeButton() const { return nullptr; }

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class TKeyPreview;
    void moveToNextField();

    QWidget* m_client = nullptr;
    QPointer<QAction> m_titleAction;
    QIcon m_titleIcon;
    bool m_titleFollowsCaption = true;
    bool m_closingFrame = false;
};

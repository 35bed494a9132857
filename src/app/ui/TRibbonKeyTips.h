#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QLabel;
class TRibbon;

// The ribbon by keyboard: Alt pressed and released alone, or F10, shows a letter on each page
// of the ribbon; the letter of a page opens it and shows a letter on each of its buttons (the
// first button takes the focus, Left and Right move along the buttons); the letter of a button
// presses it. Esc goes back one step; any other key hides the letters.
class TRibbonKeyTips : public QObject
{
    Q_OBJECT
public:
    explicit TRibbonKeyTips(TRibbon* ribbon);
    ~TRibbonKeyTips() override;

    enum Mode
    {
        Hidden,
        Pages,
        Buttons
    };
    Mode mode() const { return m_mode; }
    // The letters shown now, by letter (the page index or the button they stand for).
    QStringList shownLetters() const;

    void showPages();
    void showButtons(int page);
    void hide();

    // The letter of a caption among those already taken: the first letter of one of its words,
    // else another of its letters, else a digit.
    static QChar LetterFor(const QString& caption, const QList<QChar>& taken);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKey(int key, const QString& text);
    bool active() const;
    QLabel* makeTip(const QChar& letter, const QPoint& bottomCentre);
    void clearTips();
    QList<QAbstractButton*> pageButtons(int page) const;

    TRibbon* m_ribbon;
    Mode m_mode = Hidden;
    bool m_altArmed = false;
    QList<QPointer<QLabel>> m_tips;
    QHash<QChar, int> m_pageOf;
    QHash<QChar, QPointer<QAbstractButton>> m_buttonOf;
};

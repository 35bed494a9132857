#pragma once

#include <QFrame>
#include <QPointer>
#include <QVector>

class QLabel;
class TKwDBGrid;

// The one-line footer under a list grid: one panel per grid column plus one more, each as
// wide as its column (the first also spanning the row indicator) and following the columns
// when they are resized, moved or scrolled; or, in single mode, one plain line.
class TKwGridFooter : public QFrame
{
    Q_OBJECT
public:
    explicit TKwGridFooter(QWidget* parent = nullptr);

    void setGrid(TKwDBGrid* grid);
    // Makes one panel per grid column plus one, all empty and without bevel.
    void resetPanels();
    int panelCount() const { return m_panels.size(); }
    // A panel's text, alignment and lowered bevel; leaves single mode.
    void setPanel(int index, const QString& text, Qt::Alignment alignment, bool bevel = true);
    QString panelText(int index) const;
    // One plain line showing the text.
    void setSingleText(const QString& text);
    bool isSingle() const { return m_single; }
    QString singleText() const;
    // Every text shown, joined by " | " (for tests and messages).
    QString text() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    QLabel* makePanel();

    QPointer<TKwDBGrid> m_grid;
    QVector<QLabel*> m_panels;
    QLabel* m_line = nullptr;
    bool m_single = false;
};

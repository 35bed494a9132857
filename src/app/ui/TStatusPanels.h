#pragma once

#include <QColor>
#include <QStatusBar>
#include <QVector>

// The main window's status bar: five panels drawn by the program itself, each as its filled
// rectangle, the panel's picture at its left edge and its bold text 2 pixels right of the
// picture. 0 connection state, 1 server date, 2 server time, 3 empty, 4 the logged-in user.
// The widths are minimums: a panel grows when its text needs more room, the last one takes
// what is left.
class TStatusPanels : public QStatusBar
{
    Q_OBJECT
public:
    enum Panel
    {
        spKoneksi = 0,
        spTanggal = 1,
        spJam = 2,
        spKosong = 3,
        spLogin = 4
    };
    static constexpr int PanelCount = 5;

    explicit TStatusPanels(QWidget* parent = nullptr);

    void setPanelText(int index, const QString& text);
    QString panelText(int index) const;
    int panelWidth(int index) const { return m_panels.value(index).width; }
    QColor panelColour(int index) const { return m_panels.value(index).colour; }
    // The panel's rectangle as drawn now.
    QRect panelRect(int index) const;
    // Picks the picture of panel 0.
    void setConnected(bool connected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct TPanel
    {
        int width = 0;
        QString text;
        QColor colour;
    };
    QFont panelFont() const;
    int neededWidth(int index) const;
    void drawPanel(QPainter& p, int index, const QRect& r) const;

    QVector<TPanel> m_panels;
    bool m_connected = false;
};

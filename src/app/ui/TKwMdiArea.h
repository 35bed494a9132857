#pragma once

#include <QImage>
#include <QMdiArea>

// The main window's client area: child windows on a plain background in the window colour
// RGB(198, 217, 239), with the background picture centred on it (not stretched) when there is one.
class TKwMdiArea : public QMdiArea
{
    Q_OBJECT
public:
    static const QColor BackgroundColour;

    explicit TKwMdiArea(QWidget* parent = nullptr);

    // Loads the picture; a missing or unreadable file leaves the plain colour.
    void loadBackground(const QString& file);
    const QImage& backgroundImage() const { return m_image; }

    // True when one of the child windows is maximized.
    bool anyChildMaximized() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

/*
 * Builds the About box on the dialog base. The title strip is collapsed and Batal is hidden,
 * leaving a head row with the program picture in a bordered square beside the program name, and
 * below it a read-only description. ShowAbout runs the box modally on the stack. Every close,
 * whether by OK or otherwise, passes through closeEvent, which fades the window out before the
 * base close runs.
 */
#include "framework/ui/TfrmAbout.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace {

// Returns the 32 x 32 program picture: the application's window icon when one is set, otherwise a
// drawn tile bearing the application name's first letter, or "T" when the name is empty.
QPixmap applicationPicture()
{
    QIcon icon = QApplication::windowIcon();
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    if (!icon.isNull()) {
        pm = icon.pixmap(32, 32);
    } else {
        // Without an application icon: the program's initial on a blue tile.
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(33, 110, 200));
        p.setPen(Qt::NoPen);
        // The tile is inset by one pixel on each side: 30 x 30 starting at (1, 1) inside the 32 x
        // 32 pixmap.
        p.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
        p.setPen(Qt::white);
        QFont f("Tahoma");
        f.setBold(true);
        f.setPixelSize(20);
        p.setFont(f);
        const QString name = QApplication::applicationName();
        p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, name.isEmpty() ? "T" : name.left(1).toUpper());
    }
    return pm;
}

} // namespace

TfrmAbout::TfrmAbout(QWidget* parent) : TfrmDialog(parent)
{
    setObjectName("frmAbout");
    setWindowTitle("Tentang Program");
    pnlTitle->setFixedHeight(0);
    btnBatal->hide();

    auto* layout = new QVBoxLayout(pnlData);
    layout->setContentsMargins(12, 12, 12, 12);
    auto* head = new QHBoxLayout();
    auto* square = new QFrame(pnlData);
    square->setObjectName("pnlIcon");
    square->setFixedSize(40, 40);
    square->setStyleSheet("#pnlIcon { border: 1px solid white; }");
    imgIcon = new QLabel(square);
    imgIcon->setObjectName("imgIcon");
    // (40 - 32) / 2 = 4, which centres the 32-pixel picture in the 40-pixel square.
    imgIcon->setGeometry(4, 4, 32, 32);
    imgIcon->setPixmap(applicationPicture());
    head->addWidget(square);

    lblAppName = new QLabel(pnlData);
    lblAppName->setObjectName("lblAppName");
    QFont nameFont("Bookman Old Style");
    nameFont.setBold(true);
    nameFont.setPixelSize(16);
    lblAppName->setFont(nameFont);
    lblAppName->setText(QApplication::applicationName());
    head->addWidget(lblAppName, 1);
    layout->addLayout(head);

    mmoText = new QPlainTextEdit(pnlData);
    mmoText->setObjectName("mmoText");
    mmoText->setReadOnly(true);
    mmoText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pal = mmoText->palette();
    pal.setColor(QPalette::Base, Qt::white);
    mmoText->setPalette(pal);
    mmoText->setPlainText("Program persediaan barang untuk toko dan gudang perusahaan.\n\n"
                          "Mencatat penerimaan barang dari supplier, barang keluar, retur, penukaran, mutasi "
                          "antar gudang dan penyesuaian stok. Setiap pergerakan tercatat pada kartu stok, "
                          "sehingga stok per gudang selalu dapat ditelusuri.\n\n"
                          "Juga mengelola order pembelian, hutang supplier beserta jatuh temponya, hak akses "
                          "per level pengguna, pencetakan nota dari template yang dapat diubah, serta backup "
                          "dan restore database.");
    layout->addWidget(mmoText, 1);

    // OK in the middle of the button strip.
    auto* buttons = static_cast<QHBoxLayout*>(pnlButton->layout());
    // Assumes pnlButton's layout is a horizontal box; the stretch goes after the items it already
    // holds.
    buttons->addStretch();

    // Client area 383 x 346.
    resize(383, 346);
}

void TfrmAbout::ShowAbout(QWidget* parent)
{
    // Lives on the stack and is shown with exec(), so the base never sets delete-on-close, and the
    // box is freed when this returns.
    TfrmAbout about(parent);
    about.exec();
}

void TfrmAbout::btnOKClick()
{
    close();
}

void TfrmAbout::closeEvent(QCloseEvent* event)
{
    fadeOut();
    TfrmDialog::closeEvent(event);
}

void TfrmAbout::fadeOut()
{
    // Runs only once, so a second close event does not replay the fade.
    if (m_faded)
        return;
    m_faded = true;
    setWindowOpacity(1.0);
    m_alpha = 255;
    // Steps of 5 from 255 reach 0 after 51 steps of 15 ms, about 0.77 s in all. processEvents
    // repaints each step while this loop holds the thread.
    while (m_alpha > 0) {
        m_alpha -= 5;
        setWindowOpacity(m_alpha / 255.0);
        QThread::msleep(15);
        QApplication::processEvents();
    }
}

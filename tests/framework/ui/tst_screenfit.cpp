// Entry windows on a laptop screen: opened from their register by keyboard, each lies with its
// frame inside the free area of the screen, centred, and where the screen is too small for it
// its content scrolls so that the field with the focus is always in view.
//
// The test screen (offscreen, 800x600) is scaled to 1024x768 in the windows' pixels: as high
// as a 1366x768 screen, and narrower.

#include "DocumentFixture.h"
#include "KeyboardSteps.h"
#include "ScriptedMessages.h"
#include "TestServer.h"
#include "framework/ui/TfrmDataDtlOpt.h"
#include "framework/ui/TfrmTransaksi.h"
#include "outgoing/ui/TfrmDataKeluar.h"
#include "outgoing/ui/TfrmDataPenukaranBarangPembeli.h"
#include "printing/KwReportTable.h"
#include "printing/KwReportTemplate.h"
#include "printing/ui/KwReportDesignerWindow.h"
#include "printing/ui/KwReportPreview.h"
#include "printing/ui/KwReports.h"
#include "purchasing/ui/TfrmDataOrder.h"
#include "purchasing/ui/TfrmDataPenukaranBarangSupplier.h"
#include "purchasing/ui/TfrmDataTerima.h"
#include "util/ui/TKwFitScrollArea.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace KeyboardSteps;

namespace {

std::unique_ptr<TfrmDataDtlOpt> Register(const QString& kind)
{
    if (kind == "order")
        return std::make_unique<TfrmDataOrder>();
    if (kind == "terima")
        return std::make_unique<TfrmDataTerima>();
    if (kind == "keluar")
        return std::make_unique<TfrmDataKeluar>();
    if (kind == "tukar-pelanggan")
        return std::make_unique<TfrmDataPenukaranBarangPembeli>();
    return std::make_unique<TfrmDataPenukaranBarangSupplier>();
}

QString Rect(const QRect& r)
{
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Empty when the field with the focus can be seen in the scrolling content, else what is wrong.
QString FocusOutOfView(const TKwFitScrollArea* scroll)
{
    QWidget* f = Focus();
    if (!f || !scroll->widget()->isAncestorOf(f))
        return "the focus left the document's fields";
    const QRect shown(f->mapTo(scroll->viewport(), QPoint(0, 0)), f->size());
    if (!scroll->viewport()->rect().contains(shown))
        return f->objectName() + " is out of view at " + Rect(shown) + " in " +
               Rect(scroll->viewport()->rect());
    return QString();
}

// An entry window larger than any screen: a column of wide fields in three columns.
struct TLargeEntryWindow : TfrmTransaksi
{
    QList<QLineEdit*> fields;
    TLargeEntryWindow()
    {
        setWindowTitle("Besar");
        resize(1500, 1000);
        auto* grid = new QGridLayout(pnlTrans);
        for (int i = 0; i < 60; ++i) {
            auto* field = new QLineEdit(pnlTrans);
            field->setObjectName(QString("edt%1").arg(i));
            field->setMinimumWidth(420);
            grid->addWidget(field, i / 3, i % 3);
            fields << field;
        }
        fields.first()->setFocus();
    }
};

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT
    std::unique_ptr<DocumentFixture> m_fx;

private slots:
    void initTestCase() { QCOMPARE(QApplication::primaryScreen()->availableGeometry().height(), 768); }
    void cleanupTestCase() { m_fx.reset(); }

    void entryWindowInsideScreen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::newRow("purchase order") << "order"
                                        << "Order Pembelian";
        QTest::newRow("goods receipt") << "terima"
                                       << "Penerimaan";
        QTest::newRow("goods out") << "keluar"
                                   << "Barang Keluar";
        QTest::newRow("exchange with a customer") << "tukar-pelanggan"
                                                  << "Penukaran Barang Pelanggan";
        QTest::newRow("exchange with a supplier") << "tukar-supplier"
                                                  << "Penukaran Barang Supplier";
    }
    void entryWindowInsideScreen()
    {
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        TOKORA_REQUIRE_SERVER();
        if (!m_fx)
            m_fx = std::make_unique<DocumentFixture>("screenfit");
        ScriptedMessages messages;
        std::unique_ptr<TfrmDataDtlOpt> registerWindow = Register(kind);
        registerWindow->show();
        registerWindow->MenuWindowCreated();
        QVERIFY(QTest::qWaitForWindowExposed(registerWindow.get()));

        QString failure;
        bool opened = false;
        WhenModalOpens([&](QWidget* modal) {
            auto* w = qobject_cast<TfrmTransaksi*>(modal);
            if (!w || w->windowTitle() != caption) {
                failure = "the entry window did not open";
                return;
            }
            opened = true;
            const QRect area = w->screen()->availableGeometry();
            const QRect frame = w->frameGeometry();
            if (!area.contains(frame)) {
                failure = "frame " + Rect(frame) + " is not inside " + Rect(area);
                return;
            }
            // Centred, as far as the frame allows.
            if (qAbs(frame.center().x() - area.center().x()) > 2 ||
                qAbs(frame.center().y() - area.center().y()) > 2) {
                failure = "frame " + Rect(frame) + " is not centred in " + Rect(area);
                return;
            }
            // Walking the fields by Tab, each one is in view, up to the lines.
            auto* scroll = w->findChild<TKwFitScrollArea*>();
            QWidget* start = Focus();
            for (int step = 0; scroll && step < 30 && failure.isEmpty(); ++step) {
                failure = FocusOutOfView(scroll);
                if (qobject_cast<QAbstractItemView*>(Focus()))
                    break;
                Press(Qt::Key_Tab);
            }
            if (failure.isEmpty() && !start)
                failure = "the window gave no focus";
        });
        QApplication::setActiveWindow(registerWindow.get());
        Press(Qt::Key_Insert);
        QVERIFY2(opened && failure.isEmpty(), qPrintable(failure));
    }

    // The report's preview (1000x750) and its designer (1100x750) are made smaller than that
    // screen: they fit it, their own views scrolling the page.
    void reportWindowsInsideScreen()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("Data.fr3");
        TKwReportTemplate::blank("Data").save(file);
        auto rows = std::make_shared<TKwReportTable>(QStringList{"kode", "nama"},
                                                     QVector<TKwReportTable::ColumnKind>{});
        rows->appendRow({QString("K1"), QString("Barang 1")});
        TKwReport report;
        report.FileName = file;
        report.Alias = "Data";
        report.SetDataset(rows);

        QString failure = "the preview did not open";
        WhenModalOpens([&](QWidget* preview) {
            const QRect area = preview->screen()->availableGeometry();
            failure = area.contains(preview->frameGeometry())
                          ? QString()
                          : "preview " + Rect(preview->frameGeometry()) + " is not inside " + Rect(area);
            Press(Qt::Key_Escape);
        });
        report.Preview();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        report.Design();
        QWidget* designer = report.DesignerWindow();
        QVERIFY(designer && QTest::qWaitForWindowExposed(designer));
        const QRect area = designer->screen()->availableGeometry();
        QVERIFY2(area.contains(designer->frameGeometry()),
                 qPrintable(Rect(designer->frameGeometry()) + " is not inside " + Rect(area)));
        designer->close();
    }

    // Too large for the screen, the window fits it and its fields scroll: each field reached by
    // Tab and Enter comes into view, and the title and the Simpan/Batal strip stay in view.
    void largeWindowScrolls_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void largeWindowScrolls()
    {
        QFETCH(int, key);
        TLargeEntryWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect area = w.screen()->availableGeometry();
        QVERIFY2(area.contains(w.frameGeometry()),
                 qPrintable(Rect(w.frameGeometry()) + " is not inside " + Rect(area)));
        QVERIFY(w.pnlTitle->isVisible() && w.btnSimpan->isVisible());
        QVERIFY(w.rect().contains(QRect(w.btnSimpan->mapTo(&w, QPoint(0, 0)), w.btnSimpan->size())));
        auto* scroll = w.findChild<TKwFitScrollArea*>();
        QVERIFY(scroll && scroll->verticalScrollBar()->maximum() > 0 &&
                scroll->horizontalScrollBar()->maximum() > 0);

        QApplication::setActiveWindow(&w);
        QCOMPARE(Focus(), w.fields.first());
        for (int i = 1; i < w.fields.size(); ++i) {
            Press(key);
            QCOMPARE(Focus(), w.fields[i]);
            const QString outOfView = FocusOutOfView(scroll);
            QVERIFY2(outOfView.isEmpty(), qPrintable(outOfView));
        }
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_SCALE_FACTOR", "0.78125");
    QApplication app(argc, argv);
    TestScreenFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenfit.moc"

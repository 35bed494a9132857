#include "../StockFixture.h"
#include "KeyboardSteps.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "TestServer.h"

#include "access/TUser.h"
#include "app/ui/MenuWindows.h"
#include "app/ui/TKwMdiArea.h"
#include "app/ui/TfrmMenuUtama.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "db/KwDatasetReader.h"
#include "db/TypeUnit.h"
#include "framework/ui/TKwOptionPanel.h"
#include "framework/ui/TKwRollOut.h"
#include "framework/ui/TfrmData.h"
#include "printing/ui/KwReportDesignerWindow.h"
#include "printing/ui/KwReportPreview.h"
#include "printing/ui/KwReports.h"
#include "stock/ui/TfrmLaporanStok.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace {

const int MenuLaporanStok = 25;

// Runs `answer` on the modal window or popup menu that the next step opens.
void whenModalOpens(const std::function<void(QWidget*)>& answer)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, answer]() {
        QWidget* modal = QApplication::activePopupWidget();
        if (!modal)
            modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        answer(modal);
    });
    timer->start();
}

// A key to a control as the user reaches it: Tab to the control, then the key.
void press(QWidget* control, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QVERIFY(KeyboardSteps::TabTo(control));
    QTest::keyClick(control, Qt::Key(key), modifiers);
}

// Types into a picker's search box (where it starts) and chooses with Enter.
void pickByTyping(QWidget* modal, const QString& text)
{
    auto* picker = qobject_cast<TfrmData*>(modal);
    QVERIFY(picker);
    QApplication::setActiveWindow(modal);
    QWidget* focus = QApplication::focusWidget();
    QCOMPARE(focus, static_cast<QWidget*>(picker->edtKeyword));
    QTest::keyClicks(focus, text);
    QTest::keyClick(focus, Qt::Key_Return, Qt::ControlModifier);
}

void closeDesigners()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<TKwReportDesignerWindow*>(w))
            d->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A column of the rows the report shows.
QStringList column(TfrmLaporanStok* w, const QString& name)
{
    const TKwReportTablePtr rows = w->LapRows();
    QStringList values;
    for (int i = 0; i < rows->rowCount(); ++i)
        values << rows->value(i, name).toString();
    return values;
}

// Holds the stock card locked for writing on a connection and a thread of its own, so that the
// card's sums wait on the server until it lets go (at the latest after 20 s).
class CardLock
{
public:
    explicit CardLock(const QString& database)
    {
        std::promise<bool> locked;
        std::future<bool> isLocked = locked.get_future();
        m_thread = std::thread([this, database, &locked] {
            const QString name = QStringLiteral("cardlock");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase("QMYSQL", name);
                db.setHostName(TestServer::host());
                db.setPort(TestServer::port());
                db.setUserName(TestServer::user());
                db.setPassword(TestServer::password());
                db.setDatabaseName(database);
                locked.set_value(db.open() && QSqlQuery(db).exec("LOCK TABLES kartu_stok WRITE"));
                std::unique_lock<std::mutex> lock(m_mutex);
                m_letGo.wait_for(lock, std::chrono::seconds(20), [this] { return m_released; });
                QSqlQuery(db).exec("UNLOCK TABLES");
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
        m_locked = isLocked.get();
    }
    ~CardLock()
    {
        release();
        m_thread.join();
    }
    bool locked() const { return m_locked; }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_letGo.notify_all();
    }

private:
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_letGo;
    bool m_released = false;
    bool m_locked = false;
};

// The server's ids of the card's sums now running, the lower half's first.
QStringList cardSumsRunning()
{
    QStringList ids;
    for (const QVariantMap& row :
         GetRows("select id from information_schema.processlist where info like "
                 "'select weight_string(rtrim(kodebarang))%kartu_stok%' order by info"))
        ids << row.value("id").toString();
    return ids;
}

} // namespace

// The stock report window as a clerk works it: opened from the menu, a report chosen, the
// date set with the period buttons, filters ticked and picked, previewed inside the window.
class TestLaporanStok : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TfrmMenuUtama> m_main;

    TfrmLaporanStok* open()
    {
        m_main->action("_LaporanStok")->trigger();
        for (QMdiSubWindow* sub : m_main->mdiArea()->subWindowList())
            if (auto* w = qobject_cast<TfrmLaporanStok*>(sub->widget()))
                return w;
        return nullptr;
    }

    void setRights(THakSet rights)
    {
        TUser.IdUser = 1;
        TUser.Nama = "Tester";
        TUser.Akses[MenuLaporanStok] = rights;
        m_main->SetLogin(true);
    }

    // Chooses a report from "Pilih Laporan" with the keyboard: Space opens the menu, Down
    // moves to the entry, Enter chooses it.
    void chooseReport(TfrmLaporanStok* w, int number)
    {
        whenModalOpens([number](QWidget* menu) {
            QVERIFY(qobject_cast<QMenu*>(menu));
            for (int i = 0; i <= number; ++i)
                QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        press(w->btnPilihan, Qt::Key_Space);
        QTRY_COMPARE(w->Laporan(), number);
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        QLocale::setDefault(QLocale::c());
        m_db = std::make_unique<TestDatabase>("laporanstok", TestDatabase::ProgramSchema);
        StockFixture::fill();
        SetAppDirs(qEnvironmentVariable("TOKORA_SOURCE_DIR"));
        Company[cpNama] = "Toko Sinar";
        SetPeriodToday(QDate(2026, 3, 15));
        RegisterMenuWindows();
        m_main = std::make_unique<TfrmMenuUtama>();
        m_main->SetStartSequenceEnabled(false);
        m_main->show();
    }
    void cleanupTestCase()
    {
        closeDesigners();
        m_main.reset();
        m_db.reset();
    }
    void init()
    {
        setRights({haStatus, haCetak});
        QApplication::setActiveWindow(m_main.get());
    }
    void cleanup()
    {
        for (QMdiSubWindow* sub : m_main->mdiArea()->subWindowList())
            sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void opensOnTheStockPerDate()
    {
        TfrmLaporanStok* w = open();
        QVERIFY(w);
        QCOMPARE(w->Laporan(), 0);
        QVERIFY(w->pnlTitle->text().contains("Laporan Stok Barang :: Laporan Stok Pertanggal"));
        QVERIFY(!w->dtp1->isVisible());
        QVERIFY(w->dtp2->isVisible());
        QVERIFY(w->pnlSortir->isVisible());
        QVERIFY(!w->pnlSortirSupplier->isVisible());
        QCOMPARE(w->Period(), (TRegisterPeriod{QDate(2026, 3, 1), QDate(2026, 3, 31)}));
        QCOMPARE(w->pnlOption->width(), TKwOptionPanel::OpenWidth);
        QCOMPARE(w->pmLaporan->actions().size(), 4);
    }

    // F6, named in the caption's tooltip, opens and closes the option panel where the focus is:
    // opened, the focus is on "Pilih Laporan"; closed while a preview is shown, on the preview.
    void optionPanelByKeyboard()
    {
        TfrmLaporanStok* w = open();
        auto key = [w](int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : static_cast<QWidget*>(w), Qt::Key(k), modifiers);
        };
        QVERIFY(w->pnlOption->Caption()->toolTip().contains("F6"));
        QVERIFY(w->pnlOption->IsOpen());
        key(Qt::Key_F6);
        QVERIFY(!w->pnlOption->IsOpen());
        QCOMPARE(w->pnlOption->width(), TKwOptionPanel::ClosedWidth);
        key(Qt::Key_F6);
        QVERIFY(w->pnlOption->IsOpen());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->btnPilihan));
        key(Qt::Key_P, Qt::ControlModifier);
        QVERIFY(w->PreviewShown());
        key(Qt::Key_F6);
        QVERIFY(!w->pnlOption->IsOpen());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->Report->PreviewWidget()));
        key(Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->btnPilihan));
    }

    // The stock on the chosen day: "Hari Ini" sets both dates, Ctrl+P previews in the window;
    // Esc closes the preview, a second Esc the window.
    void previewOfTheStockOnADay()
    {
        TfrmLaporanStok* w = open();
        press(w->pnlOptTanggal->btnToday, Qt::Key_Space);
        QCOMPARE(w->dtp2->date(), QDate(2026, 3, 15));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
        QVERIFY(w->PreviewShown());
        QCOMPARE(w->Report->PreviewWidget()->pageCount(), 1);
        QCOMPARE(column(w, "kodebarang"), QStringList({"B003", "B001", "B002", "B001"}));
        QCOMPARE(column(w, "total_stok").mid(1), QStringList({"40.0000", "60.0000", "12.0000"}));
        QVERIFY(!w->lblPetunjuk->isVisible());
        QVERIFY(w->_Cetak->isEnabled());
        QVERIFY(!QApplication::overrideCursor());

        QPointer<TfrmLaporanStok> guard(w);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(guard && !w->PreviewShown());
        QVERIFY(w->lblPetunjuk->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);
    }

    // A day before the card's first row: every stock item at 0 (the card sum has no rows).
    void previewBeforeAnyMovement()
    {
        TfrmLaporanStok* w = open();
        press(w->pnlOptTanggal->btnToday, Qt::Key_Space);
        for (int month = 0; month < 3; ++month)
            press(w->pnlOptTanggal->btnPrevMonth, Qt::Key_Space);
        QCOMPARE(w->dtp2->date(), QDate(2025, 12, 31));
        ScriptedMessages messages;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
        QVERIFY2(w->PreviewShown(), qPrintable(messages.texts().join('\n')));
        QCOMPARE(column(w, "kodebarang"), QStringList({"B003", "B001", "B002", "B001"}));
        QCOMPARE(column(w, "total_stok"), QStringList({"0.0000", "0.0000", "0.0000", "0.0000"}));
    }

    // Inside the preview its own keys win over the window's: Ctrl+P prints the pages shown
    // (it does not prepare the report again), Alt+E opens the export menu, P writes the PDF.
    void previewKeysPrintAndExport()
    {
        ScriptedMessages messages;
        QTemporaryDir dir;
        TfrmLaporanStok* w = open();
        press(w->pnlOptTanggal->btnToday, Qt::Key_Space);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
        QPointer<TKwReportPreview> preview = w->Report->PreviewWidget();
        QVERIFY(preview);
        QVERIFY(preview->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == preview);

        if (QPrinterInfo::availablePrinters().isEmpty()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
            QCOMPARE(messages.last(), QString("Tidak ada printer yang terpasang"));
            QCOMPARE(w->Report->PreviewWidget(), preview.data()); // the same pages, not a new preview
        }

        const QString pdf = dir.filePath("stok.pdf");
        messages.queueFile(pdf);
        whenModalOpens([](QWidget* menu) {
            QVERIFY(qobject_cast<QMenu*>(menu));
            QTest::keyClick(menu, Qt::Key_P);
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
        QTRY_COMPARE(messages.last(), "Laporan telah disimpan di " + pdf);
        QFile written(pdf);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.read(5) == "%PDF-");
    }

    // In the program the rows are read on the background reader while a box shows that the
    // program is working; the preview follows once they are in.
    void rowsReadInTheBackground()
    {
        KwDatasetReader::SetEnabled(true);
        struct Off
        {
            ~Off() { KwDatasetReader::SetEnabled(false); }
        } off;
        ScriptedMessages messages;
        TfrmLaporanStok* w = open();
        press(w->pnlOptTanggal->btnToday, Qt::Key_Space);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
        QVERIFY2(w->PreviewShown(), qPrintable(messages.texts().join('\n')));
        QCOMPARE(w->LapRows()->rowCount(), 4);
        QVERIFY(!w->findChild<QProgressDialog*>());
        QVERIFY(!QApplication::overrideCursor());
    }

    // The stock per date sums the card in two halves at once on connections of their own while
    // the window stays responsive with its box; a half that fails is reported once and nothing
    // is shown, and "Batal" stops both sums on the server.
    void cardSummedInTwoHalvesBesideTheWindow_data()
    {
        QTest::addColumn<QString>("stop");
        QTest::newRow("none") << "";
        QTest::newRow("lower half fails") << "lower";
        QTest::newRow("upper half fails") << "upper";
        QTest::newRow("both fail") << "both";
        QTest::newRow("cancelled") << "cancel";
    }
    void cardSummedInTwoHalvesBesideTheWindow()
    {
        QFETCH(QString, stop);
        ScriptedMessages messages;
        TfrmLaporanStok* w = open();
        press(w->pnlOptTanggal->btnToday, Qt::Key_Space);
        CardLock lock(m_db->name);
        QVERIFY(lock.locked());

        // while the sums wait for the card, the window's own events go on
        QStringList waiting;
        QString box;
        QTimer watch;
        watch.setInterval(20);
        connect(&watch, &QTimer::timeout, [&] {
            auto* dialog = w->findChild<QProgressDialog*>();
            waiting = cardSumsRunning();
            if (!dialog || waiting.size() < 2)
                return;
            watch.stop();
            box = dialog->labelText();
            if (stop == "cancel") {
                QTest::keyClick(dialog->findChild<QPushButton*>(), Qt::Key_Space);
                return; // the lock is kept: only stopping the sums on the server ends the wait
            }
            if (stop == "lower" || stop == "both")
                ExecSQL("KILL QUERY " + waiting.at(0));
            if (stop == "upper" || stop == "both")
                ExecSQL("KILL QUERY " + waiting.at(1));
            lock.release();
        });
        watch.start();
        QElapsedTimer took;
        took.start();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(waiting.size(), 2);
        QCOMPARE(box, QString("Mengambil data laporan"));
        QVERIFY(took.elapsed() < 10000);
        QTRY_VERIFY(cardSumsRunning().isEmpty()); // the server may take a moment to clear them
        QVERIFY(!w->findChild<QProgressDialog*>());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(w->_Cetak->isEnabled());
        if (stop.isEmpty()) {
            QVERIFY2(w->PreviewShown(), qPrintable(messages.texts().join('\n')));
            QCOMPARE(column(w, "kodebarang"), QStringList({"B003", "B001", "B002", "B001"}));
            QCOMPARE(column(w, "total_stok").mid(1), QStringList({"40.0000", "60.0000", "12.0000"}));
            return;
        }
        QVERIFY(!w->PreviewShown());
        QCOMPARE(w->LapRows()->rowCount(), 0);
        if (stop == "cancel") {
            QVERIFY(messages.shown.isEmpty());
            return;
        }
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.last().startsWith("Terjadi kesalahan") && messages.last().contains("1317"),
                 qPrintable(messages.last()));
    }

    // "Bulan Ini" and the day buttons move the dates only; an open preview stays as it is.
    void periodButtonsDoNotPrepareAgain()
    {
        TfrmLaporanStok* w = open();
        press(w->pnlOptTanggal->btnToday, Qt::Key_Space);
        press(w->btnCetak, Qt::Key_Space);
        TKwReportPreview* preview = w->Report->PreviewWidget();
        QVERIFY(preview);
        const QString sql = w->qryLap->sql();
        press(w->pnlOptTanggal->btnPrevMonth, Qt::Key_Space);
        QCOMPARE(w->Period(), (TRegisterPeriod{QDate(2026, 2, 1), QDate(2026, 2, 28)}));
        press(w->pnlOptTanggal->btnThisMonth, Qt::Key_Space);
        QCOMPARE(w->Period(), (TRegisterPeriod{QDate(2026, 3, 1), QDate(2026, 3, 31)}));
        QCOMPARE(w->Report->PreviewWidget(), preview);
        QCOMPARE(w->qryLap->sql(), sql);
    }

    // A ticked filter opens its picker; an empty one stops the preview with its caption.
    void filterTickedAndPicked()
    {
        ScriptedMessages messages;
        TfrmLaporanStok* w = open();
        press(w->pnlOptTanggal->btnToday, Qt::Key_Space);
        QVERIFY(!w->fGudang.btn->isEnabled());
        press(w->fGudang.chk, Qt::Key_Space);
        QVERIFY(w->fGudang.btn->isEnabled());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(messages.last(), QString("Gudang harus diisi"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->fGudang.btn));
        QVERIFY(!w->PreviewShown());
        QVERIFY(w->_Cetak->isEnabled());
        QVERIFY(!QApplication::overrideCursor());

        whenModalOpens([](QWidget* modal) { pickByTyping(modal, "Toko"); });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QApplication::setActiveWindow(m_main.get()); // the picker has closed
        QCOMPARE(w->fGudang.edt->text(), QString("Toko Depan"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->fGudang.btn));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(column(w, "asalgudang"), QStringList{"Toko Depan"});

        // unticking takes the filter away again
        press(w->fGudang.chk, Qt::Key_Space);
        QVERIFY(!w->fGudang.btn->isEnabled());
        QVERIFY(w->fGudang.edt->text().isEmpty());
        press(w->fBarang.chk, Qt::Key_Space);
        whenModalOpens([](QWidget* modal) { pickByTyping(modal, "Minyak"); });
        press(w->fBarang.btn, Qt::Key_Space);
        QCOMPARE(w->fBarang.edt->text(), QString("Minyak Goreng 2L"));
        press(w->btnCetak, Qt::Key_Space);
        QCOMPARE(column(w, "kodebarang"), QStringList{"B002"});
    }

    // Orders against receipts: the supplier's own filter shows, both dates count, and the
    // order nothing arrived for is there.
    void ordersAgainstReceiptsBySupplier()
    {
        ScriptedMessages messages;
        TfrmLaporanStok* w = open();
        chooseReport(w, 1);
        QVERIFY(w->pnlTitle->text().contains(":: Laporan Purchasing Order dan Penerimaan Barang"));
        QVERIFY(w->dtp1->isVisible());
        QVERIFY(!w->pnlSortir->isVisible());
        QVERIFY(w->pnlSortirSupplier->isVisible());
        press(w->btnCetak, Qt::Key_Space);
        QCOMPARE(column(w, "noorder"), QStringList({"PO1", "PO1", "PO2"}));
        press(w->fSupplier.chk, Qt::Key_Space);
        whenModalOpens([](QWidget* modal) { pickByTyping(modal, "Maju"); });
        press(w->fSupplier.btn, Qt::Key_Space);
        press(w->btnCetak, Qt::Key_Space);
        QCOMPARE(column(w, "noorder"), QStringList{"PO2"});
        QCOMPARE(column(w, "qtyBelumDiterima"), QStringList{"5.0000"});
        QVERIFY(messages.shown.isEmpty());
    }

    void emptyResultAndFailuresLeaveThePreviewButtonUsable()
    {
        ScriptedMessages messages;
        TfrmLaporanStok* w = open();
        chooseReport(w, 3);
        press(w->pnlOptTanggal->btnNextMonth, Qt::Key_Space); // April 2026: PO3 only
        press(w->pnlOptTanggal->btnNextMonth, Qt::Key_Space); // May 2026: nothing
        press(w->btnCetak, Qt::Key_Space);
        QCOMPARE(messages.texts(), QStringList{"Data tidak ditemukan"});
        QVERIFY(!w->PreviewShown());
        QVERIFY(w->_Cetak->isEnabled());
        QVERIFY(!QApplication::overrideCursor());

        messages.clear();
        press(w->pnlOptTanggal->btnPrevMonth, Qt::Key_Space);
        const QString savedDir = ReportDir;
        QTemporaryDir empty;
        ReportDir = empty.path() + "/"; // the template is missing
        w->PilihLaporan(3);
        press(w->btnCetak, Qt::Key_Space);
        ReportDir = savedDir;
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.last().contains("LapStokBarangvsStokMinimum.fr3"), qPrintable(messages.last()));
        QVERIFY(!w->PreviewShown());
        QVERIFY(w->_Cetak->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
    }

    void layoutOpensTheDesignerOnTheTemplate()
    {
        ScriptedMessages messages;
        TfrmLaporanStok* w = open();
        chooseReport(w, 2);
        press(w->pnlOptTanggal->btnNextMonth,
              Qt::Key_Space); // May 2026: no order, the designer opens all the same
        press(w->pnlOptTanggal->btnNextMonth, Qt::Key_Space);
        press(w->btnLayout, Qt::Key_Space);
        TKwReportDesignerWindow* designer = w->Report->DesignerWindow();
        QVERIFY(designer);
        QVERIFY(designer->fileName().endsWith("report/LapPOvsStokBarang.fr3"));
        QVERIFY(messages.shown.isEmpty());
        closeDesigners();
    }

    void rightsGateTheWindowAndItsPrinting()
    {
        ScriptedMessages messages;
        setRights({haStatus});
        TfrmLaporanStok* w = open();
        QVERIFY(w);
        QVERIFY(!w->_Cetak->isEnabled());
        QVERIFY(!w->_Layout->isEnabled());
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        setRights(THakSet{});
        QVERIFY(!m_main->action("_LaporanStok")->isEnabled());
        m_main->ExecuteAction("_LaporanStok");
        QCOMPARE(messages.last(), QString("Anda tidak diperkenankan mengakses menu ini"));
        QVERIFY(m_main->mdiArea()->subWindowList().isEmpty());
    }
};

QTEST_MAIN(TestLaporanStok)
#include "tst_laporanstok.moc"

/*
 * Widget tests for the report front end. They cover PrintNota in design, modal-preview and
 * direct-print modes, TKwReport previewing modally or inside a panel, the designer window that
 * saves templates, the list-window binding and the preview's export actions. Open windows are
 * found among QApplication's top-level widgets. A modal dialog is closed by a zero-delay timer
 * queued before the blocking call, and ScriptedMessages records shown messages and supplies queued
 * answers to prompts. A fixture database is created once and dropped at the end, after any
 * designer windows have been closed.
 */
#include "../NotaFixture.h"
#include "ScriptedMessages.h"
#include "db/KwDataset.h"
#include "db/TypeUnit.h"
#include "printing/KwCompanyDataset.h"
#include "printing/KwReportTemplate.h"
#include "printing/NotaPrint.h"
#include "printing/ui/KwListReportBinding.h"
#include "printing/ui/KwReportDesignerWindow.h"
#include "printing/ui/KwReportPreview.h"
#include "printing/ui/KwReports.h"
#include "util/KwExceptions.h"

#include <KReportDesigner>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Returns the first visible designer among top-level windows, or nullptr when none is open.
TKwReportDesignerWindow* openDesigner()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<TKwReportDesignerWindow*>(w); d && d->isVisible())
            return d;
    }
    return nullptr;
}

// Closes every designer, visible or hidden, then runs pending deferred deletions so that closed
// windows are gone before the next check.
void closeDesigners()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<TKwReportDesignerWindow*>(w))
            d->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Closes the next modal preview once it shows, remembering its page count.
void closeModalPreviewSoon(int* pages)
{
    // With a zero delay the timer fires from the event loop, which is the modal dialog's own loop
    // once it is running. Until a modal widget exists, the lambda queues itself again. The page
    // count is stored only when the dialog contains a TKwReportPreview, and accept() then lets the
    // blocking call return.
    QTimer::singleShot(0, [pages] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return closeModalPreviewSoon(pages);
        if (auto* preview = dialog->findChild<TKwReportPreview*>())
            *pages = preview->pageCount();
        dialog->accept();
    });
}

// Two text columns with an empty kinds vector. table(0) gives a dataset with no rows.
TKwReportTablePtr table(int rows)
{
    auto t =
        std::make_shared<TKwReportTable>(QStringList{"kode", "nama"}, QVector<TKwReportTable::ColumnKind>{});
    for (int i = 0; i < rows; ++i)
        t->appendRow({QString("K%1").arg(i), QString("Barang %1").arg(i)});
    return t;
}

} // namespace

class TestKwReports : public QObject
{
    Q_OBJECT
    QString m_db;
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        m_db = NotaFixture::create();
        SetAppDirs(qEnvironmentVariable("TOKORA_SOURCE_DIR"));
        Company[cpNama] = "Toko Sinar";
    }
    void cleanupTestCase()
    {
        closeDesigners();
        if (!m_db.isEmpty())
            NotaFixture::drop(m_db);
    }

    // With mode 2 and no number, PrintNota opens the designer on the kind's template instead of
    // printing. Its field list must offer the main columns and the Company columns qualified with
    // the dataset name. No message may be shown on this path.
    void designModeOpensTheDesignerOnAnEmptyNumber()
    {
        ScriptedMessages messages;
        PrintNota(2, QVariant(), 2);
        TKwReportDesignerWindow* designer = openDesigner();
        QVERIFY(designer);
        QVERIFY(designer->fileName().endsWith("NotaTerima.fr3"));
        QVERIFY(designer->designer()->fieldNames().contains("kodebarang"));
        QVERIFY(designer->designer()->fieldNames().contains("Company.Logo"));
        // TOKORA_PRINT_OUT=folder keeps a picture of the window for a look.
        if (qEnvironmentVariableIsSet("TOKORA_PRINT_OUT"))
            designer->grab().save(qEnvironmentVariable("TOKORA_PRINT_OUT") + "designer.png");
        QVERIFY(messages.shown.isEmpty());
        closeDesigners();
    }

    // Preview with no rows shows nothing, while Design still opens the designer. ClosePreview then
    // also ends the designer, and deferred deletions are run before IsShowing is checked.
    void emptyRowsShowNothingButTheDesigner()
    {
        const QString file = m_dir.filePath("Kosong.fr3");
        TKwReportTemplate::blank("Kosong").save(file);
        TKwReport report;
        report.FileName = file;
        report.Alias = "Data";
        report.SetDataset(table(0));
        report.Preview();
        QVERIFY(!report.IsShowing());
        report.Design();
        QVERIFY(report.IsShowing());
        QVERIFY(report.DesignerWindow());
        report.ClosePreview();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!report.IsShowing());
    }

    void noteMessages_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("number");
        QTest::addColumn<QString>("message");
        QTest::newRow("kind 11") << 11 << QVariant("1") << "Setting nota belum tersedia";
        QTest::newRow("kind 12 design") << 12 << QVariant() << "Setting nota belum tersedia";
        QTest::newRow("unknown number") << 2 << QVariant("RI9999999") << "Data tidak ditemukan";
        QTest::newRow("no number") << 2 << QVariant() << "";
    }
    // Kind 12 runs in mode 2 and every other row in mode 0. With no number in mode 0, no message
    // appears, so last() is empty. No row may leave a designer open.
    void noteMessages()
    {
        QFETCH(int, kind);
        QFETCH(QVariant, number);
        QFETCH(QString, message);
        ScriptedMessages messages;
        PrintNota(kind, number, kind == 12 ? 2 : 0);
        QCOMPARE(messages.last(), message);
        QVERIFY(!openDesigner());
    }

    void modalPreviewOfADocument()
    {
        ScriptedMessages messages;
        int pages = 0;
        // The closer is queued before PrintNota because PrintNota blocks in the modal preview
        // until that dialog is accepted.
        closeModalPreviewSoon(&pages);
        PrintNota(9, "BO0000001", 0);
        QCOMPARE(pages, 1);
        QVERIFY(messages.shown.isEmpty());
    }

    void printingAtOnceWithoutAPrinterIsAnError()
    {
        // On a machine with printers, mode 1 would really print, so the test runs only where none
        // are installed.
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("this machine has a printer");
        try {
            PrintNota(2, "RI0000001", 1);
            QFAIL("printing without a printer must raise");
        } catch (const EKwError& e) {
            QCOMPARE(e.message(), QString("Tidak ada printer yang terpasang"));
        }
    }

    // An embedded preview becomes a child of PreviewIn and follows the panel's size. A second
    // Preview destroys the first widget, which clears the QPointer, and OnPreview runs once per
    // Preview.
    void embeddedPreviewFillsThePanelAndIsReplaced()
    {
        QWidget window;
        window.resize(800, 600);
        auto* panel = new QWidget(&window);
        panel->setGeometry(10, 10, 700, 500);
        window.show();
        TKwReport report(&window);
        report.FileName = NotaPrint::templateFile(3);
        report.Alias = "Nota";
        report.SetDataset(NotaPrint::input(3, "PY0000001").main);
        int previews = 0;
        report.OnPreview = [&previews] { ++previews; };
        report.PreviewIn = panel;
        report.Preview();
        QVERIFY(report.IsShowing());
        QPointer<TKwReportPreview> first = report.PreviewWidget();
        QVERIFY(first);
        QCOMPARE(first->parentWidget(), panel);
        QCOMPARE(first->geometry(), panel->rect());
        panel->resize(600, 400);
        QCOMPARE(first->geometry(), panel->rect());
        report.Preview(); // the open one is closed first
        QVERIFY(!first);
        QVERIFY(report.PreviewWidget());
        QCOMPARE(previews, 2);
        if (qEnvironmentVariableIsSet("TOKORA_PRINT_OUT"))
            window.grab().save(qEnvironmentVariable("TOKORA_PRINT_OUT") + "preview.png");
        // Esc in an embedded preview is the window's: it closes the preview.
        QTest::keyClick(report.PreviewWidget(), Qt::Key_Escape);
        QVERIFY(report.IsShowing());
        report.ClosePreview();
        QVERIFY(!report.IsShowing());
    }

    // The binding must be installed before Create. The dataset pointer belongs to list, which is
    // declared before binding and so outlives it. The preview is added to the host's layout and
    // removed again on ClosePreview.
    void listWindowsGetTheBinding()
    {
        InstallListReportBinding();
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        host.resize(640, 480);
        std::unique_ptr<TKwDataset> list = OpenROQuery("select * from satuan");
        QTemporaryDir dir;
        TKwReportTemplate::blank("Satuan").save(dir.filePath("DataSatuan.fr3"));
        TKwListReport::Setup setup;
        setup.fileName = dir.filePath("DataSatuan.fr3");
        setup.alias = "Satuan";
        setup.dataset = list.get();
        setup.previewIn = &host;
        bool prepared = false;
        setup.onPrepare = [&] { prepared = true; };
        std::unique_ptr<TKwListReport> binding = TKwListReport::Create(setup);
        QVERIFY(binding);
        binding->Preview();
        QVERIFY(prepared);
        QVERIFY(binding->IsShowing());
        QCOMPARE(layout->count(), 1); // the preview sits in the host's layout
        binding->ClosePreview();
        QVERIFY(!binding->IsShowing());
        QCOMPARE(layout->count(), 0);
    }

    // Each export is called directly and its file checked: PDF, one image per page, CSV containing
    // the document number, and XLSX. Through the toolbar, the first action of mnuExport is PDF.
    // The queued file name has no extension, and .pdf is added to it.
    void previewExports()
    {
        QWidget panel;
        panel.resize(700, 500);
        TKwReport report;
        report.FileName = NotaPrint::templateFile(4);
        report.Alias = "Nota";
        report.SetDataset(NotaPrint::input(4, "MT0000001").main);
        report.PreviewIn = &panel;
        report.Preview();
        TKwReportPreview* preview = report.PreviewWidget();
        QVERIFY(preview);
        preview->exportPdf(m_dir.filePath("m.pdf"));
        QVERIFY(QFileInfo(m_dir.filePath("m.pdf")).size() > 1000);
        QCOMPARE(preview->exportImages(m_dir.filePath("m.jpg"), "JPG").size(), 1);
        QVERIFY(!QImage(m_dir.filePath("m.jpg")).isNull());
        preview->exportCsv(m_dir.filePath("m.csv"));
        QFile csv(m_dir.filePath("m.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QVERIFY(csv.readAll().contains("MT0000001"));
        preview->exportXlsx(m_dir.filePath("m.xlsx"));
        QVERIFY(QFileInfo(m_dir.filePath("m.xlsx")).size() > 1000);

        // Through the toolbar: the file chooser answers, the information follows.
        ScriptedMessages messages;
        messages.queueFile(m_dir.filePath("lewat-menu"));
        auto* menu = preview->findChild<QMenu*>("mnuExport");
        QVERIFY(menu);
        menu->actions().at(0)->trigger(); // PDF
        QVERIFY(QFile::exists(m_dir.filePath("lewat-menu.pdf")));
        QVERIFY(messages.last().contains("lewat-menu.pdf"));
    }

    // MakeRenderer runs OnPrepare and copies only the rows the dataset shows, here the two rows
    // left after filtering, in sorted order. Variables set inside OnPrepare reach the renderer.
    // The dataset is left on its last row beforehand so the test can confirm the preview returns
    // it to row 0 with controls enabled.
    void listReportReadsTheRowsAWindowShows()
    {
        // A list window hands its dataset: the report prints the rows it shows, filter
        // and sort applied, and the dataset comes back on its first row, controls enabled.
        std::unique_ptr<TKwDataset> list = OpenROQuery("select kodebarang, nama, grup from barang");
        list->setFilterExpression("grup = 'Stok'");
        list->sortBy("nama", false);
        list->last();
        TKwReport report;
        report.Alias = "Barang";
        report.SetDataset(list.get());
        report.AddDataset(TKwReportTable::fromDataset(*list), "Lain");
        bool prepared = false;
        report.OnPrepare = [&] {
            prepared = true;
            report.SetVariables({"Judul"}, {"Data Barang"});
        };
        QTemporaryDir dir;
        const QString file = dir.filePath("DataBarang.fr3");
        TKwReportTemplate::blank("Data Barang").save(file);
        report.FileName = file;
        const auto renderer = report.MakeRenderer();
        QVERIFY(prepared);
        const TKwReportTable& rows = *renderer->input().main;
        QCOMPARE(rows.rowCount(), 2);
        QCOMPARE(rows.value(0, "nama").toString(), QString("Minyak Goreng 2L"));
        QCOMPARE(renderer->input().variables.value("judul").toString(), QString("Data Barang"));
        QVERIFY(renderer->input().further.contains("Lain"));

        report.PreviewIn = nullptr;
        int pages = 0;
        closeModalPreviewSoon(&pages);
        report.Preview();
        QCOMPARE(pages, 1);
        QCOMPARE(list->recNo(), 0);
        QVERIFY(!list->controlsDisabled());
    }

    // The template is copied first so that the shipped file stays untouched. Closing a modified
    // designer asks to save, the queued yes answers that prompt, and deferred deletions complete
    // the close before the file is loaded again.
    void designerEditsAndSavesTheTemplate()
    {
        const QString file = m_dir.filePath("Desain.fr3");
        QFile::copy(NotaPrint::templateFile(4), file);
        TKwReport report;
        report.FileName = file;
        report.Alias = "Nota";
        report.SetDataset(NotaPrint::input(4, "MT0000001").main);
        report.Design();
        TKwReportDesignerWindow* designer = report.DesignerWindow();
        QVERIFY(designer);
        designer->designer()->setReportTitle("Mutasi Diubah");
        designer->designer()->setModified(true);
        ScriptedMessages messages;
        messages.queueConfirm(true); // "Simpan perubahan layout laporan?"
        designer->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(messages.last(), QString("Simpan perubahan layout laporan?"));
        const TKwReportTemplate saved = TKwReportTemplate::load(file);
        QCOMPARE(saved.content().firstChildElement("report:title").text(), QString("Mutasi Diubah"));
        // The saved design still prints.
        TKwReportRenderer(saved, NotaPrint::input(4, "MT0000001")).toPdf(m_dir.filePath("desain.pdf"));
        QVERIFY(QFileInfo(m_dir.filePath("desain.pdf")).size() > 1000);
    }
};

// QTEST_MAIN creates the application needed for the widgets, and the .moc include supplies the
// class's meta-object code.
QTEST_MAIN(TestKwReports)
#include "tst_kwreports.moc"

/*
 * Drives a list register window, built from a TRegisterDef, by keyboard and mouse against a test
 * database seeded with goods-out documents and their lines. Each test runs with the period's today
 * fixed at 15 March 2026, so a window opens on March. Buttons, typed dates and the Filter button
 * then move the period, and listedNumbers reads the listed document numbers back in query order.
 * Rights are set through setRights before a window is built. A report factory installed once swaps
 * the list report for RecordingReport, which keeps the variables and datasets the register
 * prepares. Posting and deleting go through a TDocumentDef attached to the register.
 */
#include "FrameworkFixture.h"
#include "KeyboardScript.h"
#include "KeyboardSteps.h"
#include "ScriptedMessages.h"
#include "access/TUser.h"
#include "db/TypeUnit.h"
#include "framework/DocumentDef.h"
#include "framework/ui/TKwOptionPanel.h"
#include "framework/ui/TfrmDataDtlOpt.h"
#include "trade/TradeLineTable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QToolButton>
#include <QtTest>

namespace {
// Every right and both definitions use this same menu id, so the rights set in setRights are the
// ones the register checks.
const int MenuKeluar = 20;

// A list report that records what the register prepares instead of showing it.
class RecordingReport : public TKwListReport
{
public:
    // The fields are static because the factory builds the report inside the register, where the
    // test cannot reach it; the test reads what the last preview recorded through the class
    // instead.
    static QStringList names;
    static QVariantList values;
    static QStringList datasets;
    // Holds the setup's onPrepare callback given by the factory; it is the only work Preview does.
    std::function<void()> prepare;

    void SetVariables(const QStringList& n, const QVariantList& v) override
    {
        // Keeps names and values as two parallel lists, so values.value(i) belongs to names[i]
        // (index 3 is Judul, 4 is Tgl1).
        names = n;
        values = v;
    }
    void ClearDatasets() override { datasets.clear(); }
    void AddDataset(const TKwReportTablePtr& table, const QString& name) override
    {
        // A null table is not recorded, so datasets lists only the names that came with a table.
        if (table)
            datasets << name;
    }
    void Preview() override
    {
        // Running the register's prepare callback instead of showing anything is what fills names,
        // values and datasets when Print is pressed.
        if (prepare)
            prepare();
    }
    void Design() override {}
    // Reporting that no preview is showing keeps the register from treating a report as already
    // open.
    bool IsShowing() const override { return false; }
    void ClosePreview() override {}
};
// The out-of-class definitions give the static lists their storage; they carry over between tests
// and are overwritten by the next SetVariables.
QStringList RecordingReport::names;
QVariantList RecordingReport::values;
QStringList RecordingReport::datasets;

// An example register: goods out with their lines, declared and nothing more.
TRegisterDef keluarRegister()
{
    // Fields are declared and nothing else; the list is ordered by date and then number, which
    // sets the order listedNumbers returns.
    TRegisterDef def;
    def.caption = "Data Barang Keluar";
    def.menuId = MenuKeluar;
    def.query.select = "j.nonota, j.tanggal, j.posting";
    def.query.from = "keluar j";
    def.query.orderBy = "j.tanggal, j.nonota";
    def.dateColumn = "j.tanggal";
    def.columns = {{"nonota", "No.Nota"}, {"tanggal", "Tanggal"}, TKwColumn::Check("posting", "Posting")};
    def.keyField = "nonota";
    def.lines.select = "jd.nourut, jd.kodebarang, b.nama, jd.qty";
    def.lines.from = "keluardetail jd left join barang b on b.kodebarang=jd.kodebarang";
    def.lines.orderBy = "jd.nourut";
    // The lines query is tied to the current document through this column, matched against
    // keyField.
    def.linesLink = "jd.nonota";
    def.lineColumns = {{"kodebarang", "Kode"}, {"nama", "Barang"}, {"qty", "Qty"}};
    def.reportFile = "DataBarangKeluar.fr3";
    def.reportAlias = "Laporan";
    def.notaKind = dkBarangKeluar;
    return def;
}

// Goods out as a document kind, described and nothing more: enough for the register to post,
// unpost and delete it through the document store.
const TDocumentDef& keluarDocument()
{
    // Built once on first call by the immediately invoked lambda; the returned reference stays
    // valid for the whole run, which matters because def.document keeps its address.
    static const TDocumentDef def = [] {
        TDocumentDef d;
        d.kind = "keluar";
        d.keyField = "nonota";
        d.header = {{"nonota", TColumnKind::Text, TDocumentColumn::Key, false},
                    {"posting", TColumnKind::Integer, TDocumentColumn::Computed, false}};
        d.lines = {TradeLineTableDef(TradeDocument::Keluar)};
        d.stockProcedure = "sp_kartu_stok_keluar";
        // One card kind is declared; posting K-0701 is expected to add one kartu_stok row for it.
        d.cardKinds = {1};
        d.menuId = MenuKeluar;
        return d;
    }();
    return def;
}

void setRights(THakSet rights)
{
    // Clearing first keeps rights from an earlier test off the other menu ids; only MenuKeluar
    // gets the given set.
    TUser.clear();
    TUser.IdUser = 1;
    TUser.Nama = "Tester";
    TUser.Akses[MenuKeluar] = rights;
}

QStringList listedNumbers(TfrmDataDtlOpt* w)
{
    QStringList numbers;
    // Walks every row of the list query by index rather than by the current record, so the current
    // row does not move while reading.
    for (int i = 0; i < w->qryDaftar->recordCount(); ++i)
        numbers << w->qryDaftar->valueAt(i, w->qryDaftar->fieldIndex("nonota")).toString();
    return numbers;
}
} // namespace

// A register declared in a few lines: the month of the server's date, moving by month and
// day, the lines of the current document, rights and the report's variables.
class TestTfrmDataDtlOpt : public QObject
{
    Q_OBJECT

    FrameworkFixture m_fx;

    std::unique_ptr<TfrmDataDtlOpt> openRegister()
    {
        // Each window gets its own copy of the definition; callers own the window through the
        // unique_ptr, and it closes when the test function returns.
        auto w = std::make_unique<TfrmDataDtlOpt>(keluarRegister());
        w->show();
        // Called after show, as the menu does once its window exists; in these tests the list
        // query is first filled after this call.
        w->MenuWindowCreated();
        QApplication::setActiveWindow(w.get());
        // An inactive window only warns here, since a test can still check state that needs no
        // keys.
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("window not active: keys will not reach it");
        return w;
    }

    // Tab to the button, round the window, and Space: a button pressed by keys.
    static void press(QWidget* button)
    {
        // At most 30 Tabs go round the window before the comparison fails, which keeps a button
        // that focus never reaches from looping forever.
        for (int i = 0; i < 30 && Focused() != button; ++i)
            Keys("{Tab}");
        QCOMPARE(Focused(), button);
        // Focus stays on the button after Space, so a further Space presses it again.
        Keys("{Space}");
    }

    static void activate(QWidget* w)
    {
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    // From the list it opens on: the period of July 2026 typed, and Filter.
    static void filterJuly(TfrmDataDtlOpt* w)
    {
        // Typing needs the window active, and the list must hold focus for the two Tabs to land on
        // the From date.
        activate(w);
        QCOMPARE(Focused(), static_cast<QWidget*>(w->dbgDaftar));
        // Two Tabs reach the From date; Home goes to its start, the eight digits are day, month
        // and year, and the last Tab and Space press Filter, leaving only K-0701.
        Keys("{Tab}{Tab}{Home}01072026{Tab}{Home}31072026{Tab}{Space}");
    }

private slots:
    void initTestCase()
    {
        // The whole class needs the database server and stops here when there is none.
        TOKORA_REQUIRE_SERVER();
        // A fixed C locale keeps text and number formatting independent of the machine running the
        // test.
        QLocale::setDefault(QLocale::c());
        // The fixture's database is named from the given word and dropped in cleanupTestCase.
        m_fx.create("register");
        ExecSQL("INSERT INTO satuan (idsatuan, satuan) VALUES (101, 'PCS')");
        ExecSQL(
            "INSERT INTO barang (kodebarang, nama, grup, idsatuan) VALUES ('BRG-A', 'Sabun', 'Stok', 101),"
            " ('BRG-B', 'Sikat', 'Stok', 101)");
        // These dates put one document just before March, three in it (both ends and the middle)
        // and one just after, so moving the period by a day or a month lists a different known
        // set.
        ExecSQL(
            "INSERT INTO keluar (nonota, tanggal) VALUES ('K-0228', '2026-02-28'), ('K-0301', '2026-03-01'),"
            " ('K-0315', '2026-03-15'), ('K-0331', '2026-03-31'), ('K-0401', '2026-04-01')");
        ExecSQL("INSERT INTO gudang (idgudang, asalgudang) VALUES (1, 'Utama')");
        // K-0701 lies in July, outside the March period the other tests open on, and unlike the
        // March documents it carries a warehouse, subtotal, posting flag and a line with unit and
        // price.
        ExecSQL("INSERT INTO keluar (nonota, tanggal, idgudang, subtotal, posting) VALUES "
                "('K-0701', '2026-07-01', 1, 100, 0)");
        ExecSQL("INSERT INTO keluardetail (nonota, nourut, kodebarang, qty, idsatuan, hargajual) VALUES "
                "('K-0701', 1, 'BRG-A', 2, 101, 50)");
        // K-0301 has two lines (Sabun, Sikat), K-0315 none, K-0331 one with qty 7;
        // linesFollowTheCurrentDocument walks these three cases.
        ExecSQL("INSERT INTO keluardetail (nonota, nourut, kodebarang, qty) VALUES ('K-0301', 1, 'BRG-A', 3),"
                " ('K-0301', 2, 'BRG-B', 4), ('K-0331', 1, 'BRG-B', 7)");
        // Installed once for all tests: every list report the register asks for is a
        // RecordingReport wired to that register's prepare callback.
        TKwListReport::SetFactory([](const TKwListReport::Setup& setup) {
            auto r = std::make_unique<RecordingReport>();
            r->prepare = setup.onPrepare;
            return std::unique_ptr<TKwListReport>(std::move(r));
        });
    }

    void init()
    {
        // Runs before each test function: March 15 as today and all rights again, so a test that
        // narrows rights does not change the next.
        SetPeriodToday(QDate(2026, 3, 15));
        setRights(THakSet{haStatus, haTambah, haUbah, haHapus, haCetak});
    }

    void cleanupTestCase()
    {
        // A null date is passed back and the recording factory removed before the database goes.
        SetPeriodToday(QDate());
        TKwListReport::SetFactory(nullptr);
        m_fx.drop();
    }

    void opensOnTheMonthOfTheServerDate()
    {
        auto w = openRegister();
        QCOMPARE(w->windowTitle(), QString("Data Barang Keluar"));
        // From 15 March the period opens on the month: 1 to 31 March.
        QCOMPARE(w->dtp1->date(), QDate(2026, 3, 1));
        QCOMPARE(w->dtp2->date(), QDate(2026, 3, 31));
        // Both ends of the period are listed.
        QCOMPARE(listedNumbers(w.get()), QStringList({"K-0301", "K-0315", "K-0331"}));
        // The option panel is open on start and the button panel hidden.
        QVERIFY(w->pnlOption->isVisible());
        QVERIFY(!w->pnlButton->isVisible());
    }

    // Each row lists the buttons pressed in order from the March opening, the period they should
    // leave and the numbers then listed.
    void buttonsMoveThePeriod_data()
    {
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("listed");
        // 2026 is not a leap year, so the day before 1 March is 28 February, holding K-0228 only.
        QTest::newRow("previous day from 1 March")
            << QStringList{"btnPrevDay"} << QDate(2026, 2, 28) << QDate(2026, 2, 28) << QStringList{"K-0228"};
        QTest::newRow("previous then next day")
            << QStringList{"btnPrevDay", "btnNextDay"} << QDate(2026, 3, 1) << QDate(2026, 3, 1)
            << QStringList{"K-0301"};
        QTest::newRow("next month") << QStringList{"btnNextMonth"} << QDate(2026, 4, 1) << QDate(2026, 4, 30)
                                    << QStringList{"K-0401"};
        QTest::newRow("previous month") << QStringList{"btnPrevMonth"} << QDate(2026, 2, 1)
                                        << QDate(2026, 2, 28) << QStringList{"K-0228"};
        QTest::newRow("today") << QStringList{"btnToday"} << QDate(2026, 3, 15) << QDate(2026, 3, 15)
                               << QStringList{"K-0315"};
        // Next month moves to April; This month returns to the month of today, March.
        QTest::newRow("back to this month")
            << QStringList{"btnNextMonth", "btnThisMonth"} << QDate(2026, 3, 1) << QDate(2026, 3, 31)
            << QStringList{"K-0301", "K-0315", "K-0331"};
    }

    void buttonsMoveThePeriod()
    {
        QFETCH(QStringList, buttons);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, listed);
        auto w = openRegister();
        for (const QString& name : buttons) {
            // Buttons are found by object name, and the name is printed when one is missing.
            auto* b = w->findChild<QAbstractButton*>(name);
            QVERIFY2(b, qPrintable(name));
            // Each button is reached by Tab and pressed by Space, as a keyboard user would.
            press(b);
        }
        QCOMPARE(w->dtp1->date(), from);
        QCOMPARE(w->dtp2->date(), to);
        QCOMPARE(listedNumbers(w.get()), listed);
    }

    // From the list, Tab reaches the period; its dates are typed and the Filter button pressed.
    void typedPeriodIsFilteredByTheFilterButton()
    {
        auto w = openRegister();
        activate(w.get());
        QCOMPARE(Focused(), static_cast<QWidget*>(w->dbgDaftar));
        Keys("{Tab}{Tab}");
        QCOMPARE(Focused(), static_cast<QWidget*>(w->dtp1));
        // The period becomes 15 March to 1 April; K-0301 drops out and K-0401 comes in, but only
        // after Filter is pressed.
        Keys("{Home}15032026{Tab}{Home}01042026{Tab}");
        QCOMPARE(Focused(), static_cast<QWidget*>(w->btnFilter));
        QCOMPARE(listedNumbers(w.get()), QStringList({"K-0301", "K-0315", "K-0331"})); // not yet
        Keys("{Space}");
        QCOMPARE(listedNumbers(w.get()), QStringList({"K-0315", "K-0331", "K-0401"}));
    }

    void linesFollowTheCurrentDocument()
    {
        auto w = openRegister();
        // The list opens on its first row, K-0301, whose two lines are loaded with Sikat second.
        QCOMPARE(w->qryDaftar->recNo(), 0);
        QCOMPARE(w->qryDetail->recordCount(), 2);
        QCOMPARE(w->qryDetail->valueAt(1, w->qryDetail->fieldIndex("nama")).toString(), QString("Sikat"));
        QCOMPARE(Focused(), static_cast<QWidget*>(w->dbgDaftar));
        // Moving to K-0315, which has no lines, empties the lines query.
        Keys("{Down}");
        QCOMPARE(w->qryDaftar->recNo(), 1);
        QCOMPARE(w->qryDetail->recordCount(), 0);
        Keys("{Down}");
        QCOMPARE(w->qryDetail->recordCount(), 1);
        QCOMPARE(w->qryDetail->valueAt(0, w->qryDetail->fieldIndex("qty")).toDouble(), 7.0);
        // A period without documents leaves no lines.
        press(w->btnNextMonth);
        Keys("{Space}");
        QVERIFY(w->qryDaftar->isEmpty());
        QCOMPARE(w->qryDetail->recordCount(), 0);
    }

    void reprintFollowsThePrintRight()
    {
        // With only the status right, the reprint action stays visible but both print buttons are
        // disabled.
        setRights(THakSet{haStatus});
        auto w = openRegister();
        QVERIFY(w->_Reprint->isVisible());
        QVERIFY(!w->btnOptReprint->isEnabled());
        QVERIFY(!w->btnOptCetak->isEnabled());
        ScriptedMessages messages;
        // Triggering the action anyway gives the refusal message instead of printing.
        w->_Reprint->trigger();
        QCOMPARE(messages.last(), QString("Anda tidak diperkenankan mengakses menu ini"));

        setRights(THakSet{haStatus, haCetak});
        // A second window is built after the rights change, so it picks up the print right.
        auto w2 = std::make_unique<TfrmDataDtlOpt>(keluarRegister());
        w2->show();
        w2->MenuWindowCreated();
        activate(w2.get());
        QVERIFY(w2->btnOptReprint->isEnabled());
        // Two presses of Next month reach May; with nothing listed there is no document to
        // reprint.
        press(w2->btnNextMonth);
        Keys("{Space}");
        QVERIFY(!w2->btnOptReprint->isEnabled()); // an empty list
    }

    void reprintFailureIsAWarning()
    {
        const QString savedDir = ReportDir;
        QTemporaryDir empty;
        // An empty temporary directory as the report directory makes the nota print fail.
        ReportDir = empty.path() + "/"; // the nota template is missing
        auto w = openRegister();
        ScriptedMessages messages;
        QApplication::setActiveWindow(w.get());
        QCOMPARE(Focused(), static_cast<QWidget*>(w->dbgDaftar));
        KeyboardSteps::Press(Qt::Key_F11, Qt::ControlModifier); // "Cetak Nota" from the keyboard
        // The directory is restored right after the key press and before any check, so a failing
        // comparison does not leave it pointing at a removed directory.
        ReportDir = savedDir;
        // Exactly one message, of the warning kind, whose text starts with the fixed heading
        // followed by the error.
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].first, MessageService::Warning);
        QVERIFY2(messages.last().startsWith("Tidak bisa mencetak nota\r\nPesan kesalahan : "),
                 qPrintable(messages.last()));
    }

    void reportGetsThePeriodAndTheCompanyDataset()
    {
        auto w = openRegister();
        // Clicking Print leads to Preview, which runs the prepare callback and so records
        // variables and datasets.
        w->btnOptCetak->click();
        QCOMPARE(RecordingReport::names,
                 QStringList({"NamaPerusahaan", "AlamatPerusahaan", "TelpPerusahaan", "Judul", "Tgl1", "Tgl2",
                              "Tanggal1", "Tanggal2", "NamaUser"}));
        // Values follow the order of names: 3 is Judul, 4 is Tgl1, 7 is Tanggal2 and 8 is
        // NamaUser, the name set by setRights.
        QCOMPARE(RecordingReport::values.value(3).toString(), QString("Data Barang Keluar"));
        QCOMPARE(RecordingReport::values.value(4).toDate(), QDate(2026, 3, 1));
        QCOMPARE(RecordingReport::values.value(7).toDate(), QDate(2026, 3, 31));
        QCOMPARE(RecordingReport::values.value(8).toString(), QString("Tester"));
        // Only the Company dataset came with a table.
        QCOMPARE(RecordingReport::datasets, QStringList({"Company"}));
    }

    void optionPanelRollsInAndOut()
    {
        auto w = openRegister();
        w->resize(1000, 900); // tall enough for the panel's content: no scroll bar beside it
        // The panel's open width is awaited because layout settles after the resize.
        QVERIFY(QTest::qWaitFor([&] { return w->pnlOption->width() == 265; }));
        // A click on the caption rolls the panel in to a narrow strip with its content hidden; a
        // second click rolls it out again.
        QTest::mouseClick(w->lblOptionCaption, Qt::LeftButton);
        QCOMPARE(w->pnlOption->width(), 22);
        QVERIFY(!w->pnlOptContent->isVisible());
        QTest::mouseClick(w->lblOptionCaption, Qt::LeftButton);
        QCOMPARE(w->pnlOption->width(), 265);
        QVERIFY(w->btnFilter->isVisible());
        // Too low for its content, the panel scrolls with its bar beside the content.
        w->resize(1000, 300);
        // With too little height the scroll bar is placed beside the content, which makes the
        // panel wider than 265.
        QVERIFY(QTest::qWaitFor([&] { return w->pnlOption->width() > 265; }));
    }

    // F6, named in the caption's tooltip, closes the panel from the list and opens it again with
    // the focus on its first field, the period's "Dari"; closing from the panel goes back to the list.
    void optionPanelByKeyboard()
    {
        auto w = openRegister();
        QVERIFY(w->lblOptionCaption->toolTip().contains("F6"));
        // The panel starts open with the focus in the list.
        QVERIFY(w->OptionOpen());
        QCOMPARE(Focused(), static_cast<QWidget*>(w->dbgDaftar));
        Keys("{F6}");
        QVERIFY(!w->OptionOpen());
        QCOMPARE(w->pnlOption->width(), TKwOptionPanel::ClosedWidth);
        QCOMPARE(Focused(), static_cast<QWidget*>(w->dbgDaftar));
        Keys("{F6}");
        QVERIFY(w->OptionOpen());
        QCOMPARE(Focused(), static_cast<QWidget*>(w->dtp1));
        // With focus on the From date, the same typing as filterJuly without its two Tabs gives
        // the July period and K-0701.
        Keys("{Home}01072026{Tab}{Home}31072026{Tab}{Space}"); // the period typed and filtered
        QCOMPARE(listedNumbers(w.get()), QStringList({"K-0701"}));
        Keys("{F6}");
        QVERIFY(!w->OptionOpen());
        QCOMPARE(Focused(), static_cast<QWidget*>(w->dbgDaftar));
    }

    // A register of a described document kind posts, unposts and deletes through the store;
    // its row rule decides the caption and what is enabled.
    void postingAndDeleteGoThroughTheDocumentStore()
    {
        TRegisterDef def = keluarRegister();
        // Attaching the document kind is what lets the register post, unpost and delete through
        // the store.
        def.document = &keluarDocument();
        QString viewed;
        // The view callback only records the current key, so pressing View can be checked without
        // opening a form.
        def.onLihat = [&viewed](TfrmDataDtlOpt* w) { viewed = w->CurrentKey().toString(); };
        auto w = std::make_unique<TfrmDataDtlOpt>(def);
        w->show();
        w->MenuWindowCreated();
        // July holds only K-0701, still unposted, so the caption offers posting and edit and
        // delete are enabled.
        filterJuly(w.get());
        QCOMPARE(listedNumbers(w.get()), QStringList({"K-0701"}));
        const QString cardRows = "SELECT COUNT(*) FROM kartu_stok WHERE kodetransaksi='K-0701'";
        QCOMPARE(w->_Posting->text(), QString("&Posting"));
        QVERIFY(w->btnOptUbah->isEnabled());
        QVERIFY(w->btnOptHapus->isEnabled());

        // Ctrl+F5 posts the current document: its flag becomes 1 and one stock card row appears.
        Keys("{Ctrl+F5}");
        QCOMPARE(KwDB->GetInt("SELECT posting FROM keluar WHERE nonota='K-0701'"), 1);
        QCOMPARE(KwDB->GetInt(cardRows), 1);
        // A posted document offers unposting, and edit and delete are disabled.
        QCOMPARE(w->_Posting->text(), QString("&Unposting"));
        QVERIFY(!w->btnOptUbah->isEnabled());
        QVERIFY(!w->btnOptHapus->isEnabled());

        // Viewing stays allowed on a posted document and passes its key.
        press(w->btnOptLihat);
        QCOMPARE(viewed, QString("K-0701"));

        // The same key unposts: the flag returns to 0 and the card row is removed.
        Keys("{Ctrl+F5}");
        QCOMPARE(KwDB->GetInt("SELECT posting FROM keluar WHERE nonota='K-0701'"), 0);
        QCOMPARE(KwDB->GetInt(cardRows), 0);

        // Without the delete right neither posting nor delete.
        setRights(THakSet{haStatus, haUbah});
        auto readOnly = std::make_unique<TfrmDataDtlOpt>(def);
        readOnly->show();
        readOnly->MenuWindowCreated();
        filterJuly(readOnly.get());
        QVERIFY(!readOnly->btnOptPosting->isEnabled());
        QVERIFY(!readOnly->btnOptHapus->isEnabled());
        // The full set is put back before the first window deletes, since the rights are read when
        // that window acts.
        setRights(THakSet{haStatus, haTambah, haUbah, haHapus, haCetak});

        ScriptedMessages messages;
        // The next confirmation is answered yes.
        messages.queueConfirm(true);
        activate(w.get());
        // Shift+Delete asks once, then removes the document and its lines, leaving July empty.
        Keys("{Shift+Delete}");
        QCOMPARE(messages.texts(), QStringList({"Yakin ingin menghapus data?"}));
        QVERIFY(w->qryDaftar->isEmpty());
        QCOMPARE(KwDB->GetInt("SELECT COUNT(*) FROM keluardetail WHERE nonota='K-0701'"), 0);
    }

    void showProcedureRefusesWithoutTheViewRight()
    {
        // With no rights at all the show procedure builds no window and gives the refusal message.
        setRights(THakSet{});
        ScriptedMessages messages;
        QVERIFY(ShowRegister(keluarRegister()) == nullptr);
        QCOMPARE(messages.last(), QString("Anda tidak diperkenankan mengakses menu ini"));
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestTfrmDataDtlOpt)
#include "tst_tfrmdatadtlopt.moc"

/*
 * Drives a list window built on TfrmDataDtl, a small master over satuan, through its keys and
 * actions against a test database. It covers searching, adding, editing, failed saves, cancelling,
 * deleting, rights, picking, report preview, footers and sorting. Before each test, init recreates
 * satuan with three rows and grants every right, so each test starts from BOX, KG, PCS in code
 * order and may narrow rights or change rows freely. setRights writes the rights under MenuSatuan,
 * which the window reads through SetMenuRights. FakeReport is installed through the report
 * factory, and FakeReport::last lets a test reach the instance the window made.
 */
#include "KeyboardScript.h"
#include "KeyboardSteps.h"
#include "ScriptedMessages.h"
#include "TestServer.h"
#include "access/TUser.h"
#include "db/KwDBModule.h"
#include "db/KwDatasetReader.h"
#include "framework/ui/TKwCellDelegate.h"
#include "framework/ui/TfrmDataDtl.h"

#include <QAbstractItemModelTester>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// The rights key shared by the window's SetMenuRights and by setRights; the two must agree for a
// test's rights to apply.
const int MenuSatuan = 7;

// A small master window over `satuan`: code required.
class TfrmTestSatuan : public TfrmDataDtl
{
public:
    QLineEdit* edtKode;
    QLineEdit* edtSatuan;
    QLineEdit* edtTanggal;

    // Binds each edit to a column of the list query, so the fields follow the current row;
    // edtTanggal is made a date field, whose picker shows during an insert.
    TfrmTestSatuan()
    {
        setWindowTitle("Data Satuan");
        qryDaftar->setSQL("select * from satuan order by kode");
        auto* l = new QVBoxLayout(pnlDtl);
        edtKode = new QLineEdit(pnlDtl);
        edtSatuan = new QLineEdit(pnlDtl);
        edtTanggal = new QLineEdit(pnlDtl);
        l->addWidget(edtKode);
        l->addWidget(edtSatuan);
        l->addWidget(edtTanggal);
        Bind(edtKode, "kode");
        Bind(edtSatuan, "satuan");
        Bind(edtTanggal, "tgl");
        SetDateEdits({edtTanggal});
        SetMenuRights(MenuSatuan);
        // idsatuan stays in the dataset but hidden, so the grid shows only code and name.
        dbgDaftar->setColumns({TKwColumn::Hidden("idsatuan"), {"kode", "Kode"}, {"satuan", "Satuan"}});
    }

protected:
    // Runs before each save: an empty code stops the save with the message Kode harus diisi, and
    // only after this check does the base check run.
    void BeforePost() override
    {
        RequireField("kode", "Kode");
        TfrmDataDtl::BeforePost();
    }
};

// Replaces the signed-in user with user 1, Tester, holding only the given rights on MenuSatuan;
// the report test expects Tester as NamaUser.
void setRights(THakSet rights)
{
    TUser.clear();
    TUser.IdUser = 1;
    TUser.Nama = "Tester";
    TUser.Akses[MenuSatuan] = rights;
}

// Stands in for the report engine: records what the window gives it.
class FakeReport : public TKwListReport
{
public:
    // Each new instance becomes last and clears it when destroyed, so last is null once the window
    // has released its report.
    explicit FakeReport(const Setup& s) : setup(s) { last = this; }
    ~FakeReport() override { last = nullptr; }
    void SetVariables(const QStringList& n, const QVariantList& v) override
    {
        names = n;
        values = v;
    }
    void ClearDatasets() override { datasets.clear(); }
    void AddDataset(const TKwReportTablePtr&, const QString& name) override { datasets << name; }
    // Mimics a preview: it runs the window's prepare step and notes the dataset's row count at
    // that moment. It then puts a label inside the window's preview area, which must already have
    // a layout.
    void Preview() override
    {
        setup.onPrepare();
        rowsAtPreview = setup.dataset->recordCount();
        view = new QLabel("preview", setup.previewIn);
        setup.previewIn->layout()->addWidget(view);
        showing = true;
    }
    void Design() override { designed = true; }
    bool IsShowing() const override { return showing; }
    // Deleting the label takes it out of the preview area's layout again.
    void ClosePreview() override
    {
        delete view;
        showing = false;
    }

    Setup setup;
    QStringList names;
    QVariantList values;
    QStringList datasets;
    QLabel* view = nullptr;
    int rowsAtPreview = -1;
    bool showing = false;
    bool designed = false;
    static FakeReport* last;
};
FakeReport* FakeReport::last = nullptr;

// All five rights the tests use; init grants them before each test.
THakSet allRights()
{
    return THakSet{haStatus, haTambah, haUbah, haHapus, haCetak};
}
} // namespace

// The list window driven through its widgets: search, add, save, errors, Esc, rights.
class TestTfrmData : public QObject
{
    Q_OBJECT

    QString m_db;
    std::unique_ptr<TKwDB> m_kwdb;

    // Counts satuan rows matching the condition on the kwdb connection, straight from the
    // database, so only saved rows count; count("1") counts every row.
    static int count(const QString& where)
    {
        QSqlQuery q(QSqlDatabase::database("kwdb"));
        q.exec("select count(*) from satuan where " + where);
        q.next();
        return q.value(0).toInt();
    }

    // Shows the window and waits for it to become active, since shortcuts reach only the active
    // window; MenuWindowCreated is called once it is shown.
    std::unique_ptr<TfrmTestSatuan> openWindow()
    {
        auto w = std::make_unique<TfrmTestSatuan>();
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("window not active: shortcuts will not reach it");
        w->MenuWindowCreated();
        return w;
    }

    // Enter walks the fields to the save button, and presses it.
    static void post(TfrmTestSatuan* w)
    {
        // At most six presses: if focus never reaches the save button, the loop ends and the check
        // below fails instead of looping forever.
        for (int i = 0; i < 6 && Focused() != w->btnPost; ++i)
            Keys("{Enter}");
        QCOMPARE(Focused(), static_cast<QWidget*>(w->btnPost));
        Keys("{Enter}");
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        QLocale::setDefault(QLocale::c());
        // Each run gets its own database, and the TKwDB connection to it lives until
        // cleanupTestCase.
        m_db = TestServer::createDatabase("tfrmdata");
        m_kwdb = std::make_unique<TKwDB>();
        m_kwdb->SetHost(TestServer::host());
        m_kwdb->SetPort(TestServer::port());
        m_kwdb->SetUser(TestServer::user());
        m_kwdb->SetPassword(TestServer::password());
        m_kwdb->SetDatabase(m_db);
        QVERIFY(m_kwdb->Connect());
    }

    void cleanupTestCase()
    {
        // The connection is released before its database is dropped.
        m_kwdb.reset();
        if (!m_db.isEmpty())
            TestServer::dropDatabase(m_db);
    }

    void init()
    {
        // Rights are reset each time because some tests narrow them through setRights.
        setRights(allRights());
        // Dropping and recreating the table resets both rows and auto-increment ids, so each test
        // starts from PCS, BOX and KG, listed in code order as BOX, KG, PCS.
        ExecSQL("DROP TABLE IF EXISTS satuan");
        ExecSQL(
            "CREATE TABLE satuan (idsatuan INT AUTO_INCREMENT PRIMARY KEY, kode VARCHAR(10) NOT NULL UNIQUE,"
            " satuan VARCHAR(50), tgl DATE)");
        ExecSQL(
            "INSERT INTO satuan (kode, satuan) VALUES ('PCS', 'Pieces'), ('BOX', 'xABCy'), ('KG', 'Kilo')");
    }

    void modelPassesTheTester()
    {
        auto w = openWindow();
        // The tester checks the model's signals and structure through each change that follows: a
        // cancelled insert, a sort, a filter and a refresh.
        QAbstractItemModelTester tester(w->dbgDaftar->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        w->qryDaftar->insert();
        w->qryDaftar->cancel();
        SortData(w->qryDaftar, "satuan");
        // The filter leaves BOX and PCS, hence 2 rows after the refresh.
        w->SetListFilter("kode <> 'KG'");
        RefreshData(w->qryDaftar, 0);
        QCOMPARE(w->dbgDaftar->model()->rowCount(), 2);
    }

    // An editable grid as the windows set it up: a cell is typed into, and leaving the row
    // writes it.
    void editableGridWritesTheRow()
    {
        ScriptedMessages messages;
        TKwDataset ds;
        ds.setSQL("select idsatuan, kode, satuan from satuan order by kode");
        ds.open();
        TKwDBGrid grid;
        grid.setDataset(&ds, {TKwColumn::Hidden("idsatuan"), {"kode", "Kode"}, {"satuan", "Satuan"}});
        grid.gridModel()->setEditable(true);
        // The delegate and edit triggers match the windows' grids; AnyKeyPressed lets typing start
        // an edit.
        grid.setItemDelegate(new TKwCellDelegate(&grid));
        grid.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
        grid.show();
        QApplication::setActiveWindow(&grid);
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        QCOMPARE(KeyboardSteps::Focus(), static_cast<QWidget*>(&grid));
        // BOX, KG, PCS: to the name of KG.
        KeyboardSteps::Press(Qt::Key_Down);
        // Down moves to KG and Right to its name column; F2 opens the editor, and Ctrl+A selects
        // the old text so typing replaces it.
        KeyboardSteps::Press(Qt::Key_Right);
        KeyboardSteps::Press(Qt::Key_F2);
        KeyboardSteps::Press(Qt::Key_A, Qt::ControlModifier);
        KeyboardSteps::Type("Kilogram");
        KeyboardSteps::Press(Qt::Key_Return); // the editor's value is given to the grid right after
        // After Return, KG's record 1 is still in edit state with nothing written yet, as the
        // count of 0 shows.
        QTRY_COMPARE(ds.state(), TKwDataset::dsEdit);
        QCOMPARE(ds.recNo(), 1);
        QCOMPARE(count("satuan='Kilogram'"), 0);
        KeyboardSteps::Press(Qt::Key_Up); // leaving the row saves it
        QCOMPARE(ds.state(), TKwDataset::dsBrowse);
        QCOMPARE(count("satuan='Kilogram'"), 1);
        // Typing straight into a cell replaces its value.
        KeyboardSteps::Type("Dus");
        // The Up key left the grid on BOX's name, so Dus replaces xABCy; Return, then leaving the
        // row with Down, writes it.
        KeyboardSteps::Press(Qt::Key_Return);
        QTRY_COMPARE(ds.state(), TKwDataset::dsEdit);
        KeyboardSteps::Press(Qt::Key_Down);
        // No message may have been shown; if one was, its text is printed with the failure.
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join("; ")));
        QCOMPARE(count("kode='BOX' and satuan='Dus'"), 1);
    }

    void searchFiltersAfterTheDelay_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("rows");
        // The match ignores case: abc finds the name xABCy.
        QTest::newRow("abc finds xABCy") << "abc" << 1;
        QTest::newRow("blanks show all") << "   " << 3;
        // Only the BOX row holds both BOX and an x, in its code and its name.
        QTest::newRow("across fields") << "BOX|X" << 1;
        QTest::newRow("nothing") << "zzz" << 0;
    }
    void searchFiltersAfterTheDelay()
    {
        QFETCH(QString, typed);
        QFETCH(int, rows);
        auto w = openWindow();
        QCOMPARE(w->ftrDaftar->text(), QString("3 data"));
        KeyboardSteps::Press(Qt::Key_F, Qt::ControlModifier); // to the search box
        QCOMPARE(KeyboardSteps::Focus(), static_cast<QWidget*>(w->edtKeyword));
        KeyboardSteps::Type(typed);
        QVERIFY(!w->_Pilih->isEnabled());
        // Typing starts the search timer and the list is filtered only once it stops, so the count
        // is read after it goes inactive.
        QVERIFY(w->tmrCari->isActive());
        QTRY_VERIFY(!w->tmrCari->isActive());
        QCOMPARE(w->qryDaftar->recordCount(), rows);
        QCOMPARE(w->ftrDaftar->text(), QString("%1 data").arg(rows));
        // With no row, edit and delete are off while add stays on.
        if (rows == 0) {
            QVERIFY(!w->_Edit->isEnabled());
            QVERIFY(!w->_Delete->isEnabled());
            QVERIFY(w->_Insert->isEnabled());
        }
    }

    void addWithInsertKeyAndSave()
    {
        ScriptedMessages messages;
        auto w = openWindow();
        QCOMPARE(Focused(), static_cast<QWidget*>(w->dbgDaftar));
        // Ctrl+F moves to the search box, and kilo narrows the list to KG.
        Keys("{Ctrl+F}kilo");
        QTRY_COMPARE(w->qryDaftar->recordCount(), 1);
        // Down from the search box hands focus back to the grid.
        Keys("{Down}");
        QCOMPARE(Focused(), static_cast<QWidget*>(w->dbgDaftar));
        // Detail fields are read-only while browsing, and become editable in EditColor once a row
        // is inserted.
        QVERIFY(w->edtKode->isReadOnly());
        Keys("{Insert}");
        QCOMPARE(w->qryDaftar->state(), TKwDataset::dsInsert);
        QVERIFY(!w->edtKode->isReadOnly());
        QCOMPARE(w->edtKode->palette().color(QPalette::Base), TfrmDataDtl::EditColor());
        QVERIFY(!w->_Pilih->isEnabled());
        QVERIFY(w->DatePickerOf(w->edtTanggal)->isVisible());
        QCOMPARE(Focused(), static_cast<QWidget*>(w->edtKode));
        // LTR goes into the code field, and Tab moves to the name.
        Keys("LTR{Tab}Liter");
        post(w.get());
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join("; ")));
        QCOMPARE(w->qryDaftar->state(), TKwDataset::dsBrowse);
        // The date was filled though only code and name were typed.
        QCOMPARE(count("kode='LTR' and satuan='Liter' and tgl is not null"), 1);
        // The search box was emptied so that the saved row shows, and it is current.
        QCOMPARE(w->edtKeyword->text(), QString());
        // The three rows plus LTR, now that the search is empty.
        QCOMPARE(w->qryDaftar->recordCount(), 4);
        QCOMPARE((*w->qryDaftar)["kode"].asString(), QString("LTR"));
        QVERIFY(w->edtKode->isReadOnly());
    }

    // The program reads its lists in the background: the window shows that it is reading,
    // keeps the current row and the search, and still empties the search after a save.
    void backgroundReadingKeepsRowAndSearch()
    {
        // Background reading is on for this test only; Off turns it back off when the test ends,
        // even when a failed check returns early.
        KwDatasetReader::SetEnabled(true);
        struct Off
        {
            ~Off() { KwDatasetReader::SetEnabled(false); }
        } off;
        ScriptedMessages messages;
        auto w = openWindow();
        QVERIFY(w->qryDaftar->isReading());
        // pnlMemuat shows while the list is read and hides once reading ends.
        QVERIFY(w->pnlMemuat->isVisible());
        QTRY_VERIFY(!w->qryDaftar->isReading());
        QVERIFY(!w->pnlMemuat->isVisible());
        QCOMPARE(w->ftrDaftar->text(), QString("3 data"));

        QCOMPARE(Focused(), static_cast<QWidget*>(w->dbgDaftar));
        Keys("{Down}"); // BOX, KG, PCS: on KG
        QCOMPARE((*w->qryDaftar)["kode"].asString(), QString("KG"));
        // AA sorts before KG, so after the refresh KG moves from row 1 to row 2; the window must
        // keep KG itself current, not the row number.
        ExecSQL("INSERT INTO satuan (kode, satuan) VALUES ('AA', 'Awal')");
        Keys("{F5}");
        QVERIFY(w->qryDaftar->isReading());
        QTRY_VERIFY(!w->qryDaftar->isReading());
        QCOMPARE(w->qryDaftar->recordCount(), 4);
        QCOMPARE((*w->qryDaftar)["kode"].asString(), QString("KG"));
        // The grid's current row must match the dataset's record.
        QCOMPARE(w->dbgDaftar->currentIndex().row(), w->qryDaftar->recNo());

        // The search shows the rows found among those read at once, and keeps to them when
        // the re-read rows come in.
        Keys("{Ctrl+F}kilo");
        QTRY_VERIFY(!w->tmrCari->isActive());
        QCOMPARE(w->qryDaftar->recordCount(), 1);
        // KG2 also matches kilo, but is not in the list until the refresh finishes.
        ExecSQL("INSERT INTO satuan (kode, satuan) VALUES ('KG2', 'Kilo dua')");
        Keys("{F5}");
        QVERIFY(w->qryDaftar->isReading());
        // While the refresh reads, the list keeps the single row found before.
        QCOMPARE(w->qryDaftar->recordCount(), 1);
        QTRY_VERIFY(!w->qryDaftar->isReading());
        // Once read, the search applies to the new rows, Kilo and Kilo dua.
        QCOMPARE(w->qryDaftar->recordCount(), 2);
        QCOMPARE(w->edtKeyword->text(), QString("kilo"));
        QCOMPARE((*w->qryDaftar)["kode"].asString(), QString("KG"));

        // Saving empties the search; every row shows, the saved one current.
        Keys("{Down}{F2}");
        // Down moves to KG2, and F2 starts editing it with focus in the code field.
        QCOMPARE(Focused(), static_cast<QWidget*>(w->edtKode));
        // Tabbing into a QLineEdit selects its text, so Kilogram replaces the name.
        Keys("{Tab}Kilogram");
        post(w.get());
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join("; ")));
        QCOMPARE(w->edtKeyword->text(), QString());
        // AA, BOX, KG, KG2 and PCS all show right after the save, and there are still five once
        // the background read ends.
        QCOMPARE(w->qryDaftar->recordCount(), 5);
        QTRY_VERIFY(!w->qryDaftar->isReading());
        QCOMPARE(w->qryDaftar->recordCount(), 5);
        QCOMPARE((*w->qryDaftar)["satuan"].asString(), QString("Kilogram"));
    }

    void failedSaveKeepsTheRowInItsMode()
    {
        ScriptedMessages messages;
        auto w = openWindow();
        Keys("{Insert}");
        // Posting with an empty code fails in BeforePost; the row stays inserted and focus goes
        // back to the code.
        post(w.get());
        QCOMPARE(messages.last(), QString("Kode harus diisi"));
        QCOMPARE(w->qryDaftar->state(), TKwDataset::dsInsert);
        QCOMPARE(Focused(), static_cast<QWidget*>(w->edtKode));

        // PCS clashes with the unique code column, so the database refuses it and the duplicate
        // message is shown.
        Keys("PCS");
        post(w.get());
        QVERIFY2(messages.last().startsWith("Terjadi duplikasi data"), qPrintable(messages.last()));
        QCOMPARE(w->qryDaftar->state(), TKwDataset::dsInsert);
        QCOMPARE(w->edtKode->text(), QString("PCS"));
        for (int i = 0; i < 6 && Focused() != w->edtKode; ++i)
            Keys("{Backtab}"); // back to the code
        QCOMPARE(Focused(), static_cast<QWidget*>(w->edtKode));
        // End keeps PCS and appends 2, giving the unused code PCS2.
        Keys("{End}2");
        post(w.get());
        QCOMPARE(w->qryDaftar->state(), TKwDataset::dsBrowse);
        QCOMPARE(count("kode='PCS2'"), 1);
    }

    void escapeCancelsThenCloses()
    {
        auto w = openWindow();
        Keys("{F2}{Tab}zz{Esc}"); // the name of BOX changed, and Esc
        // Esc cancelled the edit, so the name reads back as stored, xABCy.
        QCOMPARE(w->qryDaftar->state(), TKwDataset::dsBrowse);
        QCOMPARE((*w->qryDaftar)["satuan"].asString(), QString("xABCy"));
        Keys("{Insert}");
        // The inserted row counts in the list before it is saved.
        QCOMPARE(w->qryDaftar->recordCount(), 4);
        Keys("NEW{Esc}"); // a row that could be saved: cancelling must not save it
        // Esc drops the unsaved row from the list, and nothing reaches the database.
        QCOMPARE(w->qryDaftar->recordCount(), 3);
        QCOMPARE(count("kode='NEW'"), 0);
        QVERIFY(w->isVisible());
        QCOMPARE(Focused(), static_cast<QWidget*>(w->dbgDaftar));
        // Only an Esc with nothing being edited closes the window.
        Keys("{Esc}");
        QVERIFY(!w->isVisible());
    }

    void deleteAsksFirst()
    {
        ScriptedMessages messages;
        auto w = openWindow();
        // The next confirmation is answered no, so Shift+Delete asks and deletes nothing; the
        // later yes deletes the current row.
        messages.queueConfirm(false);
        Keys("{Shift+Delete}");
        QCOMPARE(messages.last(), QString("Yakin ingin menghapus data?"));
        QCOMPARE(count("1"), 3);
        messages.queueConfirm(true);
        Keys("{Shift+Delete}");
        QCOMPARE(count("1"), 2);
        QCOMPARE(w->ftrDaftar->text(), QString("2 data"));
    }

    void rightsDecideTheActions()
    {
        // With only haStatus and haUbah, add and delete are disabled while edit stays on.
        setRights(THakSet{haStatus, haUbah});
        ScriptedMessages messages;
        auto w = openWindow();
        QVERIFY(!w->_Insert->isEnabled());
        QVERIFY(!w->_Delete->isEnabled());
        QVERIFY(w->_Edit->isEnabled());
        QVERIFY(!w->btnTambah->isEnabled());
        QCOMPARE(KeyboardSteps::Focus(), static_cast<QWidget*>(w->dbgDaftar));
        // Insert is sent to the grid directly; with the action disabled, the dataset stays in
        // browse.
        QTest::keyClick(w->dbgDaftar, Qt::Key_Insert);
        QCOMPARE(w->qryDaftar->state(), TKwDataset::dsBrowse);
        // Run directly, the action still checks its right.
        w->_Delete->setEnabled(true);
        w->_Delete->trigger();
        QCOMPARE(messages.last(), QString("Anda tidak diperkenankan mengakses menu ini"));
        QCOMPARE(count("1"), 3);
    }

    void pickOnEmptyListKeepsTheWindowOpen()
    {
        // The window is not shown before ExecPick; the timer fires inside ExecPick's modal loop,
        // where choosing from the empty list is tried.
        ExecSQL("DELETE FROM satuan");
        auto w = std::make_unique<TfrmTestSatuan>();
        bool stillOpen = false;
        QTimer::singleShot(0, [&]() {
            w->_Pilih->setEnabled(true);
            w->_Pilih->trigger();
            // Choosing with no row must keep the window open with focus in the search box; reject
            // then ends the loop, so ExecPick returns false.
            stillOpen = w->isVisible() && w->focusWidget() == w->edtKeyword;
            w->reject();
        });
        QVERIFY(!w->ExecPick(""));
        QVERIFY(stillOpen);
    }

    void pickNewDataWithoutAddRight()
    {
        // With only haStatus, NewData opens the window in browse, not insert, and a row is chosen
        // instead, unlike pickNewDataStartsARow with every right.
        setRights(THakSet{haStatus});
        auto w = std::make_unique<TfrmTestSatuan>();
        TKwDataset::State state = TKwDataset::dsInactive;
        QTimer::singleShot(0, [&]() {
            state = w->qryDaftar->state();
            QCOMPARE(Focused(), static_cast<QWidget*>(w->dbgDaftar));
            Keys("{Down}{Enter}"); // BOX, KG, PCS: KG chosen
        });
        // Enter on KG chooses it, which makes ExecPick return true.
        QVERIFY(w->ExecPick("NewData"));
        QCOMPARE(state, TKwDataset::dsBrowse);
        QCOMPARE((*w->qryDaftar)["kode"].asString(), QString("KG"));
    }

    void previewInsideTheWindowAndEscOrder()
    {
        ExecSQL("CREATE TABLE IF NOT EXISTS setting (nama VARCHAR(50) PRIMARY KEY, nilai BLOB)");
        // From here the window builds a FakeReport in place of the report engine; the factory is
        // cleared at the end of the test.
        TKwListReport::SetFactory(
            [](const TKwListReport::Setup& s) { return std::make_unique<FakeReport>(s); });
        auto w = openWindow();
        // The print action stays hidden until SetReport gives the window a report.
        QVERIFY(!w->_Cetak->isVisible());
        w->SetReport("DataSatuan.fr3", "Satuan");
        QVERIFY(w->_Cetak->isVisible());
        QVERIFY(w->_Cetak->isEnabled());
        QCOMPARE(KeyboardSteps::Focus(), static_cast<QWidget*>(w->dbgDaftar));
        // Ctrl+P shows the preview inside the window, over all three rows.
        QTest::keyClick(w->dbgDaftar, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(FakeReport::last && FakeReport::last->showing);
        QVERIFY(w->PreviewShown());
        QCOMPARE(FakeReport::last->rowsAtPreview, 3);
        QCOMPARE(FakeReport::last->setup.alias, QString("Satuan"));
        QCOMPARE(FakeReport::last->names,
                 QStringList({"NamaPerusahaan", "AlamatPerusahaan", "TelpPerusahaan", "Judul", "NamaUser"}));
        // Index 3 is Judul, from the window title, and index 4 is NamaUser, the user set by
        // setRights.
        QCOMPARE(FakeReport::last->values.value(3).toString(), QString("Data Satuan"));
        QCOMPARE(FakeReport::last->values.value(4).toString(), QString("Tester"));
        QCOMPARE(FakeReport::last->datasets, QStringList({"Company"}));

        // Esc: an edit first, then the preview, then the window (F2 from the preview).
        Keys("{F2}");
        QCOMPARE(w->qryDaftar->state(), TKwDataset::dsEdit);
        Keys("{Esc}");
        QCOMPARE(w->qryDaftar->state(), TKwDataset::dsBrowse);
        QVERIFY(w->PreviewShown());
        QWidget* inPreview = QApplication::focusWidget();
        // Esc goes to the widget focused inside the preview, or to the window when none is.
        QTest::keyClick(inPreview ? inPreview : w.get(), Qt::Key_Escape);
        QVERIFY(!FakeReport::last->showing);
        QVERIFY(!w->PreviewShown());
        QVERIFY(w->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->dbgDaftar)); // back in the list
        // The layout action hands over to the report's Design.
        w->_Layout->trigger();
        QVERIFY(FakeReport::last->designed);
        QCOMPARE(KeyboardSteps::Focus(), static_cast<QWidget*>(w->dbgDaftar));
        // With no edit and no preview left, Esc closes the window.
        QTest::keyClick(w->dbgDaftar, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        TKwListReport::SetFactory(nullptr);
    }

    void pickNewDataStartsARow()
    {
        auto w = std::make_unique<TfrmTestSatuan>();
        QWidget* focused = nullptr;
        TKwDataset::State state = TKwDataset::dsInactive;
        // Inside ExecPick's loop, NewData has already started a row with focus in the code field;
        // reject then ends the pick with false.
        QTimer::singleShot(0, [&]() {
            state = w->qryDaftar->state();
            focused = w->focusWidget();
            w->reject();
        });
        QVERIFY(!w->ExecPick("NewData"));
        QCOMPARE(state, TKwDataset::dsInsert);
        QCOMPARE(focused, w->edtKode);
    }

    // Typing a search and choosing at once (before the search delay) chooses from what was typed.
    void typeAndChooseAtOnce_data()
    {
        QTest::addColumn<bool>("fromGrid");
        QTest::newRow("Enter in the grid") << true;
        QTest::newRow("Ctrl+Enter in the search box") << false;
    }
    void typeAndChooseAtOnce()
    {
        QFETCH(bool, fromGrid);
        auto w = std::make_unique<TfrmTestSatuan>();
        QString chosen;
        QTimer::singleShot(0, [&]() {
            // The choice comes before the search timer fires, yet KG is expected rather than BOX,
            // the first row unfiltered, so choosing applies the typed search first.
            QTest::keyClicks(w->edtKeyword, "kilo");
            if (fromGrid) {
                KeyboardSteps::TabTo(w->dbgDaftar);
                QTest::keyClick(w->dbgDaftar, Qt::Key_Return);
            } else {
                QTest::keyClick(w->edtKeyword, Qt::Key_Return, Qt::ControlModifier);
            }
            chosen = (*w->qryDaftar)["kode"].asString();
            // Choosing may already have closed the window; reject is needed only when it has not.
            if (w->isVisible())
                w->reject();
        });
        QVERIFY(w->ExecPick(""));
        QCOMPARE(chosen, QString("KG"));
    }

    void footerPanelsAndTwoLevelTitles()
    {
        auto w = openWindow();
        // Footer panels are given by field name with texts and alignments; the satuan panel gets
        // Jumlah 3, and the footer text reads the same.
        w->ShowFooter({"satuan", "nosuch"}, {"Jumlah 3", "x"}, {Qt::AlignRight, Qt::AlignLeft});
        const int col = w->dbgDaftar->columnOfField("satuan");
        QCOMPARE(w->ftrDaftar->panelText(col), QString("Jumlah 3"));
        QCOMPARE(w->ftrDaftar->text(), QString("Jumlah 3"));
        // The last argument switches the footer to a single text.
        w->ShowFooter({"kode"}, {"3 data"}, {Qt::AlignLeft}, true);
        QCOMPARE(w->ftrDaftar->singleText(), QString("3 data"));
        TKwColumn kode("kode", "Kode"), satuan("satuan", "Nama");
        // Two columns sharing a group get a second title row above them, which makes the header at
        // least 34 pixels high.
        kode.group = satuan.group = "Satuan";
        w->dbgDaftar->setColumns(
            {TKwColumn::Hidden("idsatuan"), kode, satuan, TKwColumn::Check("idsatuan", "Ada")});
        QVERIFY(!w->dbgDaftar->grab().isNull()); // paints both title levels and the check column
        QCOMPARE(w->dbgDaftar->model()->index(0, 3).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QVERIFY(w->dbgDaftar->horizontalHeader()->sizeHint().height() >= 34);
    }

    void titleClickSortsAndToggles()
    {
        auto w = openWindow();
        const int col = w->dbgDaftar->columnOfField("satuan");
        // The names are Pieces, xABCy and Kilo: the first click sorts them ascending with Kilo
        // first, and the second reverses them with xABCy first.
        SortByColumn(w->dbgDaftar, col);
        QCOMPARE(w->dbgDaftar->model()->index(0, col).data().toString(), QString("Kilo"));
        SortByColumn(w->dbgDaftar, col);
        QCOMPARE(w->dbgDaftar->model()->index(0, col).data().toString(), QString("xABCy"));
    }
};

QTEST_MAIN(TestTfrmData)
#include "tst_tfrmdata.moc"

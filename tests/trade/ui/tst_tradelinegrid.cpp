#include "KeyboardScript.h"
#include "KeyboardSteps.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "TestServer.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "framework/ui/KwDatasetModel.h"
#include "framework/ui/KwGridFooter.h"
#include "trade/ui/TTradeLineGrid.h"
#include "trade/ui/TfrmDiskonABC.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {
Decimal D(const char* text)
{
    return Decimal::fromString(text);
}

// A window holding the grid between two edits, as an entry window does.
struct Window
{
    explicit Window(TradeDocument doc) : table(doc)
    {
        table.Create();
        auto* layout = new QVBoxLayout(&widget);
        before = new QLineEdit(&widget);
        grid = new TTradeLineGrid(&table, &widget);
        layout->addWidget(before);
        layout->addWidget(grid);
        layout->addWidget(grid->createFooter(&widget));
        after = new QLineEdit(&widget);
        layout->addWidget(after);
        widget.resize(1200, 400);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
    }
    // A new line, as a clerk starts one: Down in the grid below its last line.
    void newLine()
    {
        QVERIFY(KeyboardSteps::TabTo(grid));
        QTest::keyClick(grid, Qt::Key_Down);
    }
    // To the field's cell of the current line with Home and Right.
    void toCell(const QString& field)
    {
        QVERIFY(KeyboardSteps::TabTo(grid));
        QTest::keyClick(grid, Qt::Key_Home);
        const int column = grid->columnOfField(field);
        for (int i = 0; i < 30 && grid->currentIndex().column() != column; ++i)
            QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(grid->currentIndex().column(), column);
    }
    // Types into a cell as a clerk does: F2 opens its editor, the text replaces what is there,
    // Enter stores it (and leaves the grid).
    void type(const QString& field, const QString& text)
    {
        toCell(field);
        QTest::keyClick(grid, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != grid);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    Decimal value(const QString& field) const
    {
        return Decimal::fromVariant((*table.lines())[field].value());
    }

    TradeLineTable table;
    QWidget widget;
    QLineEdit* before;
    QLineEdit* after;
    TTradeLineGrid* grid;
};
} // namespace

class TestTradeLineGrid : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        m_db = std::make_unique<TestDatabase>("tradegrid");
        // Enough of the item tables for the unit list of outgoing lines.
        ExecSQL("create table satuan (idsatuan int primary key, satuan varchar(30))");
        ExecSQL("create table barang (kodebarang varchar(20) primary key, idsatuan int)");
        ExecSQL("create table barang_satuan (kodebarang varchar(20), jumlahkonv decimal(19,4), "
                "idsatuan_konv int, jumlahasli decimal(19,4), idsatuan_asli int)");
    }
    void cleanupTestCase() { m_db.reset(); }

    void typedLineIsRecomputedAndSummedInTheFooter()
    {
        Window w(TradeDocument::OrderBeli);
        int changes = 0;
        connect(w.grid, &TTradeLineGrid::linesChanged, [&] { ++changes; });
        w.newLine();
        w.type("qty", "2");
        w.type("hargabeli", "10000");
        w.type("diskpersen", "10");
        w.type("disknilai", "500");
        QCOMPARE(w.value("disknominal"), D("1000"));
        QCOMPARE(w.value("subtotal"), D("17000"));
        QVERIFY(changes >= 4);
        QCOMPARE(w.table.LineSum(), D("17000"));
        QVERIFY(w.widget.findChild<TKwGridFooter*>()->text().contains("Subtotal ="));
        QVERIFY(w.widget.findChild<TKwGridFooter*>()->text().contains(FormatDecimal(D("17000"), 2)));
        // Computed columns can not be typed into.
        const QModelIndex sub = w.grid->gridModel()->index(0, w.grid->columnOfField("subtotal"));
        QVERIFY(!(w.grid->gridModel()->flags(sub) & Qt::ItemIsEditable));
    }

    void enterLeavesTheGridAndDeleteRemovesTheLine()
    {
        Window w(TradeDocument::Keluar);
        w.newLine();
        w.type("qty", "1");
        w.newLine();
        w.type("qty", "3");
        QCOMPARE(w.table.lines()->recordCount(), 2);
        QVERIFY(KeyboardSteps::TabTo(w.grid));
        QTest::keyClick(w.grid, Qt::Key_Delete);
        QCOMPARE(w.table.lines()->recordCount(), 1);
        QCOMPARE(KwDB->GetInt("select count(*) from keluardetailtemp"), 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.grid));
        QTest::keyClick(w.grid, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.after));
    }

    void lineAbcDialogSetsTheAmount()
    {
        Window w(TradeDocument::Terima);
        w.newLine();
        w.type("qty", "1");
        w.type("hargabeli", "100000");
        // F4 on the cell opens the dialog; A and B typed, Enter walks to Simpan and presses it.
        KeyboardSteps::WhenModalOpens([](QWidget* modal) {
            QVERIFY(qobject_cast<TfrmDiskonABC*>(modal));
            Keys("{Ctrl+A}10{Enter}{Ctrl+A}5{Enter}{Enter}{Enter}");
        });
        w.toCell("diskabc");
        QTest::keyClick(w.grid, Qt::Key_F4);
        QCOMPARE((*w.table.lines())["diskabc"].asString(), QString("10+5+0"));
        QCOMPARE(w.value("diskabcnominal"), D("14500"));
        QCOMPARE(w.value("subtotal"), D("85500"));
    }
};

QTEST_MAIN(TestTradeLineGrid)
#include "tst_tradelinegrid.moc"

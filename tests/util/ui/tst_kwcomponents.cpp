/*
 * Exercises the KwComponents helpers inside real widgets. The slots cover required-field checks
 * that reveal a hidden tab and stack page, finding and closing forms by class name across an MDI
 * area and loose windows, clearing every input on a form, and keeping a key behind a line edit.
 * They also cover the disabled glyph, the check-box column delegate, and hiding and fitting grid
 * columns. Slots that depend on focus show and activate the window first and then drive it through
 * KeyboardSteps, so keys reach the widget a person would type into. ScriptedMessages catches the
 * messages, so no dialog blocks the run.
 */
#include "KeyboardSteps.h"
#include "ScriptedMessages.h"
#include "util/KwExceptions.h"
#include "util/ui/KwComponents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

class TfrmContohA : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};

class TfrmContohB : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    // When set, the form ignores close requests, which lets the tests check that CloseForms leaves
    // such a form open.
    bool refuse = false;

protected:
    void closeEvent(QCloseEvent* e) override { refuse ? e->ignore() : e->accept(); }
};

class TestKwComponents : public QObject
{
    Q_OBJECT

    static QMdiSubWindow* addChild(QMdiArea* area, QWidget* form)
    {
        // Delete-on-close lets the tests watch with QPointer for the form being destroyed once it
        // is closed.
        form->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* sub = area->addSubWindow(form);
        sub->show();
        return sub;
    }

private slots:
    void checkRequiredShowsTheHiddenPage()
    {
        ScriptedMessages messages;
        QWidget window;
        auto* tabs = new QTabWidget(&window);
        auto* first = new QLineEdit;
        tabs->addTab(first, "Umum");
        // The edit sits on a stack page inside the second tab, both out of sight.
        auto* stack = new QStackedWidget;
        stack->addWidget(new QWidget);
        auto* page = new QWidget;
        auto* edit = new QLineEdit(page);
        stack->addWidget(page);
        tabs->addTab(stack, "Harga");
        (new QVBoxLayout(&window))->addWidget(tabs);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(KeyboardSteps::TabTo(first));
        // The second tab is not current, so the edit starts out hidden.
        QVERIFY(!edit->isVisible());

        // With false as the last argument, the call returns true and shows no message.
        QVERIFY(CheckRequired(edit, "Harga Jual", false));
        QVERIFY(messages.shown.isEmpty());

        // With true, the call throws EAbort after a single warning, having switched to tab 1,
        // brought the stack page holding the edit to the front and given the edit focus.
        QVERIFY_EXCEPTION_THROWN(CheckRequired(edit, "Harga Jual", true), EAbort);
        QCOMPARE(messages.texts(), QStringList{"Harga Jual harus diisi"});
        QCOMPARE(messages.shown.first().first, MessageService::Warning);
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(stack->currentWidget(), page);
        QVERIFY(edit->isVisible());
        QCOMPARE(QApplication::focusWidget(), edit);
    }

    void formsByClassName()
    {
        QMainWindow main;
        auto* area = new QMdiArea;
        main.setCentralWidget(area);
        main.show();
        auto* childA = new TfrmContohA;
        addChild(area, childA);
        TfrmContohB loose;
        loose.show();

        // With no window given, the MDI child is found.
        QVERIFY(FormExists("TfrmContohA"));
        QCOMPARE(FindForm("TfrmContohA"), childA);
        // The third argument chooses where to look. With main and true, only MDI children are
        // found. With main and false, the loose window is found but not the child. A null window
        // with true still finds the loose one.
        QVERIFY(FormExists("TfrmContohA", &main, true));
        QVERIFY(!FormExists("TfrmContohA", &main, false));
        QVERIFY(FormExists("TfrmContohB", nullptr, true));
        QVERIFY(FormExists("TfrmContohB", &main, false));
        QVERIFY(!FormExists("TfrmContohB", &main, true));
        QVERIFY(!FormExists("TfrmTidakAda"));

        QPointer<TfrmContohA> watch(childA);
        CloseForms("TfrmContohA", &main, true);
        QVERIFY(!FormExists("TfrmContohA"));
        // Delete-on-close deletes later rather than at once, so QTRY_VERIFY keeps the event loop
        // turning until the pointer clears.
        QTRY_VERIFY(watch.isNull());

        loose.refuse = true;
        // A refused close leaves the form in place, and closing again after refuse is cleared
        // removes it.
        CloseForms("TfrmContohB");
        QVERIFY(FormExists("TfrmContohB"));
        loose.refuse = false;
        CloseForms("TfrmContohB");
        QVERIFY(!FormExists("TfrmContohB"));
    }

    void closeAllFormsKeepsTheMainWindow()
    {
        QMainWindow main;
        auto* area = new QMdiArea;
        main.setCentralWidget(area);
        main.show();
        QPointer<QWidget> childA = new TfrmContohA;
        QPointer<QWidget> childB = new TfrmContohB;
        addChild(area, childA);
        addChild(area, childB);
        QPointer<QWidget> dialog = new TfrmContohB; // no delete-on-close: released anyway
        dialog->show();
        // A top-level window parented to main is closed as well, while main itself stays visible.
        QPointer<QWidget> owned = new TfrmContohA(&main, Qt::Window);
        owned->show();

        CloseAllForms(&main);
        QTRY_VERIFY(childA.isNull() && childB.isNull() && dialog.isNull() && owned.isNull());
        QVERIFY(main.isVisible());
        QVERIFY(area->subWindowList().isEmpty());
    }

    void clearControls()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* tabs = new QTabWidget;
        layout->addWidget(tabs);
        auto* group = new QGroupBox("Data");
        auto* groupLayout = new QVBoxLayout(group);
        tabs->addTab(group, "Satu");
        auto* edit = new QLineEdit("teks");
        auto* lookup = new QLineEdit;
        // Gives the lookup edit both a key and a text, so the test can show that clearing drops
        // both.
        SetEditKey(lookup, 7, "Gudang Utama");
        auto* memo = new QPlainTextEdit("catatan");
        auto* date = new QDateEdit(QDate(2000, 1, 1));
        auto* check = new QCheckBox;
        auto* combo = new QComboBox;
        combo->addItems({"Tunai", "Kredit"});
        auto* spin = new QSpinBox;
        auto* money = new QDoubleSpinBox;
        for (QWidget* w : QList<QWidget*>{check, combo, spin, money, edit, lookup, memo, date})
            groupLayout->addWidget(w);
        // The grid on the second tab keeps its cell, so ClearControls leaves table contents alone.
        auto* grid = new QTableWidget(1, 1);
        grid->setItem(0, 0, new QTableWidgetItem("baris"));
        tabs->addTab(grid, "Dua");
        // The choices are made as a person makes them.
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(KeyboardSteps::TabTo(check));
        KeyboardSteps::Press(Qt::Key_Space);
        QVERIFY(KeyboardSteps::TabTo(combo));
        KeyboardSteps::Press(Qt::Key_Down);
        QVERIFY(KeyboardSteps::TabTo(spin));
        // Ctrl+A selects the spin box text, so typing replaces the 0 instead of adding to it.
        KeyboardSteps::Press(Qt::Key_A, Qt::ControlModifier);
        KeyboardSteps::Type("5");
        QVERIFY(KeyboardSteps::TabTo(money));
        KeyboardSteps::Press(Qt::Key_A, Qt::ControlModifier);
        // The decimal separator is taken from the widget's locale, so 2.5 is typed the way the
        // spin box reads it on any system.
        KeyboardSteps::Type(money->locale().toString(2.5, 'f', 1));
        QVERIFY(check->isChecked());
        QCOMPARE(combo->currentIndex(), 1);
        QCOMPARE(spin->value(), 5);
        QCOMPARE(money->value(), 2.5);

        const QDateTime now(QDate(2016, 1, 27), QTime(10, 0));
        // Date edits are set to the date of the given time rather than today's, so the check does
        // not depend on the clock.
        ClearControls(&window, now);
        QCOMPARE(edit->text(), QString());
        QCOMPARE(lookup->text(), QString());
        QVERIFY(GetEditKey(lookup).isNull());
        QCOMPARE(memo->toPlainText(), QString());
        QCOMPARE(date->date(), QDate(2016, 1, 27));
        QVERIFY(!check->isChecked());
        // Combo boxes clear to no selection (-1), not to the first item.
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(spin->value(), 0);
        QCOMPARE(money->value(), 0.0);
        QCOMPARE(grid->item(0, 0)->text(), QString("baris"));
    }

    void editKey_data()
    {
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<QString>("sql");
        QTest::newRow("id") << QVariant(42) << "42";
        QTest::newRow("large id") << QVariant(qlonglong(9000000000)) << "9000000000";
        // A text key is wrapped in single quotes, with each quote and each backslash doubled,
        // while numbers go in bare.
        QTest::newRow("code") << QVariant("BRG'01\\") << "'BRG''01\\\\'";
    }

    void editKey()
    {
        QFETCH(QVariant, key);
        QFETCH(QString, sql);
        QLineEdit edit;
        QVERIFY(GetEditKey(&edit).isNull());
        // An edit with no key gives the SQL word null.
        QCOMPARE(EditKeySQL(&edit), QString("null"));
        SetEditKey(&edit, key, "Toko Maju");
        QCOMPARE(edit.text(), QString("Toko Maju"));
        // The key is kept as the tooltip text.
        QCOMPARE(edit.toolTip(), key.toString());
        QCOMPARE(GetEditKey(&edit), key);
        QCOMPARE(EditKeySQL(&edit), sql);
        // Clearing empties the text and the tooltip and turns the SQL form back into null.
        ClearEditKey(&edit);
        QCOMPARE(edit.text(), QString());
        QCOMPARE(edit.toolTip(), QString());
        QCOMPARE(EditKeySQL(&edit), QString("null"));
    }

    void disabledGlyph()
    {
        QImage image(2, 1, QImage::Format_ARGB32);
        image.setPixel(0, 0, qRgba(255, 0, 0, 255));
        image.setPixel(1, 0, qRgba(10, 20, 60, 128));
        // The result is twice as wide, with the original on the left and a grey copy on the right.
        const QImage both =
            MakeDisabledGlyph(QPixmap::fromImage(image)).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(both.size(), QSize(4, 1));
        QCOMPARE(both.pixel(0, 0), qRgba(255, 0, 0, 255));
        // Pure red becomes grey 85, the even average of 255, 0 and 0.
        QCOMPARE(both.pixel(2, 0), qRgba(85, 85, 85, 255));
        const QRgb half = both.pixel(3, 0);
        QCOMPARE(qAlpha(half), 128);
        QCOMPARE(qRed(half), qGreen(half));
        QCOMPARE(qGreen(half), qBlue(half));
        // The half-transparent pixel keeps alpha 128 and turns grey near 30, the average of 10, 20
        // and 60, with one step allowed for rounding.
        QVERIFY(qAbs(qRed(half) - 30) <= 1);

        QPushButton button;
        QList<QPixmap> list{QPixmap::fromImage(image)};
        SetButtonGlyph(&button, list, 5); // outside the list: unchanged
        QVERIFY(button.icon().isNull());
        SetButtonGlyph(&button, list, 0);
        // The icon's disabled mode uses the grey copy, so its first pixel is grey 85.
        const QImage disabled = button.icon().pixmap(QSize(2, 1), QIcon::Disabled).toImage();
        QCOMPARE(disabled.pixel(0, 0), qRgba(85, 85, 85, 255));
    }

    void checkColumn_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("state");
        QTest::newRow("true") << QVariant(true) << int(Qt::Checked);
        QTest::newRow("one") << QVariant(1) << int(Qt::Checked);
        QTest::newRow("zero") << QVariant(0) << int(Qt::Unchecked);
        // The text "0" counts as unchecked, just like the number 0.
        QTest::newRow("text zero") << QVariant("0") << int(Qt::Unchecked);
        // A typed null int and an invalid QVariant both show as partly checked.
        QTest::newRow("null") << QVariant(QVariant::Int) << int(Qt::PartiallyChecked);
        QTest::newRow("invalid") << QVariant() << int(Qt::PartiallyChecked);
    }

    void checkColumn()
    {
        QFETCH(QVariant, value);
        QFETCH(int, state);
        QCOMPARE(int(DrawCheckColumn::stateOf(value)), state);
    }

    void checkColumnDrawsAndToggles()
    {
        QStandardItemModel model(3, 2);
        model.setHorizontalHeaderLabels({"nama", "aktif"});
        model.setData(model.index(0, 1), 1);
        model.setData(model.index(1, 1), 0);
        model.setData(model.index(2, 1), QVariant(QVariant::Int));
        QTableView grid;
        grid.setModel(&model);
        // The column is picked by its header text regardless of case, so 'AKTIF' finds 'aktif' in
        // column 1 only.
        auto* delegate = DrawCheckColumn::install(&grid, {"AKTIF"});
        QCOMPARE(grid.itemDelegateForColumn(1), delegate);
        QVERIFY(grid.itemDelegateForColumn(0) == nullptr);
        grid.resize(300, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        auto cellImage = [&](int row) {
            return grid.viewport()->grab(grid.visualRect(model.index(row, 1))).toImage();
        };
        // The checked, unchecked and null cells must each paint differently.
        QVERIFY(cellImage(0) != cellImage(1));
        QVERIFY(cellImage(1) != cellImage(2));

        // Each click in the cell flips the stored value, first from 0 to 1 and then back to 0.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(model.index(1, 1)).center());
        QCOMPARE(model.data(model.index(1, 1)).toInt(), 1);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(model.index(1, 1)).center());
        QCOMPARE(model.data(model.index(1, 1)).toInt(), 0);
    }

    void gridColumns()
    {
        QStandardItemModel model(2, 4);
        QTableView grid;
        grid.setModel(&model);
        grid.resize(400, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setColumnWidth(0, 50);
        grid.setColumnWidth(1, 60);
        grid.setColumnWidth(2, 70);
        // Columns in the set are hidden, and every other column is shown.
        ShowColumnsExcept(&grid, {1});
        QVERIFY(grid.isColumnHidden(1));
        QVERIFY(!grid.isColumnHidden(0) && !grid.isColumnHidden(2) && !grid.isColumnHidden(3));

        const int client = grid.viewport()->width();
        // With -1, the last column takes the viewport width left over by the visible columns:
        // client minus 50 and 70, with the hidden 60 not counted.
        FitColumn(&grid, -1, 20);
        QCOMPARE(grid.columnWidth(3), client - 50 - 70);
        // Only about 50 pixels are left for column 0 now, so it takes 500, the third argument.
        FitColumn(&grid, 0, 500);
        QCOMPARE(grid.columnWidth(0), 500);
        // An empty set shows every column again.
        ShowColumnsExcept(&grid, {});
        QVERIFY(!grid.isColumnHidden(1));
    }
};

QTEST_MAIN(TestKwComponents)
#include "tst_kwcomponents.moc"

/*
 * Tests TfrmBase and its dialog, document, about and menu-window variants by driving real widgets
 * with QTest and checking focus, closing, title strips, button images and save hooks. Small
 * subclasses in the anonymous namespace supply fields, grids and counters for the tests to watch.
 * Windows made with new are closed and then freed by flushing deferred deletes, and a QPointer
 * shows whether they were destroyed. Modal windows are driven from a zero-delay timer, so the
 * checks run inside exec(). The menu-window test changes the global TUser and clears it again at
 * its end.
 */
#include "KeyboardSteps.h"
#include "ScriptedMessages.h"
#include "framework/ui/ButtonImages.h"
#include "framework/ui/MenuWindow.h"
#include "framework/ui/TfrmAbout.h"
#include "framework/ui/TfrmBase.h"
#include "framework/ui/TfrmDialog.h"
#include "framework/ui/TfrmTransaksi.h"

#include "util/KwExceptions.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A window with three fields and a list grid.
class TfrmFields : public TfrmBase
{
    Q_OBJECT
public:
    // Three line edits come first, so edt1 gets the focus at start and Enter can be followed
    // through edt1, edt2 and edt3 into the grids.
    TfrmFields()
    {
        setWindowTitle("Data Jabatan");
        auto* layout = new QVBoxLayout(clientArea());
        for (QLineEdit** e : {&edt1, &edt2, &edt3}) {
            *e = new QLineEdit(clientArea());
            layout->addWidget(*e);
        }
        grid = new QTableWidget(3, 2, clientArea());
        // Only this grid is marked to receive Enter, so it keeps the focus on Enter; lines is left
        // unmarked and passes Enter on.
        SetReceivesEnter(grid);
        lines = new QTableWidget(3, 2, clientArea()); // a document line grid
        memo = new QPlainTextEdit(clientArea());
        layout->addWidget(grid);
        layout->addWidget(lines);
        layout->addWidget(memo);
    }
    QLineEdit* edt1 = nullptr;
    QLineEdit* edt2 = nullptr;
    QLineEdit* edt3 = nullptr;
    QTableWidget* grid = nullptr;
    QTableWidget* lines = nullptr;
    QPlainTextEdit* memo = nullptr;
};

// Counts calls to MenuWindowCreated, so a test can see that reopening through the menu does not
// repeat the creation hook.
class TfrmOther : public TfrmBase
{
    Q_OBJECT
public:
    TfrmOther() { setWindowTitle("Data Gudang"); }
    int created = 0;
    void MenuWindowCreated() override { ++created; }
};

// A document window with a single field in pnlTrans; the save button only counts, so tests can see
// whether a save was triggered without writing anything.
class TfrmDoc : public TfrmTransaksi
{
    Q_OBJECT
public:
    TfrmDoc()
    {
        auto* layout = new QVBoxLayout(pnlTrans);
        edtNota = new QLineEdit(pnlTrans);
        layout->addWidget(edtNota);
    }
    QLineEdit* edtNota = nullptr;
    int saves = 0;
    using TfrmTransaksi::btnBatalClick;

protected:
    void btnSimpanClick() override { ++saves; }
};

// Tests act on the top-level window, so a child is activated through window(); the wait makes sure
// focus checks run only once the window is really active.
void activate(QWidget* w)
{
    w->show();
    QApplication::setActiveWindow(w->window());
    QVERIFY(QTest::qWaitForWindowActive(w->window()));
}

// Windows freed on close are deleted later; sending the posted DeferredDelete events now deletes
// them, so a QPointer guard is null right after.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestTfrmBase : public QObject
{
    Q_OBJECT
private slots:
    void enterMovesToTheNextField()
    {
        auto* w = new TfrmFields();
        QPointer<TfrmFields> guard(w);
        activate(w);
        QCOMPARE(QApplication::focusWidget(), w->edt1); // where the window starts
        QTest::keyClick(w->edt1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->edt2);
        // Keypad Enter moves on just like Return.
        QTest::keyClick(w->edt2, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget(), w->edt3);

        // The list grid takes Enter itself; in a memo Enter moves on too, Ctrl+Enter starts a line.
        QTest::keyClick(w->edt3, Qt::Key_Return);
        // Enter from the last edit moves on into the grid, which keeps the focus on the next
        // Enter.
        QCOMPARE(QApplication::focusWidget(), w->grid);
        QTest::keyClick(w->grid, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->grid);
        // A document line grid passes Enter on: the focus leaves the grid.
        w->lines->setFocus(); // clicked into: this bare table keeps Tab for its cells
        QTest::keyClick(w->lines, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->memo);
        QTest::keyClicks(w->memo, "a");
        QTest::keyClick(w->memo, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClicks(w->memo, "b");
        QCOMPARE(QApplication::focusWidget(), w->memo);
        QCOMPARE(w->memo->toPlainText(), QString("a\nb"));
        QTest::keyClick(w->memo, Qt::Key_Return);
        // Plain Enter leaves the memo without adding a line, so the text stays "a\nb".
        QVERIFY(QApplication::focusWidget() != w->memo);
        QCOMPARE(w->memo->toPlainText(), QString("a\nb"));
        w->close();
        flushDeletes();
    }

    void escClosesAndFreesTheWindow()
    {
        auto* w = new TfrmFields();
        QPointer<TfrmFields> guard(w);
        activate(w);
        QVERIFY(KeyboardSteps::TabTo(w->edt2));
        // Two cursors are stacked, so the check shows that closing removes every override level,
        // not just the top one.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QApplication::setOverrideCursor(Qt::BusyCursor);
        QTest::keyClick(w->edt2, Qt::Key_Escape);
        // The window is gone only after the deferred delete runs, which shows Esc closed it with
        // deletion.
        flushDeletes();
        QVERIFY(guard.isNull());
        // Closing a window leaves the normal mouse cursor.
        QVERIFY(!QApplication::overrideCursor());
    }

    void closeButtonClosesTheWindow()
    {
        auto* w = new TfrmFields();
        QPointer<TfrmFields> guard(w);
        activate(w);
        w->btnClose->click();
        flushDeletes();
        QVERIFY(guard.isNull());
    }

    void titleStrip_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("withIcon");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("height");
        // Without an icon the caption gets three leading spaces and the strip is 30 high.
        QTest::newRow("plain") << "Data Supplier" << false << "   Data Supplier" << 30;
        QTest::newRow("ampersand") << "Merk & Tipe" << false << "   Merk & Tipe" << 30;
        // With the menu icon the prefix grows to nine spaces and the strip to 36 high: the 32x32
        // icon at offset 2 leaves 2 pixels above and below.
        QTest::newRow("with the menu icon") << "Data Barang" << true << "         Data Barang" << 36;
    }

    void titleStrip()
    {
        QFETCH(QString, caption);
        QFETCH(bool, withIcon);
        QFETCH(QString, text);
        QFETCH(int, height);
        TfrmFields w;
        w.setWindowTitle(caption);
        if (withIcon) {
            QAction action(ButtonImages::icon(biTambah), "Barang", nullptr);
            // The action's icon is shown in the title, and the window keeps the action, as
            // TitleAction returns it.
            w.ShowTitleOfAction(&action);
            QCOMPARE(w.TitleAction(), &action);
        }
        QCOMPARE(w.pnlTitle->text(), text);
        QCOMPARE(w.pnlTitle->height(), height);
        QCOMPARE(w.imgTitle->isVisibleTo(&w), withIcon);
        QCOMPARE(w.pnlTitle->palette().color(QPalette::Window), QColor(146, 143, 130));
        QCOMPARE(w.pnlTitle->palette().color(QPalette::WindowText), QColor(0, 102, 204));
        if (withIcon) {
            QCOMPARE(w.imgTitle->geometry(), QRect(2, 2, 32, 32));
            // The square is filled with the title colour around the picture.
            QCOMPARE(w.imgTitle->pixmap()->toImage().pixelColor(0, 0), QColor(146, 143, 130));
        }
    }

    void buttonImagesHaveGreyDisabledHalves()
    {
        for (int i = 0; i < ButtonImages::count(); ++i) {
            const QImage normal = ButtonImages::normal(i).toImage();
            // The disabled image is converted to ARGB32 so pixelColor reads every pixel in one
            // format.
            const QImage grey = ButtonImages::disabled(i).toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(normal.size(), QSize(16, 16));
            QCOMPARE(grey.size(), QSize(16, 16));
            bool drawn = false;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    const QColor c = grey.pixelColor(x, y);
                    // Grey means red, green and blue differ by at most 1 at every pixel; the alpha
                    // value is not checked.
                    QVERIFY(qAbs(c.red() - c.green()) <= 1 && qAbs(c.green() - c.blue()) <= 1);
                    // At least one pixel of the normal image must be non-transparent, or the image
                    // counts as empty.
                    drawn = drawn || normal.pixelColor(x, y).alpha() > 0;
                }
            QVERIFY2(drawn, qPrintable(QString("image %1 is empty").arg(i)));
        }
        // An index equal to count() is out of range and gives a null image.
        QVERIFY(ButtonImages::normal(ButtonImages::count()).isNull());
        QPushButton b;
        TfrmBase::SetGlyph(&b, biSimpan);
        QVERIFY(!b.icon().isNull());
        TfrmBase::SetGlyph(nullptr, biSimpan); // nothing happens
    }

    void dialogOkAndCancel()
    {
        TfrmDialog d;
        QVERIFY(!d.pnlTitle->isVisibleTo(&d));
        QCOMPARE(d.btnOK->text(), QString("OK"));
        QCOMPARE(d.btnBatal->text(), QString("Cancel"));
        // The button strip is a fixed 41 pixels high.
        QCOMPARE(d.pnlButton->height(), 41);
        auto* edit = new QLineEdit(d.pnlData);
        edit->move(10, 10);
        // exec() blocks, so the key presses are queued to run once its event loop is going.
        QTimer::singleShot(0, &d, [&] {
            QApplication::setActiveWindow(&d);
            QVERIFY(KeyboardSteps::TabTo(edit));
            // Enter moves on instead of pressing OK; Esc answers Cancel.
            QTest::keyClick(edit, Qt::Key_Return);
            QVERIFY(d.isVisible());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        // Esc ends exec() with Rejected, while the Enter before it had left the dialog open.
        QCOMPARE(d.exec(), int(QDialog::Rejected));
        // Shown modally the dialog belongs to its opener: still alive here. Its buttons carry
        // accelerators (Alt+O, Alt+C).
        QCOMPARE(d.btnOK->text(), QString("&OK"));
        QCOMPARE(d.btnBatal->text(), QString("&Cancel"));
    }

    void menuWindowOpensOncePerClass()
    {
        ScriptedMessages messages;
        QMainWindow main;
        auto* area = new QMdiArea(&main);
        main.setCentralWidget(area);
        main.resize(1000, 700);
        // Windows opened from the menu are placed into this MDI area.
        TMdiFrame::SetArea(area);
        activate(&main);

        TUser.clear();
        TUser.IdUser = 1;
        // Menus 4 and 8 get haStatus, the right these calls need to open a window; the other
        // rights are empty after clear().
        TUser.Akses[4] = THakSet{haStatus};
        TUser.Akses[8] = THakSet{haStatus};

        QAction action(ButtonImages::icon(biTambah), "Jabatan", nullptr);
        // A menu window is added as a maximized sub-window, and the action's icon adds the
        // nine-space title prefix.
        TfrmFields* first = ShowMenuWindow<TfrmFields>(4, &action);
        QVERIFY(first);
        QCOMPARE(area->subWindowList().size(), 1);
        QVERIFY(area->subWindowList().first()->isMaximized());
        QCOMPARE(first->pnlTitle->text(), QString("         Data Jabatan"));
        // Enter moves on inside a child window too.
        QVERIFY(KeyboardSteps::TabTo(first->edt1));
        QTest::keyClick(first->edt1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), first->edt2);
        first->setWindowTitle("Data Jabatan Baru"); // the title strip follows the caption
        QCOMPARE(first->pnlTitle->text(), QString("         Data Jabatan Baru"));
        QCOMPARE(TMdiFrame::MainWindow(), &main);

        TfrmOther* other = ShowMenuWindow<TfrmOther>(8);
        QVERIFY(other);
        QCOMPARE(other->created, 1);
        QCOMPARE(area->subWindowList().size(), 2);
        // A second request for the same class returns the open window and activates it instead of
        // adding another; the creation hook of TfrmOther is not run again.
        QCOMPARE(ShowMenuWindow<TfrmFields>(4, &action), first);
        QCOMPARE(area->subWindowList().size(), 2);
        QCOMPARE(area->activeSubWindow()->widget(), first);
        QCOMPARE(other->created, 1);

        // Without the right nothing opens.
        TUser.Akses[8] = THakSet{haTambah};
        // Closing through the window removes its sub-window once the deferred delete runs, even
        // after the right has been taken away.
        first->CloseWindow();
        flushDeletes();
        QCOMPARE(area->subWindowList().size(), 1);
        other->CloseWindow();
        flushDeletes();
        QVERIFY(area->subWindowList().isEmpty());
        TUser.Akses[8] = THakSet{haStatus};
        TfrmOther* direct = ShowMenuWindow<TfrmOther>(8);
        QPointer<TfrmOther> directGuard(direct);
        // Closing the form itself must still free it and its sub-window.
        direct->close(); // closed by itself, not through its sub-window
        flushDeletes();
        QVERIFY(directGuard.isNull());
        QVERIFY(area->subWindowList().isEmpty());
        TUser.Akses[8] = THakSet{haTambah};
        // Without haStatus no window is made and the user gets one refusal message.
        QVERIFY(!ShowMenuWindow<TfrmOther>(8));
        QVERIFY(area->subWindowList().isEmpty());
        QCOMPARE(messages.texts(), QStringList{"Anda tidak diperkenankan mengakses menu ini"});
        // TUser is global, so it is cleared to keep the rights out of later tests.
        TUser.clear();
    }

    void childStateLeavesAMaximizedSiblingAlone()
    {
        QMainWindow main;
        auto* area = new QMdiArea(&main);
        main.setCentralWidget(area);
        TMdiFrame::SetArea(area);
        activate(&main);

        auto* normal = new TfrmFields();
        QMdiSubWindow* subNormal = area->addSubWindow(normal);
        subNormal->show();
        auto* maximized = new TfrmOther();
        QMdiSubWindow* subMax = area->addSubWindow(maximized);
        // The maximized state is requested before show(), while no other child is maximized, so it
        // is applied.
        maximized->SetChildWindowState(Qt::WindowMaximized);
        subMax->show();
        QVERIFY(subMax->isMaximized());

        // Another child is maximized: the state of this one is not touched.
        auto* third = new TfrmFields();
        QMdiSubWindow* subThird = area->addSubWindow(third);
        // With subMax already maximized, the request leaves this new child as it was.
        third->SetChildWindowState(Qt::WindowMaximized);
        QVERIFY(!subThird->windowState().testFlag(Qt::WindowMaximized));
        area->closeAllSubWindows();
        flushDeletes();
    }

    void documentWindowBatal()
    {
        TfrmDoc fresh;
        QCOMPARE(fresh.btnSimpan->text(), QString("Simpan"));
        QCOMPARE(fresh.btnBatal->text(), QString("Batal"));
        // A document window is at least 700x450.
        QVERIFY(fresh.minimumSize() == QSize(700, 450));
        // On a fresh window, with nothing entered, Batal closes it as Rejected.
        QTimer::singleShot(0, &fresh, [&] { fresh.btnBatal->click(); });
        QCOMPARE(fresh.exec(), int(QDialog::Rejected));

        TfrmDoc entered;
        QTimer::singleShot(0, &entered, [&] {
            QApplication::setActiveWindow(&entered);
            // Tabbing first to the Simpan button and then into edtNota counts as having entered
            // the document's fields.
            QVERIFY(KeyboardSteps::TabTo(entered.btnSimpan)); // from outside the document's fields
            QVERIFY(KeyboardSteps::TabTo(entered.edtNota));   // into them
            QVERIFY(entered.Entered());
            // Once entered, Batal does nothing in the base, so the window stays open.
            entered.btnBatal->click(); // entered: the base does nothing
            QVERIFY(entered.isVisible());
            // After SetViewOnly(true) Esc closes the same entered window, and exec returns
            // Rejected.
            entered.SetViewOnly(true);
            QTest::keyClick(entered.edtNota, Qt::Key_Escape); // Esc answers Batal
        });
        QCOMPARE(entered.exec(), int(QDialog::Rejected));
    }

    void ctrlSSavesWhenSimpanCan()
    {
        TfrmDoc doc;
        QTimer::singleShot(0, &doc, [&] {
            QApplication::setActiveWindow(&doc);
            QVERIFY(KeyboardSteps::TabTo(doc.edtNota));
            // Ctrl+S clicks Simpan while it is enabled and visible; disabled or hidden it is
            // ignored, so saves stays 1.
            QTest::keyClick(doc.edtNota, Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(doc.saves, 1);
            doc.btnSimpan->setEnabled(false);
            QTest::keyClick(doc.edtNota, Qt::Key_S, Qt::ControlModifier);
            doc.btnSimpan->setEnabled(true);
            doc.btnSimpan->hide();
            QTest::keyClick(doc.edtNota, Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(doc.saves, 1);
            // reject() ends exec(), because no other step here closes the window.
            doc.reject();
        });
        doc.exec();
    }

    void savingConventionRunsTheHooks()
    {
        QStringList calls;
        QAction registerRefresh("Filter", nullptr);
        connect(&registerRefresh, &QAction::triggered, [&] { calls << "register"; });

        TfrmDoc clearing;
        clearing.SetRegisterRefresh(&registerRefresh);
        clearing._OnValidasiInput->SetHandler([&] { calls << "validate"; });
        clearing._OnClearForm->SetHandler([&] { calls << "clear"; });
        // The hooks run in this order: validation, the write, clearing the form, then triggering
        // the register's refresh action.
        clearing.RunSave([&] { calls << "write"; });
        QCOMPARE(calls, QStringList({"validate", "write", "clear", "register"}));

        calls.clear();
        TfrmDoc closing;
        // With the result preset to -1, a save runs the after-saved hook and sets the result to
        // Accepted.
        closing.setResult(-1);
        closing._OnAfterSaved->SetHandler([&] { calls << "after"; });
        closing.RunSave([&] { calls << "write"; });
        QCOMPARE(calls, QStringList({"write", "after"}));
        QCOMPARE(closing.result(), int(QDialog::Accepted));

        // A refused input stops before anything is written.
        calls.clear();
        TfrmDoc refused;
        // EAbort from validation passes out of RunSave before the write runs.
        refused._OnValidasiInput->SetHandler([] { throw EAbort(); });
        QVERIFY_EXCEPTION_THROWN(refused.RunSave([&] { calls << "write"; }), EAbort);
        QVERIFY(calls.isEmpty());
    }

    void aboutBoxFadesOut()
    {
        QApplication::setApplicationName("Tokora");
        TfrmAbout about;
        QCOMPARE(about.windowTitle(), QString("Tentang Program"));
        QCOMPARE(about.lblAppName->text(), QString("Tokora"));
        QVERIFY(about.mmoText->isReadOnly());
        QVERIFY(!about.btnBatal->isVisibleTo(&about));
        QCOMPARE(about.pnlTitle->height(), 0);
        QTimer::singleShot(0, &about, [&] {
            // Fully opaque while shown: the alpha value is 255.
            QCOMPARE(about.AlphaBlendValue(), 255);
            about.btnOK->click();
        });
        about.exec();
        // After OK the alpha value is 0 and the box is hidden, so the fade has finished by the
        // time exec() returns.
        QCOMPARE(about.AlphaBlendValue(), 0);
        QVERIFY(!about.isVisible());
    }
};

QTEST_MAIN(TestTfrmBase)
#include "tst_tfrmbase.moc"

/*
 * Drives the spreadsheet import window through its widgets against a scratch database on the test
 * server. A helper writes .xlsx fixtures into a temporary directory. open() builds the window for
 * one table's import definition and counts saves through its after-saved hook. chooseAndImport
 * answers the file dialog with a queued path and presses Import. Each case then stages rows into
 * the importtemp table, edits or refuses them in the grid, and presses Simpan or Batal, while
 * ScriptedMessages records every message and supplies the queued answers. initTestCase must
 * connect and create the database before any case runs.
 */
#include "../ImportFixtures.h"
#include "KeyboardSteps.h"
#include "ScriptedMessages.h"
#include "TestServer.h"
#include "app/ui/MenuWindows.h"
#include "db/DatabaseCreator.h"
#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "master/ui/TfrmDataBarang.h"
#include "master/ui/TfrmImportExcel.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class TestImportExcel : public QObject
{
    Q_OBJECT
    QString m_db;
    // Server connection opened on the mysql database, so the scratch database can be created and
    // dropped from it.
    std::unique_ptr<TKwDB> m_kwdb;
    // Holds the fixture files; initTestCase checks it is valid before any file is written.
    QTemporaryDir m_dir;

    QString xlsx(const QString& name, const FixtureSheet& cells)
    {
        const QString file = m_dir.filePath(name);
        // A file left by an earlier case is removed first, so each case writes its sheet afresh.
        QFile::remove(file);
        // A fixture that cannot be written stops the whole run, since every later check would
        // depend on it.
        if (!WriteXlsx(file, cells))
            qFatal("cannot write %s", qPrintable(name));
        return file;
    }

    // An import window as ImportSpreadsheet opens it, shown without a modal loop.
    std::unique_ptr<TfrmImportExcel> open(const QString& table, int* saved)
    {
        auto frm = std::make_unique<TfrmImportExcel>(ImportDefinitionOf(table));
        // Each save raises the counter the caller passed, so a case can check that Simpan saved
        // once or not at all.
        frm->_OnAfterSaved->SetHandler([saved] { ++*saved; });
        // Clearing runs before Prepare, so the first checks see a zero total and Import disabled.
        frm->_OnClearForm->Execute();
        frm->Prepare();
        frm->show();
        return frm;
    }

    static void chooseAndImport(TfrmImportExcel& frm, ScriptedMessages& msg, const QString& file)
    {
        // The queued path is what the file dialog returns when btnFile opens it; Import starts
        // disabled and must be enabled once the path is in.
        msg.queueFile(file);
        QTest::mouseClick(frm.btnFile, Qt::LeftButton);
        QVERIFY(frm.btnImport->isEnabled());
        QTest::mouseClick(frm.btnImport, Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TOKORA_REQUIRE_SERVER();
        m_kwdb = std::make_unique<TKwDB>();
        QVERIFY(m_kwdb->Reconnect(TestServer::host(), TestServer::user(), TestServer::port(), "mysql",
                                  TestServer::password()));
        m_db = TestServer::createDatabase("importui");
        DatabaseCreator::Create(m_db);
    }
    void cleanupTestCase()
    {
        m_kwdb.reset();
        if (!m_db.isEmpty())
            TestServer::dropDatabase(m_db);
    }

    void importCorrectAndSave()
    {
        TOKORA_REQUIRE_SERVER();
        ScriptedMessages msg;
        // Ids 801 and 802 are reset, and 801 is stored as Lama, so the import must replace an
        // existing row and not only add one.
        ExecSQL("delete from tipe where idtipe in (801, 802)");
        ExecSQL("insert into tipe (idtipe, tipe) values (801, 'Lama')");
        int saved = 0;
        auto frm = open("tipe", &saved);
        QCOMPARE(frm->windowTitle(), QString("Import Data Excel"));
        // As large as it is made, unless the screen has less room (the test screen is 800x600).
        const QSize frame = frm->frameGeometry().size() - frm->size();
        // boundedTo takes the smaller value of each dimension, so on a screen with room to spare
        // the result is 837x654.
        QCOMPARE(frm->size(), QSize(837, 654).boundedTo(frm->screen()->availableGeometry().size() - frame));
        QCOMPARE(frm->lblTabel->text(), QString("Tabel tipe"));
        QCOMPARE(frm->lblTotal->text(), QString("Total Record : 0"));
        QVERIFY(!frm->btnImport->isEnabled());
        QVERIFY(!frm->pbImport->isVisible());

        // Spreadsheet rows 8 and 9 carry the data; the second name is misspelt for the grid edit
        // below.
        chooseAndImport(*frm, msg,
                        xlsx("tipe.xlsx", FixtureRow(8, {801, "Baru"}) + FixtureRow(9, {802, "Slah"})));
        QVERIFY2(msg.shown.isEmpty(), qPrintable(msg.texts().join("\n")));
        QCOMPARE(frm->lblTotal->text(), QString("Total Record : 2"));
        QVERIFY(!frm->pbImport->isVisible());
        QAbstractItemModel* model = frm->dbgImport->model();
        QCOMPARE(model->rowCount(), 2);
        // Vertical headers number grid rows from 1, so row index 1 shows "2"; column 1 is the tipe
        // field.
        QCOMPARE(model->headerData(1, Qt::Vertical).toString(), QString("2"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString("tipe"));

        // Correct the misspelt name in the grid: to its cell, F2, type, Enter.
        QApplication::setActiveWindow(frm.get());
        QVERIFY(KeyboardSteps::TabTo(frm->dbgImport));
        // Ctrl+Home, Down and Right land on the tipe cell of row 802, and F2 opens its line
        // editor.
        QTest::keyClick(frm->dbgImport, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(frm->dbgImport, Qt::Key_Down);
        QTest::keyClick(frm->dbgImport, Qt::Key_Right);
        QTest::keyClick(frm->dbgImport, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(editor->text(), QString("Slah"));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, "Dua");
        QTest::keyClick(editor, Qt::Key_Return);
        // The grid writes the edit back to the staged row in importtemp; QTRY polls until the new
        // value shows.
        QTRY_COMPARE(KwDB->GetString("select tipe from importtemp where idtipe = 802"), QString("Dua"));

        // Enter went on to Simpan; Shift+Tab is back in the grid, on the corrected cell.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(frm->btnSimpan));
        QTest::keyClick(frm->btnSimpan, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(frm->dbgImport));
        // A number column refuses text typed into it and keeps the staged value.
        QTest::keyClick(frm->dbgImport, Qt::Key_Left);
        // Left, just before this, moved to the idtipe column of the same row; the typed d becomes
        // the editor's first character, giving "dua".
        QTest::keyClicks(frm->dbgImport, "d"); // typing opens the cell's editor
        editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QTest::keyClicks(editor, "ua");
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!msg.shown.isEmpty());
        QVERIFY2(msg.last().contains("bukan angka"), qPrintable(msg.last()));
        // The refused value left row 802 in place under its number, still one staged row.
        QCOMPARE(KwDB->GetInt("select count(*) from importtemp where idtipe = 802"), 1);
        msg.clear();

        QTest::mouseClick(frm->btnSimpan, Qt::LeftButton);
        QCOMPARE(msg.texts(), QStringList{"Data berhasil disimpan"});
        QCOMPARE(saved, 1);
        QCOMPARE(frm->result(), int(QDialog::Accepted));
        // 801 now holds Baru, so a key already in tipe is overwritten, and 802 holds the corrected
        // Dua.
        QCOMPARE(KwDB->GetString("select group_concat(concat(idtipe, '=', tipe) order by idtipe) from tipe "
                                 "where idtipe in (801, 802)"),
                 QString("801=Baru,802=Dua"));
    }

    // Rows with an empty column are not copied: the window names them and asks first.
    void incompleteRowsAreNamedBeforeSaving()
    {
        TOKORA_REQUIRE_SERVER();
        ScriptedMessages msg;
        ExecSQL("delete from tipe where idtipe in (901, 902, 903)");
        int saved = 0;
        auto frm = open("tipe", &saved);
        // Row 9 has only its id, so its tipe cell is empty and that row counts as incomplete.
        chooseAndImport(*frm, msg, xlsx("kosong.xlsx", FixtureRow(8, {901, "Satu"}) + FixtureRow(9, {902})));
        QVERIFY2(msg.shown.isEmpty(), qPrintable(msg.texts().join("\n")));
        QTest::mouseClick(frm->btnSimpan, Qt::LeftButton); // answered No
        QCOMPARE(msg.texts(), QStringList{"1 baris belum lengkap dan tidak akan disimpan (setiap kolom harus "
                                          "diisi):\r\n- baris 9: tipe kosong\r\n\r\nSimpan baris yang "
                                          "lengkap saja?"});
        QCOMPARE(saved, 0);
        // A No answer stores nothing at all, not even the complete row 901.
        QCOMPARE(KwDB->GetInt("select count(*) from tipe where idtipe in (901, 902)"), 0);
        msg.clear();
        msg.queueConfirm(true);
        QTest::mouseClick(frm->btnSimpan, Qt::LeftButton);
        QCOMPARE(msg.texts().last(), QString("Data berhasil disimpan"));
        QCOMPARE(saved, 1);
        // After Yes only the complete row is copied, and 902 stays out.
        QCOMPARE(KwDB->GetString("select group_concat(idtipe) from tipe where idtipe in (901, 902)"),
                 QString("901"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("file"); // empty: save without importing
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing staged") << ""
                                        << "Data masih kosong, silakan import ulang";
        QTest::newRow("wrong extension") << "satuan.csv"
                                         << "Ekstensi file salah";
        QTest::newRow("damaged file") << "rusak.xlsx"
                                      << "Terjadi kesalahan, silakan coba kembali dengan benar\r\nPesan "
                                         "kesalahan : File rusak atau bukan file Excel 2007 (.xlsx)";
    }
    void refusals()
    {
        TOKORA_REQUIRE_SERVER();
        QFETCH(QString, file);
        QFETCH(QString, message);
        ScriptedMessages msg;
        int saved = 0;
        auto frm = open("satuan", &saved);
        // Both files get the same semicolon text: the .csv is refused for its extension, the .xlsx
        // because it is not a workbook.
        if (!file.isEmpty()) {
            QFile f(m_dir.filePath(file));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("kode;satuan\nKG;Kilogram\n");
            f.close();
            chooseAndImport(*frm, msg, f.fileName());
            QCOMPARE(msg.texts(), QStringList{message});
            QCOMPARE(frm->lblTotal->text(), QString("Total Record : 0"));
            msg.clear();
            // A refused import stages nothing, so the save that follows must report the empty
            // staging instead of the import error.
            message = "Data masih kosong, silakan import ulang";
        }
        QTest::mouseClick(frm->btnSimpan, Qt::LeftButton);
        QCOMPARE(msg.texts(), QStringList{message});
        QCOMPARE(saved, 0);
        QVERIFY(frm->isVisible());
        QVERIFY(frm->btnSimpan->isEnabled());
    }

    void failedSaveKeepsRowsAndTarget()
    {
        TOKORA_REQUIRE_SERVER();
        ScriptedMessages msg;
        ExecSQL("delete from satuan where kode in ('UIKG', 'UIPC')");
        // UIPC is stored beforehand, and the save of the two staged rows is expected to end in a
        // single warning.
        ExecSQL("insert into satuan (kode, satuan) values ('UIPC', 'Pieces')");
        const int before = KwDB->GetInt("select count(*) from satuan");
        int saved = 0;
        auto frm = open("satuan", &saved);
        chooseAndImport(*frm, msg,
                        xlsx("satuan.xlsx", FixtureRow(8, {QVariant(), "UIKG", "Kilogram"}) +
                                                FixtureRow(9, {QVariant(), "UIPC", "Pieces"})));
        QCOMPARE(frm->lblTotal->text(), QString("Total Record : 2"));
        QTest::mouseClick(frm->btnSimpan, Qt::LeftButton);
        QCOMPARE(msg.shown.size(), 1);
        QCOMPARE(msg.shown.first().first, MessageService::Warning);
        QCOMPARE(saved, 0);
        QVERIFY(frm->isVisible());
        QVERIFY(frm->btnSimpan->isEnabled());
        // The row count is unchanged, so UIKG was not stored either: nothing of the failed save
        // remains.
        QCOMPARE(KwDB->GetInt("select count(*) from satuan"), before);
        // The staged rows are still there after the failure, ready for another save.
        QCOMPARE(frm->lblTotal->text(), QString("Total Record : 2"));

        // Batal asks first; No keeps the window, Yes closes it without saving.
        msg.clear();
        msg.queueConfirm(false);
        QTest::mouseClick(frm->btnBatal, Qt::LeftButton);
        QCOMPARE(msg.texts(), QStringList{"Anda yakin ingin membatalkan transaksi?"});
        QVERIFY(frm->isVisible());
        msg.queueConfirm(true);
        QTest::mouseClick(frm->btnBatal, Qt::LeftButton);
        QVERIFY(!frm->isVisible());
        QCOMPARE(frm->result(), int(QDialog::Rejected));
        QCOMPARE(KwDB->GetInt("select count(*) from satuan"), before);
    }

    void itemRegisterImportsOpenTheWindow_data()
    {
        QTest::addColumn<bool>("warehouses");
        QTest::addColumn<QString>("table");
        QTest::newRow("Import Barang") << false << "Tabel barang";
        QTest::newRow("Import Gudang Barang") << true << "Tabel barang_stok";
    }
    void itemRegisterImportsOpenTheWindow()
    {
        TOKORA_REQUIRE_SERVER();
        QFETCH(bool, warehouses);
        QFETCH(QString, table);
        // The menu windows are registered before the hooks are fetched and called.
        RegisterMenuWindows();
        const std::function<bool()> import =
            warehouses ? TfrmDataBarang::ImportGudangBarangHook() : TfrmDataBarang::ImportBarangHook();
        QVERIFY(import);
        QString shown;
        // The hook runs the window modally and blocks, so a zero-delay timer, fired from inside
        // that loop, records the table label and presses Batal.
        QTimer::singleShot(0, this, [&shown] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* frm = qobject_cast<TfrmImportExcel*>(w); frm && frm->isVisible()) {
                    shown = frm->lblTabel->text();
                    QTest::mouseClick(frm->btnBatal, Qt::LeftButton);
                }
        });
        QVERIFY(!import()); // closed without saving: the register keeps its list
        QCOMPARE(shown, table);
    }

    void clearEmptiesTheStagedRows()
    {
        TOKORA_REQUIRE_SERVER();
        ScriptedMessages msg;
        int saved = 0;
        auto frm = open("gudang", &saved);
        // One warehouse row with an empty first column and the name Depan.
        chooseAndImport(*frm, msg, xlsx("gudang.xlsx", FixtureRow(8, {QVariant(), "Depan"})));
        QCOMPARE(frm->lblTotal->text(), QString("Total Record : 1"));
        // The find panel narrows the grid after its delay.
        QTest::keyClicks(frm->edtCari, "zzz");
        // QTRY waits out the find panel's delay; zzz matches no staged row.
        QTRY_COMPARE(frm->dbgImport->model()->rowCount(), 0);
        frm->edtCari->clear();
        QTRY_COMPARE(frm->dbgImport->model()->rowCount(), 1);
        // Clear empties the staging, the chosen path and the grid, and disables Import again.
        QTest::mouseClick(frm->btnClear, Qt::LeftButton);
        QCOMPARE(frm->lblTotal->text(), QString("Total Record : 0"));
        QVERIFY(frm->edtFile->text().isEmpty());
        QVERIFY(!frm->btnImport->isEnabled());
        QCOMPARE(frm->dbgImport->model()->rowCount(), 0);
        // Nothing staged: Batal closes without a question.
        QTest::mouseClick(frm->btnBatal, Qt::LeftButton);
        QVERIFY(msg.shown.isEmpty());
        QVERIFY(!frm->isVisible());
    }
};

// QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(TestImportExcel)
#include "tst_importexcel.moc"

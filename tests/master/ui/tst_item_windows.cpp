/*
 * Drives the item register (TfrmDataBarang) and the item editor (TfrmTambahBarang) through widgets
 * and scripted keys over a scratch ItemDatabase. initTestCase grants the item menu its rights and
 * swaps the unit and warehouse pickers for fakes that log their search text in m_searches and
 * choose id 2; the original pickers are kept in m_realPickers. Most cases open a fresh register,
 * start the editor on its list dataset, type into it and then check the rows written, through the
 * one() helper. newItemByKeyboardAlone puts the real pickers back for its run and restores the
 * fakes at its end.
 */
#include "../tst_item_database.h"
#include "KeyboardScript.h"
#include "ScriptedMessages.h"
#include "TestServer.h"
#include "app/ui/MenuWindows.h"
#include "app/ui/TKwMdiArea.h"
#include "app/ui/TfrmMenuUtama.h"
#include "db/TypeUnit.h"
#include "framework/ui/KwDatasetModel.h"
#include "master/ItemStore.h"
#include "master/ui/TfrmDataBarang.h"
#include "master/ui/TfrmTambahBarang.h"
#include "printing/KwReportRenderer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

// The item register and the item editor driven through their widgets.
class TestItemWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<ItemDatabase> m_db;
    QStringList m_searches; // search texts handed to the choosers
    // The pickers as initTestCase found them, put back only by newItemByKeyboardAlone.
    TItemPickers m_realPickers;

    // The first row of the query's result, or an empty string when it has none; the comparisons
    // below show a row's values joined by |.
    static QString one(const QString& sql) { return ItemDatabase::rows(sql).value(0); }

    std::unique_ptr<TfrmDataBarang> openRegister()
    {
        auto w = std::make_unique<TfrmDataBarang>();
        w->show();
        // MenuWindowCreated is called after show, so the window is already visible when it runs.
        w->MenuWindowCreated();
        return w;
    }

    static QString cell(TfrmDataBarang& w, const QString& kode, const QString& field)
    {
        TKwDataset* ds = w.qryDaftar;
        // locate also moves the dataset's current record, whose recNo then serves as the grid row;
        // an unknown code returns "missing" instead.
        if (!ds->locate("kodebarang", kode))
            return "missing";
        const int c = w.dbgDaftar->columnOfField(field);
        return w.dbgDaftar->model()->index(ds->recNo(), c).data().toString();
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        m_db = std::make_unique<ItemDatabase>("tst_itemwin");
        // The item menu gets all five rights listed, so the register's buttons are enabled.
        TUser.Akses[TfrmDataBarang::MenuBarang] = THakSet{haStatus, haTambah, haUbah, haHapus, haCetak};
        m_realPickers = ItemPickers();
        // Each fake records its search text and chooses id 2 (Box, Gudang Dua) without opening a
        // window.
        ItemPickers().satuan = [this](const QString& text, TItemPick& p) {
            m_searches << "satuan:" + text;
            p = {2, "Box"};
            return true;
        };
        ItemPickers().gudang = [this](const QString& text, TItemPick& p) {
            m_searches << "gudang:" + text;
            p = {2, "Gudang Dua"};
            return true;
        };
    }
    void cleanupTestCase() { m_db.reset(); }

    void registerColumnsAndFigures()
    {
        auto w = openRegister();
        QCOMPARE(w->windowTitle(), QString("Daftar Barang"));
        auto* model = w->dbgDaftar->gridModel();
        const int total = w->dbgDaftar->columnOfField("totalstok");
        // The totalstok column carries the title Total under the group title Stok.
        QCOMPARE(model->headerData(total, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Total"));
        QCOMPARE(model->headerData(total, Qt::Horizontal, TKwDatasetModel::GroupTitleRole).toString(),
                 QString("Stok"));
        QVERIFY(model->columns()[w->dbgDaftar->columnOfField("tutup")].checkBox);
        // hargajual is a hidden column but stays in the dataset, read below by field for item A.
        QVERIFY(!model->columns()[w->dbgDaftar->columnOfField("hargajual")].visible);
        QCOMPARE(Decimal::fromString(w->qryDaftar->locate("kodebarang", "A")
                                         ? (*w->qryDaftar)["hargajual"].asString()
                                         : QString()),
                 Decimal(10000));
        // The regex strips a trailing decimal part made of zeros, so "0,00" or "0.0000" both
        // become "0" for item J.
        QCOMPARE(cell(*w, "J", "totalstok").remove(QRegularExpression("[.,]0+$")), QString("0"));

        QVERIFY(w->qryDaftar->locate("kodebarang", "A"));
        // With A current, the stock dataset lists its two warehouses.
        QCOMPARE(w->qryStok->recordCount(), 2);
        QCOMPARE(w->dbgStok->model()->index(0, 0).data().toString(), QString("Gudang Satu"));
    }

    // The register's template prints the report rows, one per warehouse of each item.
    void reportTemplateRenders()
    {
        auto w = openRegister();
        // The report dataset is refreshed here, then handed to the renderer as the main table
        // under the alias Barang.
        RefreshData(w->qryReport, 2);
        QVERIFY(w->qryReport->recordCount() > 6);
        TKwReportInput input;
        input.main = TKwReportTable::fromDataset(*w->qryReport);
        input.alias = "Barang";
        input.variables.SetVariables({"NamaPerusahaan", "Judul", "NamaUser"},
                                     {"Toko Uji", "Daftar Barang", "Tester"});
        // The template is read from the source tree named by TOKORA_SOURCE_DIR.
        const QString file = qEnvironmentVariable("TOKORA_SOURCE_DIR") + "/report/DataBarang.fr3";
        try {
            TKwReportRenderer renderer(TKwReportTemplate::load(file), input);
            const auto document = renderer.generate();
            QVERIFY(document->pageCount() >= 1);
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }

    void stockFilter()
    {
        auto w = openRegister();
        QApplication::setActiveWindow(w.get());
        // Typed keys reach the focused widget only once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        const int all = w->qryDaftar->recordCount();
        QCOMPARE(Focused(), static_cast<QWidget*>(w->dbgDaftar));
        Keys("{Tab}{Tab}"); // past the search box
        QCOMPARE(Focused(), static_cast<QWidget*>(w->cbxJumlahBarang));
        // Down moves the stock filter to its next entry, leaving only item L; Up returns to the
        // full list.
        Keys("{Down}");
        QCOMPARE(w->qryDaftar->recordCount(), 1);
        QCOMPARE((*w->qryDaftar)["kodebarang"].asString(), QString("L"));
        Keys("{Up}");
        QCOMPARE(w->qryDaftar->recordCount(), all);
    }

    void deleteRefusedForItemWithStockCard()
    {
        ScriptedMessages messages;
        // The delete question is answered Yes, so the refusal comes from the item's use and not
        // from the answer.
        messages.queueConfirm(true);
        auto w = openRegister();
        QVERIFY(w->qryDaftar->locate("kodebarang", "A"));
        QVERIFY(w->btnHapus->isEnabled());
        w->btnHapus->click();
        QCOMPARE(messages.last(), QString("Data sudah digunakan, jadi tidak bisa dihapus"));
        // Units, prices and stock of A are all still there: 1, 2 and 2 rows.
        QCOMPARE(
            one("select (select count(*) from barang_satuan where kodebarang='A'),(select count(*) from "
                "barang_harga where kodebarang='A'),(select count(*) from barang_stok where kodebarang='A')"),
            QString("1|2|2"));
    }

    // A new service item typed in, without category, brand and type, with a price entered on
    // its own page.
    void newServiceItemWithPrice()
    {
        ScriptedMessages messages;
        auto w = openRegister();
        TfrmTambahBarang editor;
        // true opens the editor for a new row on the register's dataset.
        editor.Open(w->qryDaftar, true);
        editor.show();
        QApplication::setActiveWindow(&editor);
        QVERIFY(editor.edtKode->isEnabled());
        // Code JS2, no barcode, J for the Jasa group and the name; the F4 at the end calls the
        // fake unit picker, which answers Box.
        Keys("JS2{Enter}{Enter}J{Enter}Jasa Pasang{Enter}{Enter}{Enter}{F4}");
        QCOMPARE(editor.edtSatuan->text(), QString("Box"));
        Keys("{Alt+H}");
        QCOMPARE(editor.pgcMain->currentWidget(), editor.tsHarga);
        Keys("{Insert}");
        QVERIFY(editor.qryHarga->isEditing());
        // The first price row is numbered 1.
        QCOMPARE(editor.qryHarga->fieldByName("idharga")->asInteger(), 1);
        // 50.000 is written with a dot as thousands separator and is stored as 50000.
        Keys("50.000{Enter}{Ctrl+S}");
        QCOMPARE(messages.last(), QString("Data telah disimpan."));
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(one("select grup, idkategori, idsatuan from barang where kodebarang='JS2'"),
                 QString("Jasa|NULL|2"));
        QCOMPARE(
            one("select concat(idharga,'|',hargajual,'|',idsatuan) from barang_harga where kodebarang='JS2'"),
            QString("1|50000.0000|2"));
    }

    void requiredFieldBringsBackGeneralTab()
    {
        ScriptedMessages messages;
        auto w = openRegister();
        TfrmTambahBarang editor;
        editor.Open(w->qryDaftar, true);
        editor.show();
        QApplication::setActiveWindow(&editor);
        // Only the code is typed, so Alt+P meets the empty name.
        Keys("BARU{Alt+P}");
        QCOMPARE(messages.last(), QString("Nama harus diisi"));
        QCOMPARE(editor.pgcMain->currentWidget(), editor.tsUmum);
        QCOMPARE(Focused(), static_cast<QWidget*>(editor.edtNama));
        // Closed without saving: nothing of the half-typed item is written.
        editor.reject();
        // The dataset row the editor started is cancelled, returning the register to browsing.
        CancelItemRow(w->qryDaftar);
        QCOMPARE(w->qryDaftar->state(), TKwDataset::dsBrowse);
        QCOMPARE(one("select count(*) from barang where kodebarang='BARU'"), QString("0"));
    }

    // A warehouse holding stock can be neither swapped nor deleted.
    void warehouseWithStockIsKept()
    {
        ScriptedMessages messages;
        auto w = openRegister();
        QVERIFY(w->qryDaftar->locate("kodebarang", "A"));
        TfrmTambahBarang editor;
        // false edits A, the current row, and the code cannot be changed.
        editor.Open(w->qryDaftar, false);
        editor.show();
        QApplication::setActiveWindow(&editor);
        QVERIFY(!editor.edtKode->isEnabled());
        QCOMPARE(Focused(), static_cast<QWidget*>(editor.edtBarcode));
        QCOMPARE(editor.edtHargaBeli->text(), QString("8000"));
        QVERIFY(editor.pgcMain->isTabVisible(editor.pgcMain->indexOf(editor.tsSatuan)));
        Keys("{Alt+P}");
        QCOMPARE(editor.qryGudang->recordCount(), 2);
        m_searches.clear();
        Keys("{F4}");
        // F4 on a warehouse that holds stock opens no chooser: the fake logged no search.
        QVERIFY(m_searches.isEmpty());
        Keys("{Delete}");
        QCOMPARE(messages.last(),
                 QString("Di Gudang ini masih ada sisa stok, silakan kosongkan dulu stok di gudang ini"));
        // The refused delete keeps both warehouse rows.
        QCOMPARE(editor.qryGudang->recordCount(), 2);
        editor.reject();
        CancelItemRow(w->qryDaftar);
    }

    // A complete item by keyboard alone: opened from the menu, its category, unit, brand and type
    // picked with F4, a second unit of 12 and two price levels typed into their grids.
    void newItemByKeyboardAlone()
    {
        const TItemPickers fakes = ItemPickers();
        // The real pickers are needed here, since the {Pick:...} steps answer actual chooser
        // windows.
        ItemPickers() = m_realPickers;
        for (int id = 1; id <= 30; ++id)
            TUser.Akses[id] = THakSet{haStatus, haTambah, haUbah, haHapus, haCetak};
        // Right 24 stays empty, as the master-window test does to keep its login reminder away.
        TUser.Akses[24] = THakSet{};
        Company[cpNama] = "Toko Uji";
        ScriptedMessages messages;
        RegisterMenuWindows();
        TfrmMenuUtama main;
        main.SetStartSequenceEnabled(false);
        main.show();
        QApplication::setActiveWindow(&main);
        main.SetLogin(true);
        main.action("_Barang")->trigger();
        // The action opens the register as a child window of the main window's MDI area.
        auto* w = qobject_cast<TfrmDataBarang*>(main.FindChildWindow("TfrmDataBarang"));
        QVERIFY(w);
        QVERIFY(w->dbgDaftar->hasFocus());

        // The script runs once the editor opens modally from the Insert below; that Insert blocks
        // until the editor closes.
        WhenModalOpens("TfrmTambahBarang", [&](QWidget* modal) {
            auto* e = static_cast<TfrmTambahBarang*>(modal);
            QCOMPARE(Focused(), static_cast<QWidget*>(e->edtKode));
            Keys("BRG1{Enter}8991{Enter}S{Enter}Sabun Mandi{Enter}Wangi{Enter}");
            QCOMPARE(Focused(), static_cast<QWidget*>(e->edtKategori));
            Keys("{Pick:TfrmDataKategoriBarang:makanan}{Enter}");
            QCOMPARE(Focused(), static_cast<QWidget*>(e->edtSatuan));
            Keys("{Pick:TfrmDataSatuan:pcs}{Tab}");
            QCOMPARE(Focused(), static_cast<QWidget*>(e->btnSatuan));
            Keys("{Tab}{Pick:TfrmDataMerk:merk a}{Enter}{Pick:TfrmDataTipe:tipe a}{Enter}");
            QCOMPARE(Focused(), static_cast<QWidget*>(e->chkBerpajak));
            // 5, 50 and 7.500 end up as stock minimum, stock target and cost price 7500.
            Keys("{Enter}{Space}{Enter}{Enter}5{Enter}50{Enter}7.500");
            QCOMPARE(e->edtKategori->text(), QString("Makanan"));
            QCOMPARE(e->edtSatuan->text(), QString("Pcs"));
            QCOMPARE(e->edtMerk->text(), QString("Merk A"));
            QCOMPARE(e->edtTipe->text(), QString("Tipe A"));

            // A box of 12 pieces: Insert picks its unit, the quantity is typed in its cell.
            Keys("{Alt+S}");
            QCOMPARE(e->pgcMain->currentWidget(), e->tsSatuan);
            QCOMPARE(Focused(), static_cast<QWidget*>(e->dbgSatuan));
            WhenPickerOpens("TfrmDataSatuan", "box");
            // Insert opens the unit chooser, answered with box; 12 is then typed as the quantity.
            Keys("{Insert}12{Enter}");

            // Two price levels: per piece, and per box chosen with F4.
            Keys("{Alt+H}");
            QCOMPARE(Focused(), static_cast<QWidget*>(e->dbgHarga));
            // The first price, per piece, is 5000; the Enter after it leaves the grid for Simpan.
            Keys("{Insert}5.000{Enter}");
            QCOMPARE(Focused(), static_cast<QWidget*>(e->btnSimpan));
            Keys("{Backtab}");
            QCOMPARE(Focused(), static_cast<QWidget*>(e->dbgHarga));
            // A second price row: the Pick sets its unit to box, 55.000 is the price, Ctrl+S
            // saves.
            Keys("{Insert}{Pick:TfrmDataSatuan:box}55.000{Enter}{Ctrl+S}");
        });
        // Insert in the register opens the editor and runs the script above until the editor
        // closes.
        Keys("{Insert}");
        QVERIFY2(messages.texts().contains("Data telah disimpan."), qPrintable(messages.texts().join("; ")));
        // Only the save message appeared, no warning.
        QCOMPARE(messages.texts().size(), 1);
        QCOMPARE(
            one("select concat_ws('|', grup, nama, memo, idkategori, idsatuan, idmerk, idtipe, multisatuan, "
                "hargapokok, stokminimum, stoktarget, Barcode) from barang where kodebarang='BRG1'"),
            QString("Stok|Sabun Mandi|Wangi|1|1|1|1|1|7500|5.0000|50.0000|8991"));
        QCOMPARE(one("select concat_ws('|', jumlahkonv, idsatuan_konv, jumlahasli, idsatuan_asli) from "
                     "barang_satuan where kodebarang='BRG1'"),
                 QString("1.0000|2|12.0000|1"));
        QCOMPARE(ItemDatabase::rows("select idharga, hargajual, idsatuan from barang_harga where "
                                    "kodebarang='BRG1' order by idharga"),
                 (QStringList{"1|5000.0000|1", "2|55000.0000|2"}));
        // The register shows the new item, its price per piece in Indonesian form.
        QVERIFY(w->qryDaftar->locate("kodebarang", "BRG1"));
        // The register shows 7500 with a dot as thousands separator.
        QCOMPARE(cell(*w, "BRG1", "hargapokok"), QString("7.500"));
        // The fakes go back for any later case, and the child windows close.
        ItemPickers() = fakes;
        main.mdiArea()->closeAllSubWindows();
    }
};

QTEST_MAIN(TestItemWindows)
#include "tst_item_windows.moc"

#include "../tst_item_database.h"
#include "ScriptedMessages.h"
#include "TestServer.h"
#include "framework/ui/KwDatasetModel.h"
#include "master/ItemStore.h"
#include "master/ui/TfrmDataBarang.h"
#include "master/ui/TfrmTambahBarang.h"
#include "printing/KwReportRenderer.h"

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

    static QString one(const QString& sql) { return ItemDatabase::rows(sql).value(0); }

    std::unique_ptr<TfrmDataBarang> openRegister()
    {
        auto w = std::make_unique<TfrmDataBarang>();
        w->show();
        w->MenuWindowCreated();
        return w;
    }

    static QString cell(TfrmDataBarang& w, const QString& kode, const QString& field)
    {
        TKwDataset* ds = w.qryDaftar;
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
        TUser.Akses[TfrmDataBarang::MenuBarang] = THakSet{haStatus, haTambah, haUbah, haHapus, haCetak};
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
        QCOMPARE(model->headerData(total, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Total"));
        QCOMPARE(model->headerData(total, Qt::Horizontal, TKwDatasetModel::GroupTitleRole).toString(),
                 QString("Stok"));
        QVERIFY(model->columns()[w->dbgDaftar->columnOfField("tutup")].checkBox);
        QVERIFY(!model->columns()[w->dbgDaftar->columnOfField("hargajual")].visible);
        QCOMPARE(Decimal::fromString(w->qryDaftar->locate("kodebarang", "A")
                                         ? (*w->qryDaftar)["hargajual"].asString()
                                         : QString()),
                 Decimal(10000));
        QCOMPARE(cell(*w, "J", "totalstok").remove(QRegularExpression("[.,]0+$")), QString("0"));

        QVERIFY(w->qryDaftar->locate("kodebarang", "A"));
        QCOMPARE(w->qryStok->recordCount(), 2);
        QCOMPARE(w->dbgStok->model()->index(0, 0).data().toString(), QString("Gudang Satu"));
    }

    // The register's template prints the report rows, one per warehouse of each item.
    void reportTemplateRenders()
    {
        auto w = openRegister();
        RefreshData(w->qryReport, 2);
        QVERIFY(w->qryReport->recordCount() > 6);
        TKwReportInput input;
        input.main = TKwReportTable::fromDataset(*w->qryReport);
        input.alias = "Barang";
        input.variables.SetVariables({"NamaPerusahaan", "Judul", "NamaUser"},
                                     {"Toko Uji", "Daftar Barang", "Tester"});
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
        const int all = w->qryDaftar->recordCount();
        w->cbxJumlahBarang->setCurrentIndex(1);
        QCOMPARE(w->qryDaftar->recordCount(), 1);
        QCOMPARE((*w->qryDaftar)["kodebarang"].asString(), QString("L"));
        w->cbxJumlahBarang->setCurrentIndex(0);
        QCOMPARE(w->qryDaftar->recordCount(), all);
    }

    void deleteRefusedForItemWithStockCard()
    {
        ScriptedMessages messages;
        messages.queueConfirm(true);
        auto w = openRegister();
        QVERIFY(w->qryDaftar->locate("kodebarang", "A"));
        QVERIFY(w->btnHapus->isEnabled());
        w->btnHapus->click();
        QCOMPARE(messages.last(), QString("Data sudah digunakan, jadi tidak bisa dihapus"));
        QCOMPARE(
            one("select (select count(*) from barang_satuan where kodebarang='A'),(select count(*) from "
                "barang_harga where kodebarang='A'),(select count(*) from barang_stok where kodebarang='A')"),
            QString("1|2|2"));
    }

    // A new service item typed in, with a price per level entered on its own page.
    void newServiceItemWithPrice()
    {
        ScriptedMessages messages;
        auto w = openRegister();
        TfrmTambahBarang editor;
        editor.Open(w->qryDaftar, true);
        QVERIFY(editor.edtKode->isEnabled());
        QTest::keyClicks(editor.edtKode, "JS2");
        QTest::keyClicks(editor.edtNama, "Jasa Pasang");
        editor.cbxGrup->setCurrentText("Jasa");
        editor.btnSatuan->click();
        QCOMPARE(editor.edtSatuan->text(), QString("Box"));
        editor.pgcMain->setCurrentWidget(editor.tsHarga);
        QCOMPARE(editor.pgcMain->currentWidget(), editor.tsHarga);
        editor.tsHarga->findChild<QPushButton*>("btnHargaTambah")->click();
        QVERIFY(editor.qryHarga->isEditing());
        QCOMPARE(editor.qryHarga->fieldByName("idharga")->asInteger(), 1);
        editor.qryHarga->fieldByName("hargajual")->setAsString("50000");
        editor.btnSimpan->click();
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
        editor.show();
        editor.Open(w->qryDaftar, true);
        QTest::keyClicks(editor.edtKode, "BARU");
        editor.pgcMain->setCurrentWidget(editor.tsPenyimpanan);
        QCOMPARE(messages.last(), QString("Nama harus diisi"));
        QCOMPARE(editor.pgcMain->currentWidget(), editor.tsUmum);
        // Closed without saving: nothing of the half-typed item is written.
        editor.reject();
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
        editor.Open(w->qryDaftar, false);
        QVERIFY(!editor.edtKode->isEnabled());
        QCOMPARE(editor.edtHargaBeli->text(), QString("8000"));
        QVERIFY(editor.pgcMain->isTabVisible(editor.pgcMain->indexOf(editor.tsSatuan)));
        editor.pgcMain->setCurrentWidget(editor.tsPenyimpanan);
        QCOMPARE(editor.qryGudang->recordCount(), 2);
        m_searches.clear();
        editor.ChooseWarehouse();
        QVERIFY(m_searches.isEmpty());
        QTest::keyClick(editor.dbgGudang, Qt::Key_Delete);
        QCOMPARE(messages.last(),
                 QString("Di Gudang ini masih ada sisa stok, silakan kosongkan dulu stok di gudang ini"));
        QCOMPARE(editor.qryGudang->recordCount(), 2);
        editor.reject();
        CancelItemRow(w->qryDaftar);
    }
};

QTEST_MAIN(TestItemWindows)
#include "tst_item_windows.moc"

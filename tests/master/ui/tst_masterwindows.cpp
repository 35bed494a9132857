#include "../MasterDatabase.h"
#include "ScriptedMessages.h"
#include "master/ui/TfrmDataBank.h"
#include "master/ui/TfrmDataGudang.h"
#include "master/ui/TfrmDataJabatan.h"
#include "master/ui/TfrmDataKaryawan.h"
#include "master/ui/TfrmDataKategoriBarang.h"
#include "master/ui/TfrmDataMerk.h"
#include "master/ui/TfrmDataPelanggan.h"
#include "master/ui/TfrmDataSatuan.h"
#include "master/ui/TfrmDataSupplier.h"
#include "master/ui/TfrmDataTermin.h"
#include "master/ui/TfrmDataTipe.h"
#include "master/ui/TfrmDepartemen.h"
#include "printing/KwCompanyDataset.h"
#include "printing/ui/KwReportDesignerWindow.h"
#include "printing/ui/KwReportPreview.h"
#include "printing/ui/KwReports.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <map>

namespace {

using Factory = std::function<TfrmMasterTable*()>;

const std::map<QString, Factory>& factories()
{
    static const std::map<QString, Factory> all{
        {"TfrmDataSatuan", [] { return new TfrmDataSatuan(); }},
        {"TfrmDataKategoriBarang", [] { return new TfrmDataKategoriBarang(); }},
        {"TfrmDataMerk", [] { return new TfrmDataMerk(); }},
        {"TfrmDataTipe", [] { return new TfrmDataTipe(); }},
        {"TfrmDataGudang", [] { return new TfrmDataGudang(); }},
        {"TfrmDataTermin", [] { return new TfrmDataTermin(); }},
        {"TfrmDataBank", [] { return new TfrmDataBank(); }},
        {"TfrmDepartemen", [] { return new TfrmDepartemen(); }},
        {"TfrmDataJabatan", [] { return new TfrmDataJabatan(); }},
        {"TfrmDataSupplier", [] { return new TfrmDataSupplier(); }},
        {"TfrmDataPelanggan", [] { return new TfrmDataPelanggan(); }},
        {"TfrmDataKaryawan", [] { return new TfrmDataKaryawan(); }},
    };
    return all;
}

std::unique_ptr<TfrmMasterTable> openWindow(const QString& className)
{
    std::unique_ptr<TfrmMasterTable> w(factories().at(className)());
    w->show();
    QApplication::setActiveWindow(w.get());
    w->MenuWindowCreated();
    return w;
}

QVariant scalar(const QString& sql)
{
    QSqlQuery q(QSqlDatabase::database("kwdb"));
    if (!q.exec(sql) || !q.next())
        return QVariant();
    return q.value(0);
}

// Types into the control of a field as a user would (a list: its first entry).
void fill(QWidget* control, const QString& text)
{
    control->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        QTest::keyClicks(memo, text);
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        list->setCurrentIndex(0);
    }
}

// Runs `answer` on the modal window that the next step opens.
void whenModalOpens(const std::function<void(QWidget*)>& answer)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, answer]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        answer(modal);
    });
    timer->start();
}

// Esc as the user presses it inside a modal window (to its focused control).
void pressEscape(QWidget* modal)
{
    QApplication::setActiveWindow(modal);
    QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal;
    target->setFocus();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : modal, Qt::Key_Escape);
}

void chooseRow(QWidget* modal, const QString& field, const QVariant& value)
{
    auto* picker = qobject_cast<TfrmData*>(modal);
    if (picker && !picker->edtKeyword->text().isEmpty()) {
        picker->edtKeyword->clear();
        picker->RunSearch();
    }
    if (!picker || !picker->qryDaftar->locate(field, value)) {
        qWarning() << "no row" << field << value << "in" << modal
                   << (picker ? picker->qryDaftar->recordCount() : -1);
        static_cast<QDialog*>(modal)->reject();
        return;
    }
    picker->_Pilih->trigger();
}

} // namespace

// The master windows through their widgets, over a database built by the creation routine.
class TestMasterWindows : public QObject
{
    Q_OBJECT
    std::unique_ptr<MasterDatabase> m_db;

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        QLocale::setDefault(QLocale::c());
        m_db = std::make_unique<MasterDatabase>("masterui");
    }
    void cleanupTestCase() { m_db.reset(); }
    void init() { MasterDatabase::LoginWith(MasterDatabase::AllRights()); }

    // --- what the windows share -----------------------------------------------------------

    void commonFrame_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("menuId");
        QTest::addColumn<QStringList>("titles");   // the visible columns
        QTest::addColumn<QStringList>("required"); // the warnings, in order
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<bool>("import");

        QTest::newRow("units") << "TfrmDataSatuan"
                               << "Data Satuan" << 10 << QStringList{"Kode", "Satuan"}
                               << QStringList{"Kode", "Nama Satuan"} << QSize(623, 425) << true;
        QTest::newRow("categories") << "TfrmDataKategoriBarang"
                                    << "Kategori" << 14 << QStringList{"Tipe", "Kode", "kategori"}
                                    << QStringList{"Kode Kategori Barang", "Kategori Barang"}
                                    << QSize(622, 504) << false;
        QTest::newRow("brands") << "TfrmDataMerk"
                                << "Data Merk" << 11 << QStringList{"Merk"} << QStringList{"Merk"} << QSize()
                                << false;
        QTest::newRow("types") << "TfrmDataTipe"
                               << "Data Tipe" << 12 << QStringList{"Tipe"} << QStringList{"Tipe"} << QSize()
                               << true;
        QTest::newRow("warehouses") << "TfrmDataGudang"
                                    << "Data Gudang" << 8 << QStringList{"Id", "Asal Toko / Gudang"}
                                    << QStringList{"Asal Toko / Gudang"} << QSize(623, 423) << true;
        QTest::newRow("terms") << "TfrmDataTermin"
                               << "Data Termin" << 9
                               << QStringList{"idtermin", "termin", "hari", "bulan", "tahun"}
                               << QStringList{"Nama Termin"} << QSize(654, 423) << false;
        QTest::newRow("banks") << "TfrmDataBank"
                               << "Data Bank" << 13
                               << QStringList{"Id Bank", "Nama Bank", "Alamat", "Telp", "Keterangan"}
                               << QStringList{"Nama Bank", "Alamat", "Telp Bank"} << QSize() << false;
        QTest::newRow("departments") << "TfrmDepartemen"
                                     << "Departemen" << 28 << QStringList{"ID Departemen", "Nama Departemen"}
                                     << QStringList{"Nama Departemen"} << QSize() << false;
        QTest::newRow("positions") << "TfrmDataJabatan"
                                   << "Data Jabatan" << 4 << QStringList{"Nama Jabatan"}
                                   << QStringList{"Nama Jabatan"} << QSize() << false;
        QTest::newRow("suppliers") << "TfrmDataSupplier"
                                   << "Data Supplier" << 7
                                   << QStringList{"ID", "Nama", "Penanggung Jawab", "Telp"}
                                   << QStringList{"Nama Supplier", "Nama Penanggung Jawab", "Alamat",
                                                  "HP Penanggung Jawab", "Telp Supplier"}
                                   << QSize() << true;
        QTest::newRow("customers") << "TfrmDataPelanggan"
                                   << "Data Pemohon" << 6 << QStringList{"Id", "nama", "telp"}
                                   << QStringList{"Nomor KTP", "Nama Pelanggan"} << QSize(893, 500) << false;
        QTest::newRow("employees") << "TfrmDataKaryawan"
                                   << "Data Karyawan" << 5 << QStringList{"NIK", "Nama"}
                                   << QStringList{"Kode karyawan", "Nama karyawan"} << QSize(800, 500)
                                   << false;
    }
    void commonFrame()
    {
        QFETCH(QString, className);
        QFETCH(QString, caption);
        QFETCH(int, menuId);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, required);
        QFETCH(QSize, minimum);
        QFETCH(bool, import);
        ScriptedMessages messages;
        auto w = openWindow(className);
        QCOMPARE(QString(w->metaObject()->className()), className);
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(w->MenuId(), menuId);
        QVERIFY(w->qryDaftar->isActive());
        QVERIFY(w->_Cetak->isVisible());

        QStringList shown;
        const QAbstractItemModel* model = w->dbgDaftar->model();
        for (int c = 0; c < model->columnCount(); ++c)
            if (!w->dbgDaftar->isColumnHidden(c))
                shown << model->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(shown, titles);
        if (minimum.isValid())
            QCOMPARE(w->minimumSize(), minimum);
        QCOMPARE(w->btnImport != nullptr, import);
        if (import)
            QVERIFY(w->pnlButton->minimumWidth() >= 413);

        // Each required field stops the save with its own warning, in order, and the row stays new.
        w->_Insert->trigger();
        QCOMPARE(w->qryDaftar->state(), TKwDataset::dsInsert);
        const auto& spec = w->Spec().required;
        QCOMPARE(spec.size(), required.size());
        for (int i = 0; i < spec.size(); ++i) {
            messages.clear();
            w->btnPost->click();
            QCOMPARE(messages.last(), required[i] + " harus diisi");
            QCOMPARE(w->qryDaftar->state(), TKwDataset::dsInsert);
            QWidget* control = w->FieldControl(spec[i].field);
            QVERIFY(control);
            QCOMPARE(w->focusWidget(), control);
            fill(control, "Q" + QString::number(i));
        }
        QTest::keyClick(w->focusWidget(), Qt::Key_Escape);
        QCOMPARE(w->qryDaftar->state(), TKwDataset::dsBrowse);
    }

    void rightsDecideTheButtons()
    {
        MasterDatabase::LoginWith(THakSet{haStatus});
        auto w = openWindow("TfrmDataMerk");
        QVERIFY(!w->_Insert->isEnabled());
        QVERIFY(!w->_Delete->isEnabled());
        QVERIFY(!w->_Edit->isEnabled());
    }

    // Every list template renders the window's rows under its alias, with the company header.
    void listTemplatesRender()
    {
        ExecSQL("INSERT INTO satuan (kode, satuan) VALUES ('PCS', 'Pieces'), ('LSN', 'Lusin')");
        const QDir out(QDir::temp().filePath("tokora_master_reports"));
        out.mkpath(".");
        for (const auto& entry : factories()) {
            auto w = openWindow(entry.first);
            TKwReport report;
            report.FileName =
                QDir(qEnvironmentVariable("TOKORA_SOURCE_DIR")).filePath("report/" + w->Spec().report);
            QVERIFY2(QFile::exists(report.FileName), qPrintable(report.FileName));
            report.Alias = w->Spec().alias;
            report.SetDataset(w->qryDaftar);
            report.SetVariables({"NamaPerusahaan", "AlamatPerusahaan", "TelpPerusahaan", "Judul", "NamaUser"},
                                {"Toko Uji", "Jl. Uji 1", "021-1", w->windowTitle(), "Tester"});
            report.AddDataset(TKwCompanyDataset::Open({{"NamaPerusahaan", "Toko Uji"},
                                                       {"AlamatPerusahaan", "Jl. Uji 1"},
                                                       {"TelpPerusahaan", "021-1"}}),
                              "Company");
            const auto renderer = report.MakeRenderer();
            QVERIFY(renderer->generate()->pageCount() >= 1);
            if (entry.first == "TfrmDataSatuan") {
                renderer->toPdf(out.filePath("DataSatuan.pdf"));
                QVERIFY(QFileInfo(out.filePath("DataSatuan.pdf")).size() > 0);
            }
        }
    }

    // --- units: a duplicate code -----------------------------------------------------------

    void duplicateUnitCodeStaysInAddMode()
    {
        ExecSQL("DELETE FROM satuan WHERE kode IN ('DUS','DUS2')");
        ExecSQL("INSERT INTO satuan (kode, satuan) VALUES ('DUS', 'Dus')");
        ScriptedMessages messages;
        auto w = openWindow("TfrmDataSatuan");
        w->dbgDaftar->setFocus();
        QTest::keyClick(w->dbgDaftar, Qt::Key_Insert);
        fill(w->FieldControl("kode"), "DUS");
        fill(w->FieldControl("satuan"), "Dus besar");
        w->btnPost->click();
        QVERIFY2(
            messages.last().startsWith("Terjadi duplikasi data"),
            qPrintable(messages.texts().join("; ") + " state " + QString::number(w->qryDaftar->state())));
        QCOMPARE(w->qryDaftar->state(), TKwDataset::dsInsert);
        QCOMPARE(qobject_cast<QLineEdit*>(w->FieldControl("kode"))->text(), QString("DUS"));
        QCOMPARE(scalar("select count(*) from satuan where kode='DUS'").toInt(), 1);

        fill(w->FieldControl("kode"), "DUS2");
        w->btnPost->click();
        QCOMPARE(w->qryDaftar->state(), TKwDataset::dsBrowse);
        QCOMPARE(scalar("select satuan from satuan where kode='DUS2'").toString(), QString("Dus besar"));
    }

    // --- categories ---------------------------------------------------------------------------

    void categoryParentBoxAndTree()
    {
        ExecSQL("DELETE FROM kategori");
        ExecSQL("INSERT INTO kategori (idkategori, tipe, KodeKategori, kategori, idparent) VALUES "
                "(1, 'Stok', 'MKN', 'Makanan', 0), (2, 'Stok', 'SNK', 'Snack', 1), (3, 'Jasa', 'ANT', "
                "'Antar', 0)");
        ScriptedMessages messages;
        auto w = openWindow("TfrmDataKategoriBarang");
        auto* k = static_cast<TfrmDataKategoriBarang*>(w.get());
        QCOMPARE(k->pgcKategori->tabText(1), QString("Hierarki"));
        QCOMPARE(k->tvHierarki->topLevelItemCount(), 2);
        QCOMPARE(k->cbParent->count(), 2); // the top-level categories

        QVERIFY(k->qryDaftar->locate("idkategori", 1));
        QVERIFY(!k->chkParent->isChecked());
        QVERIFY(!k->chkParent->isEnabled());
        QVERIFY(k->qryDaftar->locate("idkategori", 2));
        QVERIFY(k->chkParent->isChecked());

        k->_Edit->trigger();
        QVERIFY(k->chkParent->isEnabled());
        QVERIFY(k->cbParent->isEnabled());
        QTest::mouseClick(k->chkParent, Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(!k->chkParent->isChecked());
        QVERIFY(!k->cbParent->isEnabled());
        k->btnPost->click();
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join("; ")));
        QCOMPARE(scalar("select idparent from kategori where idkategori=2").toInt(), 0);
        QCOMPARE(k->tvHierarki->topLevelItemCount(), 3);
        QCOMPARE(k->cbParent->count(), 3);

        // A new category hung under a parent chosen from the list.
        k->_Insert->trigger();
        QVERIFY(!k->chkParent->isChecked());
        QVERIFY(!k->cbParent->isEnabled());
        fill(k->FieldControl("KodeKategori"), "MNM");
        fill(k->FieldControl("kategori"), "Minuman");
        QTest::mouseClick(k->chkParent, Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(k->cbParent->isEnabled());
        k->cbParent->setCurrentIndex(k->cbParent->findData(1));
        k->btnPost->click();
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join("; ")));
        QCOMPARE(scalar("select idparent from kategori where KodeKategori='MNM'").toInt(), 1);
        const auto found = k->tvHierarki->findItems("MNM", Qt::MatchExactly | Qt::MatchRecursive, 0);
        QCOMPARE(found.size(), 1);
        QVERIFY(found[0]->parent());
        QCOMPARE(found[0]->parent()->text(0), QString("MKN"));
    }

    void categoryTreeSurvivesAParentLoop()
    {
        ExecSQL("DELETE FROM kategori");
        ExecSQL("INSERT INTO kategori (idkategori, tipe, KodeKategori, kategori, idparent) VALUES "
                "(1, 'Stok', 'A', 'A', 2), (2, 'Stok', 'B', 'B', 1), (3, 'Stok', 'C', 'C', 3)");
        auto w = openWindow("TfrmDataKategoriBarang");
        auto* k = static_cast<TfrmDataKategoriBarang*>(w.get());
        int nodes = 0;
        for (int i = 0; i < k->tvHierarki->topLevelItemCount(); ++i)
            nodes += 1 + k->tvHierarki->topLevelItem(i)->childCount();
        QCOMPARE(nodes, 3);
    }

    // --- one window through search, add, change and delete ------------------------------------

    void warehouseSearchAddChangeDelete()
    {
        ExecSQL("DELETE FROM gudang WHERE asalgudang LIKE 'Uji %'");
        ExecSQL("INSERT INTO gudang (asalgudang) VALUES ('Uji Utama'), ('Uji Belakang')");
        ScriptedMessages messages;
        auto w = openWindow("TfrmDataGudang");
        const int all = w->qryDaftar->recordCount();

        QTest::keyClicks(w->edtKeyword, "uji b");
        QTRY_COMPARE(w->qryDaftar->recordCount(), 1);
        QCOMPARE((*w->qryDaftar)["asalgudang"].asString(), QString("Uji Belakang"));

        // Adding while a search is set: the saved row shows among all rows.
        w->btnTambah->click();
        fill(w->FieldControl("asalgudang"), "Uji Samping");
        w->btnPost->click();
        QCOMPARE(w->qryDaftar->state(), TKwDataset::dsBrowse);
        QCOMPARE(w->edtKeyword->text(), QString());
        QCOMPARE(w->qryDaftar->recordCount(), all + 1);
        QCOMPARE((*w->qryDaftar)["asalgudang"].asString(), QString("Uji Samping"));

        w->dbgDaftar->setFocus();
        QTest::keyClick(w->dbgDaftar, Qt::Key_F2);
        QCOMPARE(w->qryDaftar->state(), TKwDataset::dsEdit);
        fill(w->FieldControl("asalgudang"), "Uji Samping Kiri");
        w->btnPost->click();
        QCOMPARE(scalar("select count(*) from gudang where asalgudang='Uji Samping Kiri'").toInt(), 1);
        QCOMPARE(scalar("select count(*) from gudang where asalgudang='Uji Samping'").toInt(), 0);

        messages.queueConfirm(false);
        w->btnHapus->click();
        QCOMPARE(messages.last(), QString("Yakin ingin menghapus data?"));
        QCOMPARE(scalar("select count(*) from gudang where asalgudang='Uji Samping Kiri'").toInt(), 1);
        messages.queueConfirm(true);
        w->btnHapus->click();
        QCOMPARE(scalar("select count(*) from gudang where asalgudang='Uji Samping Kiri'").toInt(), 0);
        QCOMPARE(w->qryDaftar->recordCount(), all);
    }

    void customerListsStoreTheirValues()
    {
        ScriptedMessages messages;
        auto w = openWindow("TfrmDataPelanggan");
        w->_Insert->trigger();
        fill(w->FieldControl("noktp"), "3301");
        fill(w->FieldControl("nama"), "Ani");
        auto* kelamin = qobject_cast<QComboBox*>(w->FieldControl("jeniskelamin"));
        auto* harga = qobject_cast<QComboBox*>(w->FieldControl("idharga"));
        QCOMPARE(harga->count(), 16);
        kelamin->setCurrentIndex(kelamin->findText("Perempuan"));
        harga->setCurrentIndex(harga->findText("3"));
        fill(w->FieldControl("maxpiutang"), "1.500.000,25");
        w->btnPost->click();
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join("; ")));
        QCOMPARE(
            scalar("select concat(jeniskelamin,'/',idharga,'/',maxpiutang) from pelanggan where noktp='3301'")
                .toString(),
            QString("Perempuan/3/1500000.2500"));
    }

    void departmentInUseIsNotDeleted()
    {
        ExecSQL("INSERT INTO departemen (iddepartemen, namadepartemen) VALUES (91, 'Dipakai')");
        ExecSQL("INSERT INTO jabatan (id, nama, iddepartemen) VALUES (91, 'Pemakai', 91)");
        ScriptedMessages messages;
        auto w = openWindow("TfrmDepartemen");
        QVERIFY(w->qryDaftar->locate("iddepartemen", 91));
        messages.queueConfirm(true);
        w->_Delete->trigger();
        QCOMPARE(messages.last(), QString("Data tidak dapat dihapus karena sudah digunakan dalam proses"));
        QCOMPARE(scalar("select count(*) from departemen where iddepartemen=91").toInt(), 1);
        QCOMPARE((*w->qryDaftar)["iddepartemen"].asInteger(), 91);
        ExecSQL("DELETE FROM jabatan WHERE id=91");
        ExecSQL("DELETE FROM departemen WHERE iddepartemen=91");
    }

    // --- positions and employees: joined lists written to their own table ---------------------

    void positionTakesItsDepartmentFromTheSearch()
    {
        ExecSQL(
            "INSERT INTO departemen (iddepartemen, namadepartemen) VALUES (11, 'Produksi'), (12, 'Gudang')");
        ScriptedMessages messages;
        auto w = openWindow("TfrmDataJabatan");
        auto* j = static_cast<TfrmDataJabatan*>(w.get());
        auto* departemen = qobject_cast<QLineEdit*>(j->FieldControl("namadepartemen"));
        QVERIFY(departemen->isReadOnly());
        QVERIFY(!j->btnCariDepartemen->isEnabled());

        j->_Insert->trigger();
        QVERIFY(j->btnCariDepartemen->isEnabled());
        QVERIFY(departemen->isReadOnly());
        fill(j->FieldControl("nama"), "Mandor");
        whenModalOpens([](QWidget* modal) { chooseRow(modal, "iddepartemen", 11); });
        j->btnCariDepartemen->click();
        QCOMPARE(departemen->text(), QString("Produksi"));
        j->btnPost->click();
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join("; ")));
        QCOMPARE(scalar("select iddepartemen from jabatan where nama='Mandor'").toInt(), 11);
        QVERIFY((*j->qryDaftar)["id"].asInteger() > 0);

        // A change goes through the update on the row's old key; the name follows after re-reading.
        j->_Edit->trigger();
        whenModalOpens([](QWidget* modal) { chooseRow(modal, "iddepartemen", 12); });
        j->btnCariDepartemen->click();
        fill(j->FieldControl("nama"), "Mandor Gudang");
        j->btnPost->click();
        QCOMPARE(
            scalar("select concat(nama,'/',iddepartemen) from jabatan where nama like 'Mandor%'").toString(),
            QString("Mandor Gudang/12"));
        QCOMPARE((*j->qryDaftar)["namadepartemen"].asString(), QString("Gudang"));

        // A cancelled search changes nothing.
        j->_Edit->trigger();
        whenModalOpens([](QWidget* modal) { pressEscape(modal); });
        j->btnCariDepartemen->click();
        QCOMPARE((*j->qryDaftar)["iddepartemen"].asInteger(), 12);
        j->_CancelEdit->trigger();
    }

    void employeeSavedThroughItsOwnStatements()
    {
        ExecSQL("INSERT INTO departemen (iddepartemen, namadepartemen) VALUES (21, 'Penjualan')");
        ExecSQL("INSERT INTO jabatan (id, nama, iddepartemen) VALUES (21, 'Kasir Senior', 21)");
        ScriptedMessages messages;
        auto w = openWindow("TfrmDataKaryawan");
        auto* k = static_cast<TfrmDataKaryawan*>(w.get());
        auto* jabatan = qobject_cast<QLineEdit*>(k->FieldControl("jabatan"));
        QVERIFY(jabatan->isReadOnly());

        k->_Insert->trigger();
        QCOMPARE(k->focusWidget(), k->FieldControl("nik"));
        auto* tgl = qobject_cast<QLineEdit*>(k->FieldControl("tgllahir"));
        QVERIFY(k->DatePickerOf(tgl)->isVisible());
        fill(k->FieldControl("nik"), "K100");
        fill(k->FieldControl("nama"), "Rina");
        fill(k->FieldControl("alamat"), "Jl. Kenanga 2");
        whenModalOpens([](QWidget* modal) { chooseRow(modal, "id", 21); });
        k->btnCariJabatan->click();
        QCOMPARE(jabatan->text(), QString("Kasir Senior"));
        k->btnPost->click();
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join("; ")));
        // Written to karyawan alone; an untouched birth date is today's.
        QCOMPARE(
            scalar("select concat(nama,'/',idjabatan,'/',alamat) from karyawan where nik='K100'").toString(),
            QString("Rina/21/Jl. Kenanga 2"));
        QCOMPARE(scalar("select tgllahir from karyawan where nik='K100'").toDate(), QDate::currentDate());
        // The re-read list shows the position's department.
        QCOMPARE((*k->qryDaftar)["nik"].asString(), QString("K100"));
        QCOMPARE((*k->qryDaftar)["namadepartemen"].asString(), QString("Penjualan"));
        const int id = (*k->qryDaftar)["idkaryawan"].asInteger();
        QVERIFY(id > 0);

        k->_Edit->trigger();
        fill(k->FieldControl("nama"), "Rina Sari");
        k->DatePickerOf(tgl)->setDate(QDate(1990, 5, 17));
        k->btnPost->click();
        QCOMPARE(scalar(QString("select concat(nama,'/',tgllahir) from karyawan where idkaryawan=%1").arg(id))
                     .toString(),
                 QString("Rina Sari/1990-05-17"));

        // A second employee with the same number is refused; the row stays new.
        k->_Insert->trigger();
        fill(k->FieldControl("nik"), "K100");
        fill(k->FieldControl("nama"), "Kembar");
        k->btnPost->click();
        QVERIFY2(messages.last().startsWith("Terjadi duplikasi data"), qPrintable(messages.last()));
        QCOMPARE(k->qryDaftar->state(), TKwDataset::dsInsert);
        k->_CancelEdit->trigger();

        QVERIFY(k->qryDaftar->locate("idkaryawan", id));
        messages.queueConfirm(true);
        k->_Delete->trigger();
        QCOMPARE(scalar(QString("select count(*) from karyawan where idkaryawan=%1").arg(id)).toInt(), 0);
        QCOMPARE(scalar("select count(*) from jabatan where id=21").toInt(), 1);
    }

    // --- choosers -------------------------------------------------------------------------------

    void pickerReturnsTheChosenRecord()
    {
        ExecSQL("DELETE FROM satuan WHERE kode IN ('KG', 'LTR')");
        ExecSQL("INSERT INTO satuan (kode, satuan) VALUES ('KG', 'Kilogram'), ('LTR', 'Liter')");
        TDataSatuan d;
        whenModalOpens([](QWidget* modal) {
            auto* picker = qobject_cast<TfrmData*>(modal);
            QVERIFY(picker->_Pilih->isVisible());
            QCOMPARE(picker->edtKeyword->text(), QString("kilo"));
            QCOMPARE(picker->qryDaftar->recordCount(), 1);
            QTest::keyClick(picker->dbgDaftar, Qt::Key_Return);
        });
        QVERIFY(CariSatuan("kilo", d));
        QCOMPARE(d.kode, QString("KG"));
        QCOMPARE(d.satuan, QString("Kilogram"));
        QCOMPARE(d.idsatuan, scalar("select idsatuan from satuan where kode='KG'"));
        QCOMPARE(d.idsatuan.type(), QVariant::Int);
    }

    void closingThePickerGivesANullKey_data()
    {
        QTest::addColumn<QString>("search");
        QTest::newRow("search") << "kilo";
        QTest::newRow("new row") << "NewData";
    }
    void closingThePickerGivesANullKey()
    {
        QFETCH(QString, search);
        TDataSupplier d;
        d.idsupplier = 7;
        whenModalOpens([search](QWidget* modal) {
            auto* picker = qobject_cast<TfrmData*>(modal);
            QCOMPARE(picker->qryDaftar->state(),
                     search == "NewData" ? TKwDataset::dsInsert : TKwDataset::dsBrowse);
            // Esc cancels a new row first, then closes.
            if (picker->qryDaftar->isEditing())
                pressEscape(modal);
            pressEscape(modal);
        });
        QVERIFY(!CariSupplier(search, d));
        QVERIFY(d.idsupplier.isNull());
    }

    void pickerButtonsFollowTheRightToOpen()
    {
        MasterDatabase::LoginWith(THakSet{});
        TUser.Akses[TfrmDataSupplier::MenuId] = THakSet{};
        TDataSupplier d;
        bool buttons = true;
        whenModalOpens([&buttons](QWidget* modal) {
            buttons = !static_cast<TfrmData*>(modal)->pnlButton->isHidden();
            pressEscape(modal);
        });
        CariSupplier("", d);
        QVERIFY(!buttons);
    }

    void categoryPickerAppliesItsFilter()
    {
        ExecSQL("DELETE FROM kategori");
        ExecSQL("INSERT INTO kategori (idkategori, tipe, KodeKategori, kategori, idparent) VALUES "
                "(1, 'Stok', 'MKN', 'Makanan', 0), (2, 'Jasa', 'ANT', 'Antar', 0)");
        TDataKategoriBarang d;
        whenModalOpens([](QWidget* modal) {
            auto* picker = qobject_cast<TfrmDataKategoriBarang*>(modal);
            QTRY_COMPARE(picker->qryDaftar->recordCount(), 1);
            QCOMPARE(picker->tvHierarki->topLevelItemCount(), 2);
            picker->_Pilih->trigger();
        });
        QVERIFY(CariKategori("", "tipe = 'Jasa'", d));
        QCOMPARE(d.idkategori, QVariant(2));
        QCOMPARE(d.tipe, QString("Jasa"));
        QCOMPARE(d.kodekategori, QString("ANT"));
        QCOMPARE(d.kategori, QString("Antar"));
    }

    void employeePickerFillsTheDepartment()
    {
        ExecSQL("INSERT INTO departemen (iddepartemen, namadepartemen) VALUES (31, 'Keuangan')");
        ExecSQL("INSERT INTO jabatan (id, nama, iddepartemen) VALUES (31, 'Akuntan', 31)");
        ExecSQL("INSERT INTO karyawan (idkaryawan, nik, nama, idjabatan) VALUES (31, 'K031', 'Dewi', 31)");
        TDataKaryawan d;
        whenModalOpens([](QWidget* modal) { chooseRow(modal, "idkaryawan", 31); });
        QVERIFY(CariKaryawan("K031", d));
        QCOMPARE(d.idkaryawan, QVariant(31));
        QCOMPARE(d.nama, QString("Dewi"));
        QCOMPARE(d.jabatan, QString("Akuntan"));
        QCOMPARE(d.idjabatan, QVariant(31));
        QCOMPARE(d.iddepartemen, QString("31"));
        QCOMPARE(d.namadepartemen, QString("Keuangan"));
    }
};

QTEST_MAIN(TestMasterWindows)
#include "tst_masterwindows.moc"

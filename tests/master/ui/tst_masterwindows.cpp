/*
 * Drives the twelve master-data windows of the actions() table through the main window, mostly by
 * keyboard, over a scratch MasterDatabase. initTestCase builds the database and one TfrmMenuUtama
 * kept for the whole run. init logs in with all rights before each case, and cleanup closes the
 * MDI children, so each case starts from a window freshly opened with open(). Data-driven cases
 * run one row per window for adding, finding, changing and deleting, for the shared frame and
 * required fields, and for refused input; later cases cover single windows, the list templates and
 * the chooser functions such as CariSatuan. scalar() reads results straight from the kwdb
 * connection.
 */
#include "../MasterDatabase.h"
#include "KeyboardScript.h"
#include "KeyboardSteps.h"
#include "ScriptedMessages.h"
#include "app/ui/MenuWindows.h"
#include "app/ui/TKwMdiArea.h"
#include "app/ui/TfrmMenuUtama.h"
#include "db/TypeUnit.h"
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

// Runs one query on the kwdb connection and returns the first column of its first row; a failed
// query or an empty result gives a null QVariant, which toInt turns into 0.
QVariant scalar(const QString& sql)
{
    QSqlQuery q(QSqlDatabase::database("kwdb"));
    if (!q.exec(sql) || !q.next())
        return QVariant();
    return q.value(0);
}

// The class names of the master windows and the main-window actions that open them.
const std::map<QString, QString>& actions()
{
    // Keys are the window class names, values the action names; iterating the map visits the
    // classes in name order.
    static const std::map<QString, QString> all{
        {"TfrmDataSatuan", "_Satuan"},       {"TfrmDataKategoriBarang", "_Kategori"},
        {"TfrmDataMerk", "_Merk"},           {"TfrmDataTipe", "_Tipe"},
        {"TfrmDataGudang", "_Gudang"},       {"TfrmDataTermin", "_Termin"},
        {"TfrmDataBank", "_Bank"},           {"TfrmDepartemen", "_Departemen"},
        {"TfrmDataJabatan", "_Jabatan"},     {"TfrmDataSupplier", "_Supplier"},
        {"TfrmDataPelanggan", "_Pelanggan"}, {"TfrmDataKaryawan", "_Karyawan"},
    };
    return all;
}

} // namespace

// The master windows as a clerk uses them: opened through the main window's actions, driven
// by keys alone, over a database built by the program's creation routine.
class TestMasterWindows : public QObject
{
    Q_OBJECT
    std::unique_ptr<MasterDatabase> m_db;
    std::unique_ptr<TfrmMenuUtama> m_main;

    // Opens a master window through its menu action, as the ribbon does.
    TfrmMasterTable* open(const QString& className)
    {
        // at throws for a class missing from the table; the child is looked up by class name after
        // its action has run.
        m_main->action(actions().at(className))->trigger();
        auto* w = qobject_cast<TfrmMasterTable*>(m_main->FindChildWindow(className));
        if (w) {
            // The main window is activated and one event round is let through, so the keys typed
            // next reach the new child.
            QApplication::setActiveWindow(m_main.get());
            QTest::qWait(1);
        }
        return w;
    }

    void closeChildren()
    {
        m_main->mdiArea()->closeAllSubWindows();
        // Closed windows are deleted later; flushing DeferredDelete removes them now, so the next
        // open() finds no leftover.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Enter through the fields until Simpan has the focus, then Enter presses it.
    static void saveByEnter(TfrmDataDtl* w)
    {
        // At most 40 Enters, so a window where Enter never reaches Simpan fails the comparison
        // below instead of looping.
        for (int i = 0; i < 40 && Focused() != w->btnPost; ++i)
            Keys("{Enter}");
        QCOMPARE(Focused(), static_cast<QWidget*>(w->btnPost));
        Keys("{Enter}");
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        m_db = std::make_unique<MasterDatabase>("masterui");
        Company[cpNama] = "Toko Uji"; // no settings dialog at login
        RegisterMenuWindows();
        // The main window lives for the whole run; each case only opens and closes its children.
        m_main = std::make_unique<TfrmMenuUtama>();
        m_main->SetStartSequenceEnabled(false);
        m_main->show();
        QApplication::setActiveWindow(m_main.get());
    }
    void cleanupTestCase()
    {
        m_main.reset();
        m_db.reset();
    }
    void init()
    {
        // Rights are reset before each case because some cases log in with fewer.
        MasterDatabase::LoginWith(MasterDatabase::AllRights());
        TUser.Akses[24] = THakSet{}; // no reminder at login
        m_main->SetLogin(true);
    }
    void cleanup() { closeChildren(); }

    // --- every window by keyboard alone: add, save, find, change, delete -------------------

    void addFindChangeDeleteByKeyboard_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("fixture"); // rows the lookups choose from
        QTest::addColumn<QString>("add");     // keys after Insert, up to the last field
        QTest::addColumn<QString>("added");   // counts the new row (1)
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("change"); // typed over the first field
        QTest::addColumn<QString>("changed");

        QTest::newRow("units") << "TfrmDataSatuan"
                               << ""
                               << "DUS{Enter}Dus Isi 12"
                               << "select count(*) from satuan where kode='DUS' and satuan='Dus Isi 12'"
                               << "isi 12"
                               << "DS2"
                               << "select count(*) from satuan where kode='DS2'";
        // N in the type field gives Non-Stok; a new category without a parent stores idparent 0.
        QTest::newRow("categories")
            << "TfrmDataKategoriBarang"
            << ""
            << "MNM{Enter}Minuman{Enter}N{Enter}" // the has-parent box stays unticked
            << "select count(*) from kategori where KodeKategori='MNM' and kategori='Minuman' and "
               "tipe='Non-Stok' and idparent=0"
            << "minuman"
            << "MNM2"
            << "select count(*) from kategori where KodeKategori='MNM2'";
        QTest::newRow("brands") << "TfrmDataMerk"
                                << ""
                                << "Merk Uji"
                                << "select count(*) from merk where merk='Merk Uji'"
                                << "merk uji"
                                << "Merk Baru"
                                << "select count(*) from merk where merk='Merk Baru'";
        QTest::newRow("types") << "TfrmDataTipe"
                               << ""
                               << "Tipe Uji"
                               << "select count(*) from tipe where tipe='Tipe Uji'"
                               << "tipe uji"
                               << "Tipe Baru"
                               << "select count(*) from tipe where tipe='Tipe Baru'";
        QTest::newRow("warehouses") << "TfrmDataGudang"
                                    << ""
                                    << "Gudang Uji"
                                    << "select count(*) from gudang where asalgudang='Gudang Uji'"
                                    << "gudang uji"
                                    << "Gudang Baru"
                                    << "select count(*) from gudang where asalgudang='Gudang Baru'";
        // 30, 1 and 0 fill days, months and years.
        QTest::newRow("terms") << "TfrmDataTermin"
                               << ""
                               << "Kredit Uji{Enter}30{Enter}1{Enter}0"
                               << "select count(*) from termin where termin='Kredit Uji' and hari=30 and "
                                  "bulan=1 and tahun=0"
                               << "kredit uji"
                               << "Tempo Uji"
                               << "select count(*) from termin where termin='Tempo Uji' and hari=30";
        QTest::newRow("banks")
            << "TfrmDataBank"
            << ""
            << "Bank Uji{Enter}Jl. Bank 1{Enter}021-555{Enter}Rekening toko"
            << "select count(*) from bank where namabank='Bank Uji' and alamat='Jl. Bank 1' "
               "and telp='021-555' and keterangan='Rekening toko'"
            << "bank uji"
            << "Bank Baru"
            << "select count(*) from bank where namabank='Bank Baru'";
        QTest::newRow("departments") << "TfrmDepartemen"
                                     << ""
                                     << "Dept Uji"
                                     << "select count(*) from departemen where namadepartemen='Dept Uji'"
                                     << "dept uji"
                                     << "Dept Baru"
                                     << "select count(*) from departemen where namadepartemen='Dept Baru'";
        // The department is chosen with a Pick step, since the position's department field takes
        // no typing (see positionDepartmentByKeyboard).
        QTest::newRow("positions")
            << "TfrmDataJabatan"
            << "INSERT INTO departemen (iddepartemen, namadepartemen) VALUES (61, 'Produksi Uji')"
            << "Mandor Uji{Enter}{Pick:TfrmDepartemen:produksi uji}"
            << "select count(*) from jabatan where nama='Mandor Uji' and iddepartemen=61"
            << "mandor uji"
            << "Mandor Baru"
            << "select count(*) from jabatan where nama='Mandor Baru'";
        // 5.000.000,5 is typed with dots grouping thousands and the comma marking decimals, and is
        // stored as 5000000.5.
        QTest::newRow("suppliers")
            << "TfrmDataSupplier"
            << ""
            << "PT Uji{Enter}Budi{Enter}Jl. Pasar 2{Enter}021-1{Enter}5.000.000,5{Enter}021-2{Enter}0812"
            << "select count(*) from supplier where nama='PT Uji' and penanggungjawab='Budi' and "
               "alamat='Jl. Pasar 2' and telp='021-1' and maxhutang=5000000.5 and fax='021-2' and "
               "hppenanggungjawab='0812'"
            << "pt uji"
            << "PT Baru"
            << "select count(*) from supplier where nama='PT Baru'";
        // P gives Perempuan, 3 is stored as idharga, and 1.500.000,25 is stored as 1500000.25.
        QTest::newRow("customers")
            << "TfrmDataPelanggan"
            << ""
            << "3301{Enter}Ani{Enter}Jl. Mawar{Enter}0813{Enter}P{Enter}Guru{Enter}3{Enter}1.500.000,25"
            << "select count(*) from pelanggan where noktp='3301' and nama='Ani' and alamat='Jl. Mawar' and "
               "telp='0813' and jeniskelamin='Perempuan' and pekerjaan='Guru' and idharga=3 and "
               "maxpiutang=1500000.25"
            << "ani"
            << "3302"
            << "select count(*) from pelanggan where noktp='3302' and nama='Ani'";
        // The empty Enter after Bandung leaves the birth date at today, hence
        // tgllahir=current_date(); the position comes from a Pick.
        QTest::newRow("employees")
            << "TfrmDataKaryawan"
            << "INSERT INTO jabatan (id, nama) VALUES (62, 'Kasir Uji')"
            << "K100{Enter}Rina{Enter}Jl. Kenanga{Enter}Bandung{Enter}{Enter}P{Enter}AB{Enter}0812{Enter}"
               "3302{Enter}{Pick:TfrmDataJabatan:kasir uji}"
            << "select count(*) from karyawan where nik='K100' and nama='Rina' and alamat='Jl. Kenanga' and "
               "tptlahir='Bandung' and jnskelamin='Perempuan' and goldarah='AB' and notelp='0812' and "
               "noktp='3302' and idjabatan=62 and tgllahir=current_date()"
            << "rina"
            << "K101"
            << "select count(*) from karyawan where nik='K101' and nama='Rina'";
    }
    void addFindChangeDeleteByKeyboard()
    {
        QFETCH(QString, className);
        QFETCH(QString, fixture);
        QFETCH(QString, add);
        QFETCH(QString, added);
        QFETCH(QString, search);
        QFETCH(QString, change);
        QFETCH(QString, changed);
        // The fixture adds the rows the lookups choose from; most rows need none.
        if (!fixture.isEmpty())
            ExecSQL(fixture);
        ScriptedMessages messages;
        TfrmMasterTable* w = open(className);
        QVERIFY(w);
        // The window opens with its list focused; on failure the message names whatever has the
        // focus instead.
        QVERIFY2(w->dbgDaftar->hasFocus(), qPrintable(Focused() ? Focused()->objectName() : "none"));

        // Insert starts the row with the focus in the first field; Enter walks to Simpan.
        Keys("{Insert}");
        QCOMPARE(w->qryDaftar->state(), TKwDataset::dsInsert);
        // The focused control is the one for the first field of the window's spec.
        QCOMPARE(Focused(), w->FieldControl(w->Spec().fields.first().field));
        // The Enter after the add keys moves from the last field on to Simpan.
        Keys(add + "{Enter}");
        QCOMPARE(Focused(), static_cast<QWidget*>(w->btnPost));
        Keys("{Enter}");
        // No message at all means the save passed its checks.
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join("; ")));
        QCOMPARE(w->qryDaftar->state(), TKwDataset::dsBrowse);
        QCOMPARE(scalar(added).toInt(), 1);
        QVERIFY(w->dbgDaftar->hasFocus());

        // Found by the search box, changed with F2.
        Keys("{Ctrl+F}" + search);
        // The search filters after a delay, so QTRY waits until only the added row is left.
        QTRY_COMPARE(w->qryDaftar->recordCount(), 1);
        // Down moves from the search box into the grid, and F2 edits the found row.
        Keys("{Down}{F2}");
        QCOMPARE(w->qryDaftar->state(), TKwDataset::dsEdit);
        // The change keys replace the first field's value; the checks below confirm the old value
        // is gone.
        Keys(change);
        saveByEnter(w);
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join("; ")));
        QCOMPARE(scalar(changed).toInt(), 1);
        // The add query now counts 0, so the change replaced the row instead of adding one.
        QCOMPARE(scalar(added).toInt(), 0);

        // Deleted with Shift+Delete after the question.
        messages.queueConfirm(true);
        Keys("{Shift+Delete}");
        // The question is asked and answered Yes before the delete runs.
        QCOMPARE(messages.last(), QString("Yakin ingin menghapus data?"));
        QCOMPARE(scalar(changed).toInt(), 0);
    }

    // --- what the windows share -----------------------------------------------------------

    void commonFrame_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("menuId");
        QTest::addColumn<QStringList>("titles");   // the visible columns
        QTest::addColumn<QStringList>("required"); // the warnings, in order
        // An invalid QSize in this column means the minimum size is not checked.
        QTest::addColumn<QSize>("minimum");
        // Whether the window carries an Import button.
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
        TfrmMasterTable* w = open(className);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(w->MenuId(), menuId);
        // The list dataset is already open as soon as the window is.
        QVERIFY(w->qryDaftar->isActive());
        QVERIFY(w->_Cetak->isVisible());

        QStringList shown;
        const QAbstractItemModel* model = w->dbgDaftar->model();
        // Hidden columns are skipped, so only the visible titles are compared, in order.
        for (int c = 0; c < model->columnCount(); ++c)
            if (!w->dbgDaftar->isColumnHidden(c))
                shown << model->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(shown, titles);
        if (minimum.isValid())
            QCOMPARE(w->minimumSize(), minimum);
        QCOMPARE(w->btnImport != nullptr, import);
        if (import)
            QVERIFY(w->pnlButton->minimumWidth() >= 413);

        // Each required field stops the save with its own warning, in order, the field focused;
        // the row stays new and nothing is stored.
        const int before = scalar("select count(*) from " + w->qryDaftar->updateTable()).toInt();
        Keys("{Insert}");
        QCOMPARE(w->qryDaftar->state(), TKwDataset::dsInsert);
        const auto& spec = w->Spec().required;
        QCOMPARE(spec.size(), required.size());
        // Each round leaves one more field filled: Simpan stops at field i, Q and i are typed into
        // it, and the next round meets field i+1.
        for (int i = 0; i < spec.size(); ++i) {
            messages.clear();
            QVERIFY(KeyboardSteps::TabTo(w->btnPost));
            Keys("{Enter}");
            QCOMPARE(messages.last(), required[i] + " harus diisi");
            QCOMPARE(w->qryDaftar->state(), TKwDataset::dsInsert);
            QCOMPARE(Focused(), w->FieldControl(spec[i].field));
            // Q0, Q1, ... give each required field a distinct value.
            Keys("Q" + QString::number(i));
        }
        // Esc discards the new row, however many fields were filled.
        Keys("{Esc}");
        QCOMPARE(w->qryDaftar->state(), TKwDataset::dsBrowse);
        // A window with no update table is not counted.
        if (!w->qryDaftar->updateTable().isEmpty())
            QCOMPARE(scalar("select count(*) from " + w->qryDaftar->updateTable()).toInt(), before);
    }

    void rightsDecideTheButtons()
    {
        // Only the status right: the window still opens, but insert, delete and edit are disabled.
        MasterDatabase::LoginWith(THakSet{haStatus});
        m_main->SetLogin(true);
        TfrmMasterTable* w = open("TfrmDataMerk");
        QVERIFY(!w->_Insert->isEnabled());
        QVERIFY(!w->_Delete->isEnabled());
        QVERIFY(!w->_Edit->isEnabled());
    }

    // --- bad input: refused as typed, or reported in Indonesian with nothing stored ---------

    void badInputIsRefused_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");    // typed into the field, after the required ones
        QTest::addColumn<QString>("shown");   // what the field holds afterwards
        QTest::addColumn<QString>("message"); // the warning when saving; empty: saved
        QTest::addColumn<QString>("stored");  // counts the rows the save left (where clause)
        QTest::addColumn<int>("expected");

        const QString seventy(70, 'x');
        // Seventy x are typed, but the name field keeps 30, and the save stores those 30 without a
        // warning.
        QTest::newRow("too long text")
            << "TfrmDataSatuan"
            << "satuan" << seventy << QString(30, 'x') << ""
            << "select count(*) from satuan where satuan='" + QString(30, 'x') + "'" << 1;
        // The unit code takes five characters: ABCDEFGH is cut to ABCDE.
        QTest::newRow("too long code") << "TfrmDataSatuan"
                                       << "kode"
                                       << "ABCDEFGH"
                                       << "ABCDE"
                                       << ""
                                       << "select count(*) from satuan where kode='ABCDE'" << 1;
        // Letters are dropped as they are typed, so 12abc becomes 12 and saves.
        QTest::newRow("letters in an amount")
            << "TfrmDataSupplier"
            << "maxhutang"
            << "12abc"
            << "12"
            << ""
            << "select count(*) from supplier where nama='Q0' and maxhutang=12" << 1;
        // 1.5 passes the typing filter but is not a number in the dot-thousands, comma-decimal
        // form, so the save is refused with a hint and no supplier row is left.
        QTest::newRow("not a number") << "TfrmDataSupplier"
                                      << "maxhutang"
                                      << "1.5"
                                      << "1.5"
                                      << "Max Hutang harus berupa angka, misalnya 1.234,5"
                                      << "select count(*) from supplier where nama='Q0'" << 0;
        // The letter is dropped from 3x0, leaving 30 days.
        QTest::newRow("letters in days") << "TfrmDataTermin"
                                         << "hari"
                                         << "3x0"
                                         << "30"
                                         << ""
                                         << "select count(*) from termin where termin='Q0' and hari=30" << 1;
        // asalgudang is itself the required field: it first gets Q0, then the two Backspaces empty
        // it again, so the save stops.
        QTest::newRow("empty required") << "TfrmDataGudang"
                                        << "asalgudang"
                                        << "{Backspace}{Backspace}"
                                        << ""
                                        << "Asal Toko / Gudang harus diisi"
                                        << "select count(*) from gudang where asalgudang in ('', 'Q0')" << 0;
    }
    void badInputIsRefused()
    {
        QFETCH(QString, className);
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        QFETCH(int, expected);
        // Every row reuses Q0 and the x names, and earlier rows may have left them behind, so they
        // are removed first.
        ExecSQL("DELETE FROM satuan WHERE kode IN ('ABCDE', 'Q0') OR satuan LIKE 'xxx%'");
        ExecSQL("DELETE FROM supplier WHERE nama = 'Q0'");
        ExecSQL("DELETE FROM termin WHERE termin = 'Q0'");
        ScriptedMessages messages;
        TfrmMasterTable* w = open(className);
        Keys("{Insert}");
        // The required fields get a value first (Q0, Q1, ...), then the field under test.
        int i = 0;
        for (const TMasterRequired& r : w->Spec().required) {
            // TabTo moves the focus to the field; a false return fails the case.
            QVERIFY(KeyboardSteps::TabTo(w->FieldControl(r.field)));
            Keys("Q" + QString::number(i++));
        }
        QVERIFY(KeyboardSteps::TabTo(w->FieldControl(field)));
        // Ctrl+A selects what the field holds so the keys replace it, which is how the
        // empty-required row clears its Q0.
        Keys("{Ctrl+A}" + keys);
        // The field shows the result of the typing filter, before any save.
        QCOMPARE(qobject_cast<QLineEdit*>(w->FieldControl(field))->text(), shown);
        messages.clear();
        QVERIFY(KeyboardSteps::TabTo(w->btnPost));
        Keys("{Enter}");
        if (message.isEmpty()) {
            QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join("; ")));
        } else {
            QVERIFY(!messages.texts().isEmpty());
            QCOMPARE(messages.texts().last(), message);
            // A refused save puts the focus back on the field and keeps the row being edited; Esc
            // then discards it before the count.
            QCOMPARE(Focused(), w->FieldControl(field));
            QVERIFY(w->qryDaftar->isEditing());
            Keys("{Esc}");
        }
        // stored counts the rows the save left: 1 where it went through, 0 where it was refused.
        QCOMPARE(scalar(stored).toInt(), expected);
    }

    // Every list template renders the window's rows under its alias, with the company header.
    void listTemplatesRender()
    {
        // Two units, so the units list has rows to print.
        ExecSQL("INSERT INTO satuan (kode, satuan) VALUES ('PCS', 'Pieces'), ('LSN', 'Lusin')");
        // The PDF goes to a fixed folder under the temp directory, created if needed.
        const QDir out(QDir::temp().filePath("tokora_master_reports"));
        out.mkpath(".");
        // Each window of the table is opened in turn; cleanup runs only after the whole case, so
        // they all stay open until then.
        for (const auto& entry : actions()) {
            TfrmMasterTable* w = open(entry.first);
            TKwReport report;
            // The template name and the alias come from the window's own spec.
            report.FileName =
                QDir(qEnvironmentVariable("TOKORA_SOURCE_DIR")).filePath("report/" + w->Spec().report);
            QVERIFY2(QFile::exists(report.FileName), qPrintable(report.FileName));
            report.Alias = w->Spec().alias;
            report.SetDataset(w->qryDaftar);
            report.SetVariables({"NamaPerusahaan", "AlamatPerusahaan", "TelpPerusahaan", "Judul", "NamaUser"},
                                {"Toko Uji", "Jl. Uji 1", "021-1", w->windowTitle(), "Tester"});
            // The company header reads from its own dataset under the alias Company.
            report.AddDataset(TKwCompanyDataset::Open({{"NamaPerusahaan", "Toko Uji"},
                                                       {"AlamatPerusahaan", "Jl. Uji 1"},
                                                       {"TelpPerusahaan", "021-1"}}),
                              "Company");
            const auto renderer = report.MakeRenderer();
            QVERIFY(renderer->generate()->pageCount() >= 1);
            // Only the units list is also written out as PDF, and the file must not be empty.
            if (entry.first == "TfrmDataSatuan") {
                renderer->toPdf(out.filePath("DataSatuan.pdf"));
                QVERIFY(QFileInfo(out.filePath("DataSatuan.pdf")).size() > 0);
            }
        }
    }

    // --- units: a duplicate code -----------------------------------------------------------

    void duplicateUnitCodeStaysInAddMode()
    {
        // Both codes are cleared so that DUP exists once before the attempt and DUP2 not at all.
        ExecSQL("DELETE FROM satuan WHERE kode IN ('DUP','DUP2')");
        ExecSQL("INSERT INTO satuan (kode, satuan) VALUES ('DUP', 'Dup')");
        ScriptedMessages messages;
        TfrmMasterTable* w = open("TfrmDataSatuan");
        // Code DUP, a new name, and the last Enter presses Simpan.
        Keys("{Insert}DUP{Enter}Dup besar{Enter}{Enter}");
        QVERIFY2(messages.last().startsWith("Terjadi duplikasi data"),
                 qPrintable(messages.texts().join("; ")));
        // The refused row stays in insert mode with its typed code, so it can be corrected and
        // saved.
        QCOMPARE(w->qryDaftar->state(), TKwDataset::dsInsert);
        QCOMPARE(qobject_cast<QLineEdit*>(w->FieldControl("kode"))->text(), QString("DUP"));
        // Still one DUP: the stored row is untouched.
        QCOMPARE(scalar("select count(*) from satuan where kode='DUP'").toInt(), 1);

        QVERIFY(KeyboardSteps::TabTo(w->FieldControl("kode")));
        Keys("DUP2");
        saveByEnter(w);
        QCOMPARE(w->qryDaftar->state(), TKwDataset::dsBrowse);
        // The corrected code is saved with the name typed before the refusal.
        QCOMPARE(scalar("select satuan from satuan where kode='DUP2'").toString(), QString("Dup besar"));
    }

    // Esc while adding removes the new row and leaves the window open; a second Esc closes it.
    void escapeCancelsThenCloses()
    {
        TfrmMasterTable* w = open("TfrmDataMerk");
        const int rows = w->qryDaftar->recordCount();
        Keys("{Insert}Batal");
        // The new row counts in the dataset while it is being added.
        QCOMPARE(w->qryDaftar->recordCount(), rows + 1);
        Keys("{Esc}");
        QCOMPARE(w->qryDaftar->state(), TKwDataset::dsBrowse);
        QCOMPARE(w->qryDaftar->recordCount(), rows);
        // Esc returns the focus to the list.
        QVERIFY(w->dbgDaftar->hasFocus());
        Keys("{Esc}");
        // The window closes through the event loop, so QTRY waits until it is gone from the MDI
        // area.
        QTRY_VERIFY(!m_main->FindChildWindow("TfrmDataMerk"));
    }

    // --- categories ---------------------------------------------------------------------------

    void categoryParentBoxAndTree()
    {
        // MKN and ANT are top-level, and SNK hangs under MKN through idparent 1.
        ExecSQL("DELETE FROM kategori");
        ExecSQL("INSERT INTO kategori (idkategori, tipe, KodeKategori, kategori, idparent) VALUES "
                "(1, 'Stok', 'MKN', 'Makanan', 0), (2, 'Stok', 'SNK', 'Snack', 1), (3, 'Jasa', 'ANT', "
                "'Antar', 0)");
        ScriptedMessages messages;
        auto* k = static_cast<TfrmDataKategoriBarang*>(open("TfrmDataKategoriBarang"));
        QCOMPARE(k->pgcKategori->tabText(1), QString("Hierarki"));
        // Two roots in the tree: MKN with SNK below it, and ANT.
        QCOMPARE(k->tvHierarki->topLevelItemCount(), 2);
        // The parent list holds only the top-level categories, MKN and ANT.
        QCOMPARE(k->cbParent->count(), 2); // the top-level categories

        QVERIFY(k->qryDaftar->locate("idkategori", 1));
        QVERIFY(!k->chkParent->isChecked());
        // While browsing the box shows the state but cannot be changed.
        QVERIFY(!k->chkParent->isEnabled());
        QVERIFY(k->qryDaftar->locate("idkategori", 2));
        QVERIFY(k->chkParent->isChecked());

        // Unticking the box while changing makes the category a top-level one.
        Keys("{F2}{Enter}{Enter}{Enter}");
        QCOMPARE(Focused(), static_cast<QWidget*>(k->chkParent));
        QVERIFY(k->cbParent->isEnabled());
        Keys("{Space}");
        QVERIFY(!k->chkParent->isChecked());
        // Unticking also disables the parent list.
        QVERIFY(!k->cbParent->isEnabled());
        saveByEnter(k);
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join("; ")));
        QCOMPARE(scalar("select idparent from kategori where idkategori=2").toInt(), 0);
        // SNK is top-level now, so the tree and the parent list both grow to three.
        QCOMPARE(k->tvHierarki->topLevelItemCount(), 3);
        QCOMPARE(k->cbParent->count(), 3);

        // A new category hung under a parent chosen from the list by keyboard.
        Keys("{Insert}");
        // A new row starts without a parent.
        QVERIFY(!k->chkParent->isChecked());
        QVERIFY(!k->cbParent->isEnabled());
        // Code, name, S for the Stok type, Space ticks the parent box, and Enter moves to the
        // list.
        Keys("MNM{Enter}Minuman{Enter}S{Enter}{Space}{Enter}");
        QCOMPARE(Focused(), static_cast<QWidget*>(k->cbParent));
        // Typing Mak selects Makanan in the list; Enter goes on to Simpan.
        Keys("Mak{Enter}");
        QCOMPARE(Focused(), static_cast<QWidget*>(k->btnPost));
        Keys("{Enter}");
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join("; ")));
        QCOMPARE(scalar("select idparent from kategori where KodeKategori='MNM'").toInt(), 1);
        const auto found = k->tvHierarki->findItems("MNM", Qt::MatchExactly | Qt::MatchRecursive, 0);
        QCOMPARE(found.size(), 1);
        QVERIFY(found[0]->parent());
        // MNM appears under MKN, the code of its parent idkategori 1.
        QCOMPARE(found[0]->parent()->text(0), QString("MKN"));
    }

    void categoryTreeSurvivesAParentLoop()
    {
        ExecSQL("DELETE FROM kategori");
        // A and B name each other as parent and C names itself, so no row is top-level through
        // idparent 0.
        ExecSQL("INSERT INTO kategori (idkategori, tipe, KodeKategori, kategori, idparent) VALUES "
                "(1, 'Stok', 'A', 'A', 2), (2, 'Stok', 'B', 'B', 1), (3, 'Stok', 'C', 'C', 3)");
        auto* k = static_cast<TfrmDataKategoriBarang*>(open("TfrmDataKategoriBarang"));
        int nodes = 0;
        // Roots plus their direct children: each category is expected exactly once, three in all,
        // so the loop neither hangs the tree nor drops or repeats a row.
        for (int i = 0; i < k->tvHierarki->topLevelItemCount(); ++i)
            nodes += 1 + k->tvHierarki->topLevelItem(i)->childCount();
        QCOMPARE(nodes, 3);
    }

    void departmentInUseIsNotDeleted()
    {
        // Position 91 refers to department 91, so the department is in use.
        ExecSQL("INSERT INTO departemen (iddepartemen, namadepartemen) VALUES (91, 'Dipakai')");
        ExecSQL("INSERT INTO jabatan (id, nama, iddepartemen) VALUES (91, 'Pemakai', 91)");
        ScriptedMessages messages;
        TfrmMasterTable* w = open("TfrmDepartemen");
        Keys("{Ctrl+F}dipakai");
        QTRY_COMPARE(w->qryDaftar->recordCount(), 1);
        // Yes to the question: the refusal comes after it, from the department's use.
        messages.queueConfirm(true);
        Keys("{Down}{Shift+Delete}");
        QCOMPARE(messages.last(), QString("Data tidak dapat dihapus karena sudah digunakan dalam proses"));
        QCOMPARE(scalar("select count(*) from departemen where iddepartemen=91").toInt(), 1);
        // The list still stands on department 91.
        QCOMPARE((*w->qryDaftar)["iddepartemen"].asInteger(), 91);
        // Both fixture rows are removed so later cases do not meet them.
        ExecSQL("DELETE FROM jabatan WHERE id=91");
        ExecSQL("DELETE FROM departemen WHERE iddepartemen=91");
    }

    // --- lookups and dates of the edit panel ----------------------------------------------------

    // The position's department is never typed: F4 or its button (reached with Tab) choose it,
    // and a cancelled search changes nothing.
    void positionDepartmentByKeyboard()
    {
        ExecSQL("INSERT INTO departemen (iddepartemen, namadepartemen) VALUES (11, 'Pabrik'), (12, 'Gudang "
                "Pusat')");
        ScriptedMessages messages;
        auto* j = static_cast<TfrmDataJabatan*>(open("TfrmDataJabatan"));
        auto* departemen = qobject_cast<QLineEdit*>(j->FieldControl("namadepartemen"));
        // Read-only: typed text never reaches it, only a chooser fills it.
        QVERIFY(departemen->isReadOnly());
        // The chooser button is off while browsing.
        QVERIFY(!j->btnCariDepartemen->isEnabled());

        Keys("{Insert}Mandor{Enter}");
        QCOMPARE(Focused(), static_cast<QWidget*>(departemen));
        Keys("Pabrik");
        QCOMPARE(departemen->text(), QString());
        // {Pick:...} chooses from the department window, here Pabrik.
        Keys("{Pick:TfrmDepartemen:pabrik}");
        QCOMPARE(departemen->text(), QString("Pabrik"));
        Keys("{Tab}");
        QCOMPARE(Focused(), static_cast<QWidget*>(j->btnCariDepartemen));
        // The chooser opened by Space on the button searches for gudang pusat and takes it.
        WhenPickerOpens("TfrmDepartemen", "gudang pusat");
        Keys("{Space}");
        QCOMPARE(departemen->text(), QString("Gudang Pusat"));
        // The next chooser is closed with Esc, and the value chosen before must stay.
        WhenModalOpens("TfrmDepartemen", [](QWidget*) { Keys("{Esc}"); });
        // Backtab returns to the field, and Alt+Down opens its chooser.
        Keys("{Backtab}{Alt+Down}");
        QCOMPARE(departemen->text(), QString("Gudang Pusat"));
        Keys("{Enter}");
        QCOMPARE(Focused(), static_cast<QWidget*>(j->btnPost));
        Keys("{Enter}");
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join("; ")));
        // 12 is the id of Gudang Pusat in the fixture, not Pabrik's 11.
        QCOMPARE(scalar("select iddepartemen from jabatan where nama='Mandor'").toInt(), 12);
        // After the save the list row also shows the department name.
        QCOMPARE((*j->qryDaftar)["namadepartemen"].asString(), QString("Gudang Pusat"));
    }

    // The birth date: Tab passes the date without walking its parts, Down changes nothing by
    // accident, digits and PgUp change it.
    void employeeBirthDateByKeyboard()
    {
        ScriptedMessages messages;
        auto* k = static_cast<TfrmDataKaryawan*>(open("TfrmDataKaryawan"));
        auto* tgl = qobject_cast<QLineEdit*>(k->FieldControl("tgllahir"));
        QDateTimeEdit* picker = k->DatePickerOf(tgl);
        // Tab passes nik, name, the empty address and the birthplace, landing in the date picker.
        Keys("{Insert}K200{Tab}Sari{Tab}{Tab}Solo{Tab}");
        QCOMPARE(Focused(), static_cast<QWidget*>(picker));
        const QDate today = picker->date();
        Keys("{Down}");
        // Down leaves today's date unchanged.
        QCOMPARE(picker->date(), today);
        Keys("{Tab}");
        QCOMPARE(Focused(), k->FieldControl("jnskelamin"));
        // Day 17, and a month later (earlier in December: the month does not wrap).
        const bool december = today.month() == 12;
        // Home puts the cursor in the day part and 17 sets it; Home then Right moves to the month
        // part, where PgUp adds a month and PgDn takes one away.
        Keys(QString("{Backtab}{Home}17{Home}{Right}") + (december ? "{PgDn}" : "{PgUp}"));
        QCOMPARE(picker->date().day(), 17);
        QCOMPARE(picker->date().month(), today.month() + (december ? -1 : 1));
        // A birth date typed as digits, the month shown by its name.
        Keys("{Home}17081990");
        // Eight digits fill day, month and year in turn: 17, 08, 1990.
        QCOMPARE(picker->date(), QDate(1990, 8, 17));
        Keys("{Home}3102");
        // 3102 asks for 31 February; the day is clamped to 28, since 1990 is not a leap year.
        QCOMPARE(picker->date(), QDate(1990, 2, 28));
        Keys("{Home}011");
        // 011 sets day 01 and a first month digit of 1, leaving 1 January.
        QCOMPARE(picker->date(), QDate(1990, 1, 1));
        Keys("2{Tab}");
        // The 2 completes the month as 12, so the date becomes 1 December 1990 before Tab.
        QCOMPARE(picker->date(), QDate(1990, 12, 1));
        // Retyping 17081990 sets the date the save must store.
        Keys("{Backtab}{Home}17081990");
        saveByEnter(k);
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join("; ")));
        // The stored date is compared as a date, whatever month name the picker shows.
        QCOMPARE(scalar("select tgllahir from karyawan where nik='K200'").toDate(), QDate(1990, 8, 17));
    }

    // The alamat memo: Enter moves on, Ctrl+Enter starts a second line.
    void memoLineBreakWithCtrlEnter()
    {
        ScriptedMessages messages;
        TfrmMasterTable* w = open("TfrmDataBank");
        // The address gets Jl. Satu and Blok B as two lines, and the last Enter leaves it for
        // telp.
        Keys("{Insert}Bank Memo{Enter}Jl. Satu{Ctrl+Enter}Blok B{Enter}");
        QCOMPARE(Focused(), w->FieldControl("telp"));
        Keys("021{Enter}");
        saveByEnter(w);
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join("; ")));
        QCOMPARE(scalar("select alamat from bank where namabank='Bank Memo'").toString(),
                 QString("Jl. Satu\nBlok B"));
    }

    // --- choosers -------------------------------------------------------------------------------

    void pickerReturnsTheChosenRecord()
    {
        ExecSQL("DELETE FROM satuan WHERE kode IN ('KG', 'LTR')");
        ExecSQL("INSERT INTO satuan (kode, satuan) VALUES ('KG', 'Kilogram'), ('LTR', 'Liter')");
        TDataSatuan d;
        // The checks run inside the chooser's modal loop, opened by CariSatuan with its search
        // text.
        WhenModalOpens("TfrmDataSatuan", [](QWidget* modal) {
            auto* picker = qobject_cast<TfrmData*>(modal);
            QVERIFY(picker->_Pilih->isVisible());
            // The search text passed to CariSatuan is in the keyword box and already narrows the
            // list to Kilogram.
            QCOMPARE(picker->edtKeyword->text(), QString("kilo"));
            QCOMPARE(picker->qryDaftar->recordCount(), 1);
            QCOMPARE(Focused(), static_cast<QWidget*>(picker->edtKeyword));
            // Every button of the chooser lies inside it, Import at the right edge included.
            for (QWidget* b : {static_cast<QWidget*>(picker->btnPilih),
                               static_cast<QWidget*>(static_cast<TfrmMasterTable*>(picker)->btnImport)}) {
                QVERIFY(b->isVisible());
                // The button's rectangle, in the chooser's coordinates, must fit inside the
                // chooser's own rectangle.
                const QRect shown(b->mapTo(picker, QPoint(0, 0)), b->size());
                QVERIFY2(picker->rect().contains(shown), qPrintable(b->objectName()));
            }
            // Down moves from the keyword box to the single row, and Enter chooses it.
            Keys("{Down}{Enter}");
        });
        QVERIFY(CariSatuan("kilo", d));
        QCOMPARE(d.kode, QString("KG"));
        QCOMPARE(d.satuan, QString("Kilogram"));
        QCOMPARE(d.idsatuan, scalar("select idsatuan from satuan where kode='KG'"));
        // The key comes back as an integer QVariant, equal to the stored value.
        QCOMPARE(d.idsatuan.type(), QVariant::Int);
    }

    void closingThePickerGivesANullKey_data()
    {
        QTest::addColumn<QString>("search");
        QTest::newRow("search") << "kilo";
        // NewData opens the chooser with a new row started instead of a search.
        QTest::newRow("new row") << "NewData";
    }
    void closingThePickerGivesANullKey()
    {
        QFETCH(QString, search);
        TDataSupplier d;
        // A key is set beforehand so that the check below shows it being cleared.
        d.idsupplier = 7;
        WhenModalOpens("TfrmDataSupplier", [search](QWidget* modal) {
            auto* picker = qobject_cast<TfrmData*>(modal);
            QCOMPARE(picker->qryDaftar->state(),
                     search == "NewData" ? TKwDataset::dsInsert : TKwDataset::dsBrowse);
            // Esc cancels a new row first, then closes.
            if (picker->qryDaftar->isEditing())
                Keys("{Esc}");
            Keys("{Esc}");
        });
        QVERIFY(!CariSupplier(search, d));
        // Closing without a choice returns false and nulls the key.
        QVERIFY(d.idsupplier.isNull());
    }

    void pickerButtonsFollowTheRightToOpen()
    {
        // No rights at all, the supplier menu included.
        MasterDatabase::LoginWith(THakSet{});
        TUser.Akses[TfrmDataSupplier::MenuId] = THakSet{};
        TDataSupplier d;
        bool buttons = true;
        WhenModalOpens("TfrmDataSupplier", [&buttons](QWidget* modal) {
            // Records whether the button panel is shown, then closes the chooser.
            buttons = !static_cast<TfrmData*>(modal)->pnlButton->isHidden();
            Keys("{Esc}");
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
        WhenModalOpens("TfrmDataKategoriBarang", [](QWidget* modal) {
            auto* picker = qobject_cast<TfrmDataKategoriBarang*>(modal);
            // The filter passed to CariKategori keeps only the Jasa row in the list, while the
            // tree still shows both top-level categories.
            QTRY_COMPARE(picker->qryDaftar->recordCount(), 1);
            QCOMPARE(picker->tvHierarki->topLevelItemCount(), 2);
            // Ctrl+Enter chooses the current row.
            Keys("{Ctrl+Enter}");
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
        // The chooser opened by CariKaryawan searches for k031 and takes that row.
        WhenPickerOpens("TfrmDataKaryawan", "k031");
        QVERIFY(CariKaryawan("", d));
        QCOMPARE(d.idkaryawan, QVariant(31));
        QCOMPARE(d.nama, QString("Dewi"));
        QCOMPARE(d.jabatan, QString("Akuntan"));
        QCOMPARE(d.idjabatan, QVariant(31));
        // As with BacaKaryawan, the department key comes back as a string.
        QCOMPARE(d.iddepartemen, QString("31"));
        QCOMPARE(d.namadepartemen, QString("Keuangan"));
    }
};

// QTEST_MAIN provides the QApplication the windows need.
QTEST_MAIN(TestMasterWindows)
#include "tst_masterwindows.moc"

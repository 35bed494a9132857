#include "../../db/tst_stockcard_database.h"
#include "ScriptedMessages.h"
#include "access/TUser.h"
#include "db/KwTransaction.h"
#include "db/Numbering.h"
#include "db/SettingStore.h"
#include "db/TypeUnit.h"
#include "framework/ui/KwDBGrid.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/TfrmSettingProgram.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Opens the dialog without its modal loop, as exec() would show it.
std::unique_ptr<TfrmSettingProgram> openDialog()
{
    auto d = std::make_unique<TfrmSettingProgram>();
    d->show();
    return d;
}

int rowOf(TfrmSettingProgram& d, const QString& tabel)
{
    for (int r = 0; r < d.qryNota->recordCount(); ++r)
        if (d.qryNota->valueAt(r, d.qryNota->fieldIndex("tabel")).toString() == tabel)
            return r;
    return -1;
}

// Types a prefix into the grid's "Awalan Nota" cell of a row and leaves the row.
void editPrefix(TfrmSettingProgram& d, int row, const QString& prefix)
{
    QAbstractItemModel* model = d.dbgNota->model();
    const int column = d.dbgNota->columnOfField("prefix");
    QVERIFY(model->flags(model->index(row, column)) & Qt::ItemIsEditable);
    QVERIFY(!(model->flags(model->index(row, d.dbgNota->columnOfField("noakhir"))) & Qt::ItemIsEditable));
    QVERIFY(model->setData(model->index(row, column), prefix));
    d.dbgNota->setCurrentIndex(model->index(row == 0 ? 1 : 0, column)); // leaving the row posts it
}

QString storedLogo()
{
    return testdb::Value("select ifnull(length(nilai), 'NULL') from setting where nama='logo'");
}
} // namespace

// The program settings dialog driven through its widgets.
class TestSettingProgram : public QObject
{
    Q_OBJECT
    QString m_db;

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        m_db = testdb::Install("settingprog");
        testdb::Exec("DELETE FROM tempnomor");
        TUser.clear();
        TUser.IdUser = 1;
        TUser.Akses[3] = THakSet{haStatus};
    }
    void cleanupTestCase()
    {
        if (!m_db.isEmpty())
            testdb::Remove(m_db);
        TUser.clear();
    }

    void freshDatabaseShowsFourteenCounters()
    {
        auto d = openDialog();
        QCOMPARE(d->qryNota->recordCount(), 14);
        QCOMPARE(testdb::Value("select sum(noakhir) from tempnomor"), QString("0"));
        QCOMPARE(d->pgcSetting->currentWidget(), d->tsPerusahaan);
        QCOMPARE(d->pgcSetting->tabText(1), QString("Nota"));
    }

    void prefixEditUsedByNextNumber()
    {
        ScriptedMessages messages;
        auto d = openDialog();
        const int row = rowOf(*d, "ReturKeluar");
        QVERIFY(row >= 0);
        editPrefix(*d, row, "RX");
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join("; ")));
        d->reject(); // prefix edits stay even when the dialog is cancelled
        KwTransaction t;
        QCOMPARE(Numbering::Draw("ReturKeluar"), QString("RX0000001"));
        t.Commit();
    }

    void duplicatePrefixRefused()
    {
        ScriptedMessages messages;
        auto d = openDialog();
        const int row = rowOf(*d, "ReturKeluar");
        const QString taken = testdb::Value(
            "select prefix from tempnomor where tabel<>'ReturKeluar' and prefix is not null limit 1");
        editPrefix(*d, row, taken);
        QVERIFY2(messages.last().startsWith("Terjadi duplikasi data"), qPrintable(messages.last()));
        QCOMPARE(testdb::Value("select prefix from tempnomor where tabel='ReturKeluar'"), QString("RX"));
        d->qryNota->cancel();
    }

    void requiredCompanyFields_data()
    {
        QTest::addColumn<QString>("nama");
        QTest::addColumn<QString>("alamat");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << "  "
                                 << "Jl. Mawar"
                                 << "Nama perusahaan harus diisi";
        QTest::newRow("no address") << "Toko"
                                    << " \n "
                                    << "Alamat Kantor harus diisi";
    }
    void requiredCompanyFields()
    {
        QFETCH(QString, nama);
        QFETCH(QString, alamat);
        QFETCH(QString, message);
        ScriptedMessages messages;
        auto d = openDialog();
        d->edtNama->setText(nama);
        d->memAlamat->setPlainText(alamat);
        d->btnOK->click();
        QCOMPARE(messages.last(), message);
        QVERIFY(d->isVisible());
    }

    void logoSavedAndCleared()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("logo.jpg");
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(file, "JPG"));

        ScriptedMessages messages;
        messages.queueFile(file);
        auto d = openDialog();
        d->edtNama->setText("Toko Maju");
        d->memAlamat->setPlainText("Jl. Mawar 1\nBandung");
        d->edtTelp->setText("022-1234");
        QTest::mouseClick(d->lblLogo, Qt::LeftButton);
        QVERIFY(!d->Logo().isNull());
        d->btnOK->click();
        QVERIFY2(!d->isVisible(), qPrintable(messages.texts().join("; ")));
        QVERIFY(storedLogo() != "NULL");

        Company[cpNama].clear();
        LogoStream.clear();
        auto again = openDialog();
        QCOMPARE(again->edtNama->text(), QString("Toko Maju"));
        // The store keeps one line per field: the address lines are joined, none is lost.
        QCOMPARE(again->memAlamat->toPlainText(), QString("Jl. Mawar 1, Bandung"));
        QCOMPARE(again->Logo().size(), QSize(40, 20));
        again->btnHapusLogo->click();
        QVERIFY(again->Logo().isNull());
        again->btnOK->click();
        QCOMPARE(storedLogo(), QString("NULL"));
        QVERIFY(LogoStream.isEmpty());

        auto third = openDialog();
        QVERIFY(third->Logo().isNull());
    }

    void refusedWithoutRight()
    {
        ScriptedMessages messages;
        TUser.Akses[3] = THakSet();
        QCOMPARE(ShowSettingProgram(), int(QDialog::Rejected));
        QCOMPARE(messages.last(), QString("Anda tidak diperkenankan mengakses menu ini"));
        TUser.Akses[3] = THakSet{haStatus};
    }
};

QTEST_MAIN(TestSettingProgram)
#include "tst_settingprogram.moc"

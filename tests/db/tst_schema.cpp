/*
 * Tests database creation, seed rows, rights and the upgrade run at start against a real server by
 * reading its information_schema and table rows. initTestCase creates one shared database, m_name,
 * for the read-only checks; KwDB stays connected to whatever database was created or connected
 * last. Slots run in declaration order, so the checks up to foreignKeysRefuseAndCascade use the
 * shared database. The later tests each create and drop their own database through createFresh,
 * and the last one reconnects to m_name. The expected catalogue comes from a text file, and each
 * catalogue line is a string whose separator character marks what kind of object it describes.
 */
#include "ScriptedMessages.h"
#include "TestServer.h"
#include "access/EnsureRights.h"
#include "db/DatabaseCreator.h"
#include "db/KwDBModule.h"
#include "db/SchemaUpgrade.h"
#include "db/SqlScripts.h"

#include <QFile>
#include <QSet>
#include <QtTest>

// Creation, seed rows, rights and the upgrade at start, checked against the server's
// catalogue and rows.
class TestSchema : public QObject
{
    Q_OBJECT

    TKwDB* m_db = nullptr;
    QString m_name; // the database created once for the read-only checks

    // Reconnects the KwDB connection to the given database with the test server's host, user, port
    // and password.
    void connectTo(const QString& database)
    {
        KwDB->Reconnect(TestServer::host(), TestServer::user(), TestServer::port(), database,
                        TestServer::password());
    }

    // A freshly created database of its own (dropped by the caller).
    QString createFresh(const QString& prefix)
    {
        // The suffix is the current milliseconds modulo 100000000, at most eight digits, so
        // repeated runs get different names; any leftover of that name is dropped first. The
        // connection goes to "mysql" because the new database does not exist yet, and Create
        // leaves the connection on the new database.
        const QString name = prefix + "_" + QString::number(QDateTime::currentMSecsSinceEpoch() % 100000000);
        TestServer::dropDatabase(name);
        connectTo("mysql");
        DatabaseCreator::Create(name);
        return name;
    }

    // Returns the first column of every result row as text, in the order the server returns them.
    QStringList column(const QString& sql)
    {
        QStringList values;
        QSqlQuery q = RunQuery(sql);
        while (q.next())
            values << q.value(0).toString();
        return values;
    }

    // The catalogue of a database in the format of tst_schema_catalogue.txt.
    QSet<QString> catalogue(const QString& database)
    {
        // The database name is passed as a quoted literal; the result is a set, so line order does
        // not matter and duplicate lines merge.
        const QString schema = "'" + database + "'";
        QSet<QString> lines;
        auto add = [&](const QString& sql) {
            for (const QString& line : column(sql))
                lines << line;
        };
        // Table lines: name, then '!', engine, collation and create options.
        add("select concat(table_name,'!',engine,'|',table_collation,'|',create_options) "
            "from information_schema.tables where table_schema=" +
            schema);
        // Column order lines: table, then '@' and its columns in ordinal order, so a reordered
        // column changes the line.
        add("select concat(table_name,'@',group_concat(column_name order by ordinal_position)) "
            "from information_schema.columns where table_schema=" +
            schema + " group by table_name");
        // Column detail lines; ifnull turns a NULL default into an empty string, because MySQL's
        // concat returns NULL when any argument is NULL and the whole line would otherwise be
        // lost.
        add("select concat(table_name,'.',column_name,'|',column_type,'|',is_nullable,'|',"
            "ifnull(column_default,''),'|',extra) from information_schema.columns where table_schema=" +
            schema);
        // Index lines: table#index, whether it is non-unique, and its columns in index order.
        add("select concat(table_name,'#',index_name,'|',non_unique,'|',"
            "group_concat(column_name order by seq_in_index)) from information_schema.statistics "
            "where table_schema=" +
            schema + " group by table_name,index_name,non_unique");
        // Foreign key lines: table>constraint, the column, the referenced table.column, then the
        // delete and update rules from referential_constraints.
        add("select "
            "concat(k.table_name,'>',k.constraint_name,'|',k.column_name,'|',k.referenced_table_name,'.',"
            "k.referenced_column_name,'|',r.delete_rule,'|',r.update_rule) "
            "from information_schema.key_column_usage k join information_schema.referential_constraints r "
            "on r.constraint_schema=k.constraint_schema and r.table_name=k.table_name "
            "and r.constraint_name=k.constraint_name "
            "where k.table_schema=" +
            schema + " and k.referenced_table_name is not null");
        return lines;
    }

    QSet<QString> expectedCatalogue()
    {
        // The file is found through TOKORA_SOURCE_DIR, and qFatal stops the whole run when it is
        // missing; empty lines and lines starting with '#' are skipped, and index lines cannot
        // start with '#' because they begin with a table name.
        QFile file(qEnvironmentVariable("TOKORA_SOURCE_DIR") + "/tests/db/tst_schema_catalogue.txt");
        if (!file.open(QIODevice::ReadOnly))
            qFatal("catalogue file missing");
        QSet<QString> lines;
        for (const QString& line : QString::fromUtf8(file.readAll()).split('\n'))
            if (!line.isEmpty() && !line.startsWith('#'))
                lines << line;
        return lines;
    }

private slots:
    void initTestCase()
    {
        TOKORA_REQUIRE_SERVER();
        m_db = new TKwDB(this);
        m_name = createFresh("schema");
    }

    void cleanupTestCase()
    {
        if (!m_name.isEmpty())
            TestServer::dropDatabase(m_name);
    }

    void creationGivesTheCatalogue()
    {
        const QSet<QString> expected = expectedCatalogue();
        const QSet<QString> actual = catalogue(m_name);
        // Differences are taken both ways and sorted so that the warning lists every missing and
        // unexpected line in a stable order before the check fails.
        QStringList missing = (expected - actual).values();
        QStringList extra = (actual - expected).values();
        missing.sort();
        extra.sort();
        if (!missing.isEmpty() || !extra.isEmpty())
            qWarning().noquote() << "missing:\n"
                                 << missing.join('\n') << "\nunexpected:\n"
                                 << extra.join('\n');
        QVERIFY(missing.isEmpty() && extra.isEmpty());
        // The table count is also checked, so a table whose lines all happen to match another's
        // still shows up.
        QCOMPARE(column("select count(*) from information_schema.tables where table_schema='" + m_name + "'"),
                 QStringList{"54"});
    }

    void creationLeavesTheConnectionOnTheDatabase()
    {
        // Both the server's current database and the name the connection holds must be the new
        // database after creation.
        QCOMPARE(KwDB->GetString("select database()"), m_name);
        QCOMPARE(KwDB->Database(), m_name);
    }

    void seedRows_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("jenistransaksi")
            << "select concat(id,':',jenistransaksi) from jenistransaksi order by id"
            << QStringList{"1:Penjualan",
                           "2:Pembelian",
                           "3:Mutasi Barang",
                           "4:Penyesuaian",
                           "5:Retur Beli",
                           "6:Retur Jual",
                           "7:Pengembalian ke Supplier",
                           "8:Penukaran dari Supplier",
                           "9:Pengembalian dari Pelanggan",
                           "10:Penukaran ke Pelanggan"};
        QTest::newRow("user_level") << "select concat(idlevel,':',namalevel) from user_level order by idlevel"
                                    << QStringList{"1:Administrator", "2:Kasir"};
        // ifnull shows a missing employee id as '-', and "tgledit is not null" gives 1 when the
        // edit time was stamped.
        QTest::newRow("user")
            << "select concat_ws(':',iduser,uname,nama,ifnull(idkaryawan,'-'),pwd,idlevel,aktif,"
               "tgledit is not null) from `user` order by iduser"
            << QStringList{"1:admin:Administrator:-:d41d8cd98f00b204e9800998ecf8427e:1:1:1",
                           "2:kasir:Kasir:-:d41d8cd98f00b204e9800998ecf8427e:2:1:1"};
        QTest::newRow("pelanggan")
            << "select concat_ws(':',idpelanggan,noktp,nama,jeniskelamin,alamat,telp,pekerjaan,idharga,"
               "maxpiutang,ifnull(tgledit,'-')) from pelanggan"
            << QStringList{"1:Umum:Pelanggan Umum:Laki-laki:Umum:0:Umum:1:0.0000:-"};
        QTest::newRow("stoktaking_tipe")
            << "select concat(id,':',tipe) from stoktaking_tipe order by id"
            << QStringList{"1:Stok Awal", "2:Adjusment", "3:Hilang", "4:Ralat", "5:Stok Opname"};
        QTest::newRow("termin")
            << "select concat_ws(':',idtermin,termin,hari,bulan,tahun) from termin order by idtermin"
            << QStringList{"1:Tunai:0:0:0",           "2:Kredit 3 Hari:3:0:0",  "3:Kredit 7 Hari:7:0:0",
                           "4:Kredit 14 Hari:14:0:0", "5:Kredit 1 Bulan:0:1:0", "6:Kredit 3 Bulan:0:3:0",
                           "7:Kredit 6 Bulan:0:6:0",  "8:Kredit 1 Tahun:0:0:1"};
        // The seed script empties applog after the stamp is written.
        QTest::newRow("applog") << "select count(*) from applog" << QStringList{"0"};
        // Every document kind has its counter from the start.
        QTest::newRow("tempnomor")
            << "select concat_ws(':',count(*),sum(noakhir),min(idnomor),max(idnomor)) from tempnomor"
            << QStringList{"14:0:1:14"};
        // Administrator level 1 holds all 30 menus with every flag set; level 2 holds only menu
        // 19.
        QTest::newRow("rights")
            << "select "
               "concat_ws(':',idlevel,count(*),sum(status),sum(tambah),sum(ubah),sum(hapus),sum(cetak),"
               "min(idmenu),max(idmenu)) from user_hakakses group by idlevel order by idlevel"
            << QStringList{"1:30:30:30:30:30:30:1:30", "2:1:1:1:1:1:1:19:19"};
        // The sum of four row counts is 0 only when all four tables are empty.
        QTest::newRow("empty tables")
            << "select (select count(*) from barang)+(select count(*) from kartu_stok)+"
               "(select count(*) from setting)+(select count(*) from gudang)"
            << QStringList{"0"};
    }

    void seedRows()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, rows);
        QCOMPARE(column(sql), rows);
    }

    void proceduresInstalled()
    {
        // Checked first so that an empty procedure script is reported as such, rather than as
        // routines missing on the server.
        QVERIFY2(!SqlScripts::Procedures().isEmpty(), "the program carries no procedure script");
        const QStringList names = column("select routine_name from information_schema.routines where "
                                         "routine_schema=database() and routine_type='PROCEDURE'");
        QVERIFY(names.contains("sp_kode"));
        QVERIFY(names.contains("sp_kartu_stok_terima"));
        QVERIFY(names.contains("sp_kartu_stok_penukaran_pelanggan"));
    }

    void foreignKeysRefuseAndCascade()
    {
        // A supplier, an item, a receipt and a return that names the receipt, for the foreign key
        // checks below.
        ExecSQL("insert into supplier (idsupplier, nama) values (1, 'S')");
        ExecSQL("insert into barang (kodebarang, nama, grup) values ('B1', 'Barang', 'Stok')");
        ExecSQL("insert into terima (nofaktur, idsupplier) values ('T1', 1)");
        ExecSQL("insert into returterima (noreturbeli, nofaktur) values ('R1', 'T1')");
        try {
            ExecSQL("delete from terima where nofaktur='T1'");
            QFAIL("a receipt named by a return was deleted");
        } catch (const EDatabaseError& e) {
            // 1451 is MySQL's code for deleting a row that a foreign key still references.
            QCOMPARE(e.code(), 1451);
        }
        ExecSQL("insert into orderbeli (noorder, idsupplier) values ('O1', 1)");
        ExecSQL("insert into orderbelidetail (noorder, nourut, kodebarang) values ('O1', 1, 'B1')");
        // Deleting the order cascades to its detail rows, which the count of 0 confirms.
        ExecSQL("delete from orderbeli where noorder='O1'");
        QCOMPARE(KwDB->GetInt("select count(*) from orderbelidetail"), 0);
        // nofaktur of goods out is unique but may stay NULL on several documents.
        ExecSQL("insert into keluar (nonota) values ('K1'), ('K2')");
        try {
            ExecSQL("update keluar set nofaktur='F' where nonota in ('K1','K2')");
            QFAIL("two goods-out documents share an invoice number");
        } catch (const EDatabaseError& e) {
            // 1062 is MySQL's duplicate-key code; the two rows were inserted without nofaktur, and
            // those NULLs did not clash.
            QCOMPARE(e.code(), 1062);
        }
        // Foreign key checks are off during cleanup so the tables can be emptied in any order, and
        // they are turned back on afterwards.
        ExecSQL("set foreign_key_checks=0");
        ExecSQL("delete from returterima");
        ExecSQL("delete from terima");
        ExecSQL("delete from keluar");
        ExecSQL("delete from barang");
        ExecSQL("delete from supplier");
        ExecSQL("set foreign_key_checks=1");
    }

    void failingScriptNamesItsStatement()
    {
        try {
            // Statements are split on "$$"; the first runs, the second names a table that does not
            // exist, and the error (MySQL 1146) carries the failing statement's text.
            SqlScripts::Run("select 1$$\nselect tidak_ada from tidak_ada$$ select 2", "$$");
            QFAIL("the script did not fail");
        } catch (const EScriptError& e) {
            QCOMPARE(e.code(), 1146);
            QCOMPARE(e.Statement().trimmed(), QString("select tidak_ada from tidak_ada"));
        }
    }

    void seedKeepsExchangeRows()
    {
        // A fresh database of its own, so running the seed again cannot disturb the shared one.
        const QString name = createFresh("schemaseed");
        ExecSQL("insert into penukaran_pelanggan (nopenukaranpelanggan) values ('PP1')");
        ExecSQL("insert into gudang (asalgudang) values ('Gudang')");
        SqlScripts::Run(DatabaseCreator::SeedScript());
        // Running the seed again keeps the exchange rows, empties gudang, leaves two users rather
        // than four, and ends with foreign key checks back on.
        QCOMPARE(KwDB->GetInt("select count(*) from penukaran_pelanggan"), 1);
        QCOMPARE(KwDB->GetInt("select count(*) from gudang"), 0);
        QCOMPARE(KwDB->GetInt("select count(*) from `user`"), 2);
        QCOMPARE(KwDB->GetInt("select @@foreign_key_checks"), 1);
        TestServer::dropDatabase(name);
    }

    void ensureRights()
    {
        const QString name = createFresh("schemarights");
        // Takes two administrator rights away, then adds level 3 holding a single partly set menu
        // row.
        ExecSQL("update user_hakakses set status=0, hapus=0 where idlevel=1 and idmenu in (3, 30)");
        ExecSQL("insert into user_level (idlevel, namalevel) values (3, 'Gudang')");
        ExecSQL("insert into user_hakakses (idlevel, idmenu, status, tambah) values (3, 5, 1, 1)");

        EnsureRights(1);
        EnsureRights(2);
        EnsureRights(3);
        // Calling EnsureRights twice for level 3 must not add rows a second time.
        EnsureRights(3);

        const QString summary = "select concat_ws(':',idlevel,count(*),sum(status),sum(tambah),sum(ubah),"
                                "sum(hapus),sum(cetak)) from user_hakakses group by idlevel order by idlevel";
        // Level 1 gets every flag back on all 30 menus; levels 2 and 3 are filled up to 30 rows
        // with the added rows all zero, so their sums stay at the flags they had before.
        QCOMPARE(column(summary), (QStringList{"1:30:30:30:30:30:30", "2:30:1:1:1:1:1", "3:30:1:1:0:0:0"}));
        QCOMPARE(KwDB->GetString("select concat(status,tambah,ubah,hapus,cetak) from user_hakakses "
                                 "where idlevel=3 and idmenu=5"),
                 QString("11000"));
        TestServer::dropDatabase(name);
    }

    void collectByStamp_data()
    {
        QTest::addColumn<QDateTime>("stamp");
        QTest::addColumn<bool>("procedures");
        QTest::addColumn<bool>("category");
        QTest::addColumn<bool>("returnUnit");
        QTest::addColumn<bool>("exchanges");
        auto at = [](int y, int m, int d, int h = 0, int min = 0) {
            return QDateTime(QDate(y, m, d), QTime(h, min));
        };
        // Without a stamp, or with one before the first cut-off, every change is collected and the
        // procedures are reinstalled.
        QTest::newRow("no stamp") << QDateTime() << true << true << true << true;
        QTest::newRow("before all") << at(2015, 11, 25, 23, 59) << true << true << true << true;
        // From the first cut-off on, the procedures and the category change drop out; the
        // return-unit and exchange changes go with the two later cut-offs.
        QTest::newRow("on the first date") << at(2015, 11, 26) << false << false << true << true;
        QTest::newRow("1 January 2016") << at(2016, 1, 1) << false << false << true << true;
        QTest::newRow("26 January 2016") << at(2016, 1, 26, 12) << false << false << false << true;
        QTest::newRow("27 January 2016") << at(2016, 1, 27) << false << false << false << false;
        // A current stamp collects nothing.
        QTest::newRow("current") << QDateTime::currentDateTime() << false << false << false << false;
    }

    void collectByStamp()
    {
        QFETCH(QDateTime, stamp);
        QFETCH(bool, procedures);
        QFETCH(bool, category);
        QFETCH(bool, returnUnit);
        QFETCH(bool, exchanges);
        const SchemaUpgrade::Plan plan = SchemaUpgrade::Collect(stamp);
        const QString all = plan.Statements.join('\n');
        QCOMPARE(plan.ReinstallProcedures, procedures);
        QCOMPARE(all.contains("ADD COLUMN idparent"), category);
        QCOMPARE(all.contains("`returterima_detail`"), returnUnit);
        QCOMPARE(all.contains("CREATE TABLE IF NOT EXISTS `penukaran_supplier_standart`"), exchanges);
        QCOMPARE(all.contains("\"14\",\"TukarSupplier\",0,\"PS\""), exchanges);
        // Without the exchange changes, each remaining change is exactly one statement: one row
        // with only the return-unit change must give one statement.
        if (!exchanges)
            QVERIFY(plan.Statements.size() == int(category) + int(returnUnit));
    }

    void upgradeOfAFreshDatabase()
    {
        const QString name = createFresh("schemaupgrade");
        // A freshly created database has no stamp, because the seed script empties applog.
        QVERIFY(!SchemaUpgrade::ReadStamp().isValid());

        const SchemaUpgrade::Result first = SchemaUpgrade::Run();
        QVERIFY(first.Collected > 0);
        // One applog row is written, with a hash 32 characters long.
        QCOMPARE(KwDB->GetString("select concat_ws(':',aid,aname,aver,length(h)) from applog"),
                 QString("1:tokorav2:2.0:32"));
        QVERIFY(SchemaUpgrade::ReadStamp().isValid());
        // The exchange counters, and the counters of every other kind.
        QCOMPARE(
            column("select concat_ws(':',idnomor,tabel,noakhir,prefix) from tempnomor where idnomor > 12"),
            (QStringList{"13:TukarPelanggan:0:PP", "14:TukarSupplier:0:PS"}));
        QCOMPARE(KwDB->GetInt("select count(*) from tempnomor"), 14);
        QCOMPARE(KwDB->GetInt("select count(*) from jenistransaksi"), 10);
        // The schema was already current: what failed is what already took effect.
        for (const QString& error : first.Errors)
            QVERIFY2(error.contains("Duplicate", Qt::CaseInsensitive), qPrintable(error));

        const QDateTime stamp = SchemaUpgrade::ReadStamp();
        const SchemaUpgrade::Result second = SchemaUpgrade::Run();
        // With the stamp now written, a second run collects nothing, leaves the stamp as it was
        // and adds no second applog row.
        QCOMPARE(second.Collected, 0);
        QCOMPARE(SchemaUpgrade::ReadStamp(), stamp);
        QCOMPARE(KwDB->GetInt("select count(*) from applog"), 1);
        TestServer::dropDatabase(name);
    }

    void upgradeOfAnOldDatabase()
    {
        const QString name = createFresh("schemaold");
        // The shape of a database from before the exchanges and category tree.
        ExecSQL("set foreign_key_checks=0");
        // Foreign key checks are off while the exchange tables are dropped, so they can go in any
        // order.
        for (const char* table :
             {"penukaran_pelanggan", "penukaran_pelanggan_bs", "penukaran_pelanggan_standart",
              "penukaran_supplier", "penukaran_supplier_bs", "penukaran_supplier_standart"})
            ExecSQL(QString("drop table `%1`").arg(table));
        ExecSQL("set foreign_key_checks=1");
        // The category column, the nullable return unit, transaction kinds 7 to 10 and two indexes
        // are taken away, and the database is stamped before the first cut-off.
        ExecSQL("alter table kategori drop column idparent");
        ExecSQL("alter table returterima_detail modify idsatuan int(11) not null");
        ExecSQL("delete from jenistransaksi where id > 6");
        ExecSQL("alter table keluar drop index noorderkeluar");
        ExecSQL("alter table terima drop index noorder");
        ExecSQL("insert into applog (aid, aname, aver, aupdate) values (1, 'tokorav2', '2.0', '2015-06-01')");

        SchemaUpgrade::Run();

        const QSet<QString> expected = expectedCatalogue();
        const QSet<QString> actual = catalogue(name);
        QStringList missing = (expected - actual).values();
        missing.sort();
        // Only missing lines are checked; the old database may keep extra lines that the upgrade
        // does not remove.
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join('\n')));
        QCOMPARE(KwDB->GetInt("select count(*) from jenistransaksi"), 10);
        // After the run the stamp lies past the last cut-off in collectByStamp_data.
        QVERIFY(SchemaUpgrade::ReadStamp() > QDateTime(QDate(2016, 1, 27), QTime(0, 0)));
        TestServer::dropDatabase(name);
    }

    void upgradeFromFirstOfJanuary2016()
    {
        const QString name = createFresh("schemajan");
        // The category column is dropped and the stamp falls between the first and second
        // cut-offs.
        ExecSQL("alter table kategori drop column idparent");
        ExecSQL("insert into applog (aid, aname, aver, aupdate) values (1, 'tokorav2', '2.0', '2016-01-01')");
        const SchemaUpgrade::Result result = SchemaUpgrade::Run();
        // The run collects exactly what Collect plans for that stamp.
        QCOMPARE(result.Collected,
                 SchemaUpgrade::Collect(QDateTime(QDate(2016, 1, 1), QTime(0, 0))).Statements.size());
        // The category change belongs to an earlier date and is not made again.
        QCOMPARE(KwDB->GetInt("select count(*) from information_schema.columns where table_schema=database() "
                              "and table_name='kategori' and column_name='idparent'"),
                 0);
        // The exchange counters 13 and 14 were still added.
        QCOMPARE(KwDB->GetInt("select count(*) from tempnomor where idnomor in (13, 14)"), 2);
        TestServer::dropDatabase(name);
    }

    // A database whose procedures an older program installed gets the program's own at the
    // next start, whatever its stamp says.
    void upgradeReplacesProceduresOfAnOlderProgram()
    {
        const QString name = createFresh("schemaproc");
        // A fresh database starts with current procedures; sp_kode is then replaced by a stub that
        // returns 'X', and another procedure is dropped.
        QVERIFY(SchemaUpgrade::ProceduresCurrent());
        ExecSQL("DROP PROCEDURE sp_kode");
        ExecSQL("CREATE PROCEDURE sp_kode(IN tabel2 VARCHAR(30), OUT kode2 VARCHAR(20)) BEGIN SET kode2 = "
                "'X'; END");
        ExecSQL("DROP PROCEDURE sp_kartu_stok_tulis");
        QVERIFY(!SchemaUpgrade::ProceduresCurrent());

        SchemaUpgrade::Run();

        QVERIFY(SchemaUpgrade::ProceduresCurrent());
        ExecSQL("CALL sp_kode('Terima', @k)");
        // The reinstalled sp_kode draws the first Terima number from the seeded counter, which
        // shows the stub is gone.
        QCOMPARE(KwDB->GetString("SELECT @k"), QString("RI0000001"));
        TestServer::dropDatabase(name);
        // Returns the connection to the shared database, since this test's database was just
        // dropped.
        connectTo(m_name);
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"

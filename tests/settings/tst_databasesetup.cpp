// What the database settings dialog tells after "Buat Database": how other computers reach the
// new database, as far as the server really lets them.

#include "settings/DatabaseSetup.h"
#include "util/KwFunctions.h"

#include <QtTest>

class TestDatabaseSetup : public QObject
{
    Q_OBJECT

private slots:
    void createdMessage_data()
    {
        QTest::addColumn<bool>("builtin");
        QTest::addColumn<QString>("bindAddress");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QStringList>("lines"); // after "Database berhasil dibuat."

        const QStringList computerName{"Agar komputer lain bisa terkoneksi dengan database ini,",
                                       "setting Nama Server diisi dengan " + ComputerName()};
        const QStringList servedPassword{"Password server bawaan diketahui setiap salinan",
                                         "program: siapa pun di jaringan ini yang memakai",
                                         "Tokora dapat membuka dan mengubah database ini."};
        QTest::newRow("built-in, this computer only")
            << true << "127.0.0.1"
            << "localhost" << QStringList{"Server bawaan hanya melayani komputer ini;",
                                          "komputer lain belum bisa terkoneksi.",
                                          "Untuk melayani komputer lain: isi alamat=0.0.0.0",
                                          "di bagian [server_bawaan] setting.ini, lalu tutup dan",
                                          "buka kembali semua program Tokora di komputer ini",
                                          "(atau: tokora-admin server start --listen 0.0.0.0).",
                                          "Password server bawaan diketahui setiap salinan",
                                          "program: bila server melayani jaringan, siapa pun",
                                          "di jaringan itu yang memakai Tokora dapat membuka",
                                          "dan mengubah database ini."};
        QTest::newRow("built-in, serving the network") << true << "0.0.0.0"
                                                       << "localhost" << computerName + servedPassword;
        QTest::newRow("built-in, serving one address") << true << "192.168.1.5"
                                                       << "127.0.0.1" << computerName + servedPassword;
        QTest::newRow("a service on every network") << false << ""
                                                    << "localhost" << computerName;
        QTest::newRow("a service for this computer only")
            << false << "127.0.0.1"
            << "localhost"
            << QStringList{"Server database ini hanya melayani komputer ini",
                           "(bind-address 127.0.0.1); komputer lain baru bisa",
                           "terkoneksi setelah setting server tersebut diubah."};
        QTest::newRow("a server on another computer")
            << false << "0.0.0.0"
            << "db-toko"
            << QStringList{"Komputer lain terkoneksi dengan setting yang sama:",
                           "Nama Server db-toko, Port 3306"};
    }

    void createdMessage()
    {
        QFETCH(bool, builtin);
        QFETCH(QString, bindAddress);
        QFETCH(QString, host);
        QFETCH(QStringList, lines);
        QCOMPARE(DatabaseSetup::CreatedMessage(builtin, bindAddress, host, 3306).split("\r\n"),
                 QStringList{"Database berhasil dibuat."} + lines);
    }
};

QTEST_GUILESS_MAIN(TestDatabaseSetup)
#include "tst_databasesetup.moc"

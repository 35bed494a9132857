/*
 * Checks that TKwTextFinder::foundIn gives the same answer as QString::contains, first on chosen
 * rows and then on many random draws. The chosen rows cover an empty needle, an empty text, a
 * needle longer than the text, matches at the start and the end, near misses, repeated prefixes
 * and a non-ASCII character.
 */
#include "util/KwTextFinder.h"

#include <QRandomGenerator>
#include <QtTest>

// The list search's finder gives what QString::contains gives: at every position, with needles
// of every length, also where the text ends part-way through the eight positions tried at once.
class TestKwTextFinder : public QObject
{
    Q_OBJECT

private slots:
    void found_data()
    {
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        // An empty needle counts as found, as it does with QString::contains.
        QTest::newRow("empty needle") << ""
                                      << "ABC" << true;
        QTest::newRow("empty text") << "A"
                                    << "" << false;
        QTest::newRow("longer than the text") << "ABCD"
                                              << "ABC" << false;
        QTest::newRow("whole text") << "ABC|"
                                    << "ABC|" << true;
        QTest::newRow("one character, last") << "Z"
                                             << "0123456789ABCDEFZ" << true;
        QTest::newRow("two characters across a field") << "A|B"
                                                       << "XXXXXXXXXXA|B|" << true;
        QTest::newRow("at the very end") << "4242|"
                                         << "BRG004242|BARANG NOMOR 4242|" << true;
        // At both places the first and last characters line up (N and 2, then N and 1) but the
        // middle does not, so checking only the ends would give a false match.
        QTest::newRow("first and last fit, middle not") << "NOMOR 4242"
                                                        << "NOMAR 4242|NOMOR 4241|" << false;
        // The only match sits at the very end, after many overlapping partial starts made of A's.
        QTest::newRow("repeated characters") << "AAAB"
                                             << "AAAAAAAAAAAAAAAAAAAAAAAAB" << true;
        QTest::newRow("not there") << "KOPI"
                                   << "BARANG NOMOR 1|MERK A|1250.5|" << false;
        QTest::newRow("beyond Latin") << "É|"
                                      << "KILOGRAM É|" << true;
    }
    void found()
    {
        QFETCH(QString, needle);
        QFETCH(QString, text);
        QFETCH(bool, found);
        QCOMPARE(TKwTextFinder(needle).foundIn(text), found);
    }

    // Many texts and needles drawn from a small alphabet, so that near misses abound.
    void agreesWithContains()
    {
        // A fixed seed makes every run draw the same texts, so a failure can be repeated.
        QRandomGenerator random(20260313);
        auto draw = [&random](int length) {
            QString s;
            for (int i = 0; i < length; ++i)
                s += QChar(u"AB|1"[random.bounded(4)]);
            return s;
        };
        for (int round = 0; round < 20000; ++round) {
            // Text lengths of 0 to 39 and needle lengths of 1 to 6 include texts shorter than the
            // needle and ends that fall part-way through a block of eight.
            const QString text = draw(random.bounded(40));
            const QString needle = draw(1 + random.bounded(6));
            QCOMPARE(TKwTextFinder(needle).foundIn(text), text.contains(needle));
        }
    }
};

QTEST_GUILESS_MAIN(TestKwTextFinder)
#include "tst_kwtextfinder.moc"

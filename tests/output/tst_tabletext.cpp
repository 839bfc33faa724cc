// The value table as clipboard text, byte for byte.
#include "output/core/TableText.h"

#include "base/core/NumText.h"

#include <QtTest>

namespace {
QString hhmm(int32_t t) {
    return NumText::Pattern(t / 3600 % 24, 2) + QLatin1Char(':') + NumText::Pattern(t % 3600 / 60, 2);
}
TableTextInput input(const QByteArray& file, bool two, int first, int last) {
    TableTextInput in;
    in.valuesFile = file;
    in.twoChannel = two;
    in.intervallZeit = 60;
    in.startSekunde = 8 * 3600;
    in.ersterWert = first;
    in.letzterWert = last;
    in.formatZeit = hhmm;
    in.locale = QLocale::c();
    return in;
}
}  // namespace

class TstTableText : public QObject {
    Q_OBJECT
private slots:
    void table_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("two");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("expected");
        const QByteArray two("0,21.3\r\n1,18.9\r\n0,21.5\r\n1,19\r\n0,21.7\r\n1,19.1\r\n");
        QTest::newRow("two channels, range 2 to 3")
            << two << true << 2 << 3 << QStringLiteral("2\t08:01\t21.5\t19.0\r3\t08:02\t21.7\t19.1\r");
        QTest::newRow("range 1 to 1") << two << true << 1 << 1 << QStringLiteral("1\t08:00\t21.3\t18.9\r");
        QTest::newRow("range beyond the end") << two << true << 4 << 9 << QString();
        QTest::newRow("one channel on channel 1")
            << QByteArray("0,20.5\r\n0,-5.26\r\n-1\r\n") << false << 1 << 2 << QStringLiteral("1\t08:00\t20.5\r2\t08:01\t-5.3\r");
        QTest::newRow("one channel on channel 2: fourth column")
            << QByteArray("1,20.5\r\n1,21\r\n") << false << 1 << 2 << QStringLiteral("1\t08:00\t\t20.5\r2\t08:01\t\t21.0\r");
        QTest::newRow("end mark stops")
            << QByteArray("0,1\r\n-1\r\n0,2\r\n") << false << 1 << 9 << QStringLiteral("1\t08:00\t1.0\r");
        QTest::newRow("cut two-channel measurement keeps its first value")
            << QByteArray("0,1\r\n1,2\r\n0,3\r\n-1\r\n") << true << 1 << 9 << QStringLiteral("1\t08:00\t1.0\t2.0\r2\t08:01\t3.0\t");
        QTest::newRow("damaged record ends the table")
            << QByteArray("0,1\r\nx,2\r\n0,3\r\n") << false << 1 << 9 << QStringLiteral("1\t08:00\t1.0\r");
        QByteArray many;
        for (int i = 0; i < 1000; ++i) many += "0,1.5\r\n";
        QTest::newRow("four-digit numbers stay whole")
            << many << false << 1000 << 1000 << QStringLiteral("1000\t00:39\t1.5\r");
    }
    void table() {
        QFETCH(QByteArray, file);
        QFETCH(bool, two);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QString, expected);
        QCOMPARE(TableText(input(file, two, first, last)), expected);
    }

    void timeAdvancesByRoundedInterval() {
        // 1.5 s: the running second is taken to the nearest even whole number each time.
        TableTextInput in = input(QByteArray("0,1\n0,1\n0,1\n"), false, 1, 3);
        in.intervallZeit = 1.5;
        in.startSekunde = 0;
        in.formatZeit = [](int32_t t) { return QString::number(t); };
        QCOMPARE(TableText(in), QStringLiteral("1\t0\t1.0\r2\t2\t1.0\r3\t4\t1.0\r"));
    }

    void regionalSeparator() {
        TableTextInput in = input(QByteArray("0,21.25\r\n"), false, 1, 1);
        in.locale = QLocale(QLocale::German, QLocale::Germany);
        QCOMPARE(TableText(in), QStringLiteral("1\t08:00\t21,3\r"));
    }
};

QTEST_APPLESS_MAIN(TstTableText)
#include "tst_tabletext.moc"

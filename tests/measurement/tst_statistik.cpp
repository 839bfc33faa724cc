// Minimum, maximum and average folded value by value, and the time labels.
#include "base/core/V.h"
#include "measurement/core/RunStatistics.h"

#include <QtTest>

#include <limits>

class TstStatistics : public QObject {
    Q_OBJECT
private slots:
    void runOfThreeValues() {
        V v;
        v.MittelWert[0] = 99;  // average of an earlier series
        RunStatistics::ResetStatistik(v);
        QCOMPARE(v.MittelWert[0], 99.0);  // not reset
        const double values[] = {20.0, 22.5, 21.0};
        for (double x : values) {
            v.MessZaehler += 1;
            RunStatistics::UpdateStatistik(v, 0, x);
            if (v.MessZaehler == 1) QCOMPARE(v.MittelWert[0], 99.0);  // first formed at the second value
        }
        QCOMPARE(v.MinWert[0], 20.0);
        QCOMPARE(v.MaxWert[0], 22.5);
        QCOMPARE(v.MittelWert[0], 63.5 / 3);
        QCOMPARE(v.MinWert[1], 1150.0);  // the other channel untouched
    }

    void limitsAsStartValues_data() {
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::newRow("1200 keeps the minimum") << 1200.0 << 1150.0 << 1200.0;
        QTest::newRow("-250 keeps the maximum") << -250.0 << -250.0 << -200.0;
        QTest::newRow("25 replaces both") << 25.0 << 25.0 << 25.0;
    }
    void limitsAsStartValues() {
        QFETCH(double, first);
        QFETCH(double, min);
        QFETCH(double, max);
        V v;
        v.MinWert[1] = 3;
        v.MaxWert[1] = 4;
        v.SummeWerte[1] = 5;
        RunStatistics::ResetStatistik(v);
        QCOMPARE(v.SummeWerte[1], 0.0);
        v.MessZaehler = 1;
        RunStatistics::UpdateStatistik(v, 1, first);
        QCOMPARE(v.MinWert[1], min);
        QCOMPARE(v.MaxWert[1], max);
    }

    void formatZeit_data() {
        QTest::addColumn<int>("t");
        QTest::addColumn<double>("step");
        QTest::addColumn<QString>("label");
        QTest::newRow("midnight") << 0 << 1.0 << "00:00:00";
        QTest::newRow("1:01:01 step 1") << 3661 << 1.0 << "01:01:01";
        QTest::newRow("1:01:01 step 60") << 3661 << 60.0 << "01:01";
        QTest::newRow("25 h wraps") << 90000 << 60.0 << "01:00";
        QTest::newRow("before midnight, step 59.9") << 86399 << 59.9 << "23:59:59";
        QTest::newRow("three days on") << 3 * 86400 + 7200 + 61 << 1.0 << "02:01:01";
        QTest::newRow("one second before 0") << -1 << 1.0 << "23:59:59";
        QTest::newRow("one hour before 0") << -3600 << 1.0 << "23:00:00";
        QTest::newRow("an hour and a second before 0") << -3601 << 1.0 << "22:59:59";
        QTest::newRow("lowest time") << std::numeric_limits<int>::min() << 1.0 << "20:45:52";
    }
    void formatZeit() {
        QFETCH(int, t);
        QFETCH(double, step);
        QFETCH(QString, label);
        QCOMPARE(RunStatistics::FormatZeit(t, step), label);
    }
};

QTEST_APPLESS_MAIN(TstStatistics)
#include "tst_statistik.moc"

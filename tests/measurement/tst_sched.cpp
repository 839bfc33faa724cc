// The MessTimer schedule: when values fall due after the start of a run.

#include "measurement/core/MessSchedule.h"

#include <QtTest>

using Zeiten = std::vector<int64_t>;
Q_DECLARE_METATYPE(Zeiten)

class TstSched : public QObject {
    Q_OBJECT
private slots:
    void faellig_data() {
        QTest::addColumn<double>("intervall");
        QTest::addColumn<Zeiten>("erwartet");
        QTest::newRow("60.0 s") << 60.0 << Zeiten{1000, 61000, 121000, 181000};
        QTest::newRow("90 s: one event after the 30 s rest") << 90.0 << Zeiten{1000, 91000, 181000, 271000};
        QTest::newRow("90.5 s rounds to 90 s") << 90.5 << Zeiten{1000, 91000, 181000, 271000};
        QTest::newRow("89.5 s rounds to 90 s (half to even)") << 89.5 << Zeiten{1000, 91000, 181000};
        QTest::newRow("91.5 s rounds to 92 s") << 91.5 << Zeiten{1000, 93000, 185000};
        QTest::newRow("120 s") << 120.0 << Zeiten{1000, 121000, 241000, 361000};
        QTest::newRow("0.5 s") << 0.5 << Zeiten{1000, 1500, 2000, 2500};
        QTest::newRow("0.1 s") << 0.1 << Zeiten{1000, 1100, 1200, 1300};
        QTest::newRow("0 s (a reopened 0.1 s series) runs at 0.1 s") << 0.0 << Zeiten{1000, 1100, 1200};
        QTest::newRow("59.9 s stays below a minute") << 59.9 << Zeiten{1000, 60900, 120800};
        QTest::newRow("32000 s") << 32000.0 << Zeiten{1000, 32001000};
    }
    void faellig() {
        QFETCH(double, intervall);
        QFETCH(Zeiten, erwartet);
        QCOMPARE(faelligeZeiten(intervall, int(erwartet.size())), erwartet);
    }

    void countdown() {
        // 90 s: events at 1 s (due), 31 s (countdown only), 91 s (due), 121 s, 181 s (due).
        const auto t = messTermine(90.0, 5);
        const std::vector<int64_t> ms{1000, 31000, 91000, 121000, 181000};
        const std::vector<bool> due{true, false, true, false, true};
        const std::vector<int32_t> zaehler{2, 1, 2, 1, 2};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(t[i].ms, ms[i]);
            QCOMPARE(t[i].faellig, bool(due[i]));
            QCOMPARE(t[i].minutenZaehler, zaehler[i]);
        }
        const MessTakt k = messTaktStart(90.0);
        QCOMPARE(k.IntervallMinuten, 1);
        QCOMPARE(k.IntervallRestMs, 30000);
        QCOMPARE(k.MinutenZaehler, 1);
        QCOMPARE(messTaktStart(30.0).MinutenZaehler, -1);
    }

    void keinDriftNach10000Intervallen() {
        // The grid is exact: the 10 001st due event of a 0.1 s run is 1000 s after the first.
        const auto z = faelligeZeiten(0.1, 10001);
        QCOMPARE(z.back() - z.front(), int64_t(1000000));
    }
};

QTEST_GUILESS_MAIN(TstSched)
#include "tst_sched.moc"

// The MessTimer schedule: when values fall due after the start of a run.

#include "measurement/core/RunSchedule.h"

#include <QtTest>
#include <functional>

using Times = std::vector<int64_t>;
Q_DECLARE_METATYPE(Times)

class TstSched : public QObject {
    Q_OBJECT
private slots:
    void due_data() {
        QTest::addColumn<double>("interval");
        QTest::addColumn<Times>("expected");
        QTest::newRow("60.0 s") << 60.0 << Times{1000, 61000, 121000, 181000};
        QTest::newRow("90 s: one event after the 30 s rest") << 90.0 << Times{1000, 91000, 181000, 271000};
        QTest::newRow("90.5 s rounds to 90 s") << 90.5 << Times{1000, 91000, 181000, 271000};
        QTest::newRow("89.5 s rounds to 90 s (half to even)") << 89.5 << Times{1000, 91000, 181000};
        QTest::newRow("91.5 s rounds to 92 s") << 91.5 << Times{1000, 93000, 185000};
        QTest::newRow("120 s") << 120.0 << Times{1000, 121000, 241000, 361000};
        QTest::newRow("0.5 s") << 0.5 << Times{1000, 1500, 2000, 2500};
        QTest::newRow("0.1 s") << 0.1 << Times{1000, 1100, 1200, 1300};
        QTest::newRow("0 s (a reopened 0.1 s series) runs at 0.1 s") << 0.0 << Times{1000, 1100, 1200};
        QTest::newRow("59.9 s stays below a minute") << 59.9 << Times{1000, 60900, 120800};
        QTest::newRow("32000 s") << 32000.0 << Times{1000, 32001000};
    }
    void due() {
        QFETCH(double, interval);
        QFETCH(Times, expected);
        QCOMPARE(dueTimes(interval, int(expected.size())), expected);
    }

    void countdown() {
        // 90 s: events at 1 s (due), 31 s (countdown only), 91 s (due), 121 s, 181 s (due).
        const auto t = dueEvents(90.0, 5);
        const std::vector<int64_t> ms{1000, 31000, 91000, 121000, 181000};
        const std::vector<bool> due{true, false, true, false, true};
        const std::vector<int32_t> counter{2, 1, 2, 1, 2};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(t[i].ms, ms[i]);
            QCOMPARE(t[i].due, bool(due[i]));
            QCOMPARE(t[i].minutenZaehler, counter[i]);
        }
        const Cadence k = cadenceStart(90.0);
        QCOMPARE(k.IntervallMinuten, 1);
        QCOMPARE(k.IntervallRestMs, 30000);
        QCOMPARE(k.MinutenZaehler, 1);
        QCOMPARE(cadenceStart(30.0).MinutenZaehler, -1);
    }

    // The timer as the run engine drives it, on a simulated clock: each event is handled
    // `late(i)` ms after the time the timer was asked for.
    static std::vector<int64_t> handled(double interval, int events, const std::function<int64_t(int)>& late,
                                           std::vector<int64_t>* dueAt = nullptr) {
        Cadence tick = cadenceStart(interval);
        int64_t nextDue = kFirstTickMs;
        int64_t now = kFirstTickMs + late(0);
        std::vector<int64_t> times;
        for (int i = 0; i < events; ++i) {
            times.push_back(now);
            const GridStep s = gridEvent(tick, nextDue, now);
            if (s.due && dueAt) dueAt->push_back(now);
            now += s.waitMs + late(i + 1);
        }
        return times;
    }

    void gridWithoutDriftOnLateWake() {
        // Every wake-up 3 ms late: the lateness does not add up; event 10 000 of a 0.1 s run
        // is still 3 ms after its grid point 1000 s after the first.
        const auto z = handled(0.1, 10001, [](int) { return 3; });
        QCOMPARE(z.front(), int64_t(1003));
        QCOMPARE(z.back() - z.front(), int64_t(1000000));
        // Lateness that varies (0..9 ms) keeps every event within it of its grid point.
        const auto w = handled(0.5, 2000, [](int i) { return (i * 7) % 10; });
        for (size_t i = 0; i < w.size(); ++i) {
            const int64_t grid = 1000 + 500 * int64_t(i);
            QVERIFY2(w[i] >= grid && w[i] - grid < 10, qPrintable(QString::number(w[i] - grid)));
        }
    }

    void blockedLoopSkips() {
        // At 0.1 s the event loop is blocked for 350 ms once (event 5): the grid points
        // overdue by more than a step meanwhile (1600, 1700) are skipped, the one overdue
        // by less (1800) fires at once, and the events after it are back on the grid.
        std::vector<int64_t> due;
        const auto z = handled(0.1, 12, [](int i) { return i == 5 ? 350 : 0; }, &due);
        QCOMPARE(z[4], int64_t(1400));
        QCOMPARE(z[5], int64_t(1850));    // planned for 1500, handled 350 ms late
        QCOMPARE(z[6], int64_t(1850));    // 1800, overdue by less than a step
        QCOMPARE(z[7], int64_t(1900));
        QCOMPARE(z[11], int64_t(2300));
        QCOMPARE(due.size(), z.size());       // 12 events for 15 grid points: no burst
        // At 90 s the countdown keeps its place: the minute event at 31 s handled 70 s late
        // lets the value due at 91 s come at once, and the next ones are on the 90 s grid.
        std::vector<int64_t> f90;
        handled(90.0, 6, [](int i) { return i == 1 ? 70000 : 0; }, &f90);
        QCOMPARE(f90, (std::vector<int64_t>{1000, 101000, 181000}));
    }

    void noDriftAfter10000Intervals() {
        // The grid is exact: the 10 001st due event of a 0.1 s run is 1000 s after the first.
        const auto z = dueTimes(0.1, 10001);
        QCOMPARE(z.back() - z.front(), int64_t(1000000));
    }
};

QTEST_GUILESS_MAIN(TstSched)
#include "tst_sched.moc"

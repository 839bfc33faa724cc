// Start, stop and monitoring conditions over sequences of readings, and the alarm
// actions against the shell double.
#include "doubles/TestContext.h"
#include "measurement/core/Alarm.h"
#include "measurement/core/Condition.h"

#include <QtTest>

namespace {

// One reading of both channels and the result the check gives on it.
struct Step {
    double k1, k2;
    bool result;
};

using StepList = QList<Step>;

void setEntries(V& v, int base, int mode1, double threshold1, int mode2, double threshold2, int link) {
    v.TriggerModus[base] = mode1;
    v.Schwelle[base] = threshold1;
    v.TriggerModus[base + 1] = mode2;
    v.Schwelle[base + 1] = threshold2;
    v.Verknuepfung[base / 2] = link;
}

}  // namespace

Q_DECLARE_METATYPE(Step)

class TstCondAlarm : public QObject {
    Q_OBJECT
private slots:
    void evalBedingung_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("threshold");
        QTest::addColumn<double>("wert");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        QTest::newRow("none is met at once") << ModeNone << 30.0 << -100.0 << false << true;
        QTest::newRow("below: under") << ModeBelow << 30.0 << 29.9 << false << true;
        QTest::newRow("below: equal is not") << ModeBelow << 30.0 << 30.0 << false << false;
        QTest::newRow("below: above") << ModeBelow << 30.0 << 31.0 << false << false;
        QTest::newRow("above: over") << ModeAbove << 30.0 << 30.1 << false << true;
        QTest::newRow("above: equal is not") << ModeAbove << 30.0 << 30.0 << false << false;
        QTest::newRow("above: negative threshold") << ModeAbove << -5.0 << -4.5 << false << true;
        QTest::newRow("met stays met") << ModeAbove << 30.0 << 10.0 << true << true;
        QTest::newRow("unknown mode changes nothing") << 3 << 30.0 << 99.0 << false << false;
    }
    void evalBedingung() {
        QFETCH(int, mode);
        QFETCH(double, threshold);
        QFETCH(double, wert);
        QFETCH(bool, before);
        QFETCH(bool, after);
        // Same rule for every entry; channel 1 of the stop condition is entry 3.
        for (int base : {BaseStart, BaseStop, BaseWatch}) {
            for (int ch : {0, 1}) {
                V v;
                const int e = base + ch;
                v.TriggerModus[e] = mode;
                v.Schwelle[e] = threshold;
                v.BedingungErfuellt[e] = before;
                EvalBedingung(v, base, ch, wert);
                QCOMPARE(v.BedingungErfuellt[e], after);
                for (int other = 0; other < 6; ++other)
                    if (other != e) QVERIFY(!v.BedingungErfuellt[other]);
            }
        }
    }

    void initBedingungen() {
        V v;
        v.BedingungErfuellt = {false, false, true, true, true, true, false};
        setEntries(v, BaseStart, ModeNone, 0, ModeNone, 0, LinkOr);
        QVERIFY(InitBedingungen(v));
        QVERIFY(v.BedingungErfuellt[0] && v.BedingungErfuellt[1]);
        QVERIFY(!v.BedingungErfuellt[2] && !v.BedingungErfuellt[3]);
        QVERIFY(v.BedingungErfuellt[4] && v.BedingungErfuellt[5]);   // monitoring untouched

        // One start entry with a threshold: the run waits, whatever the link.
        setEntries(v, BaseStart, ModeAbove, 30, ModeNone, 0, LinkOr);
        QVERIFY(!InitBedingungen(v));
        QVERIFY(!v.BedingungErfuellt[0]);
        QVERIFY(v.BedingungErfuellt[1]);
    }

    // The start, stop and monitoring checks over a sequence of readings.
    void sequences_data() {
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("mode1");
        QTest::addColumn<double>("threshold1");
        QTest::addColumn<int>("mode2");
        QTest::addColumn<double>("threshold2");
        QTest::addColumn<int>("link");
        QTest::addColumn<StepList>("sequence");

        QTest::newRow("start above 30 AND none") << BaseStart << ModeAbove << 30.0 << ModeNone << 0.0 << LinkAnd
                                                 << StepList{{29, 0, false}, {30, 0, false}, {30.5, 0, true}, {10, 0, true}};
        QTest::newRow("start above 30 OR none") << BaseStart << ModeAbove << 30.0 << ModeNone << 0.0 << LinkOr
                                                << StepList{{10, 0, true}};
        QTest::newRow("start unknown link") << BaseStart << ModeNone << 0.0 << ModeNone << 0.0 << 2
                                            << StepList{{10, 0, false}, {10, 0, false}};
        QTest::newRow("start both below, AND, one after the other")
            << BaseStart << ModeBelow << 0.0 << ModeBelow << 0.0 << LinkAnd
            << StepList{{-1, 5, false}, {3, 5, false}, {3, -1, true}};

        QTest::newRow("stop below 0 AND, channels in turn") << BaseStop << ModeBelow << 0.0 << ModeBelow << 0.0 << LinkAnd
                                                            << StepList{{5, 5, false}, {-1, 5, false}, {3, 5, false}, {3, -0.5, true}};
        QTest::newRow("stop without thresholds") << BaseStop << ModeNone << 0.0 << ModeNone << 0.0 << LinkAnd
                                                 << StepList{{20, 20, true}};
        QTest::newRow("stop OR") << BaseStop << ModeAbove << 100.0 << ModeAbove << 100.0 << LinkOr
                                 << StepList{{100, 100, false}, {20, 101, true}, {20, 20, true}};
        QTest::newRow("stop unknown link") << BaseStop << ModeNone << 0.0 << ModeNone << 0.0 << 5
                                           << StepList{{20, 20, false}};

        QTest::newRow("monitoring OR fires on every record above 50")
            << BaseWatch << ModeAbove << 50.0 << ModeBelow << -200.0 << LinkOr
            << StepList{{51, 20, true}, {52, 20, true}, {49, 20, false}, {50, 20, false}, {60, 20, true}};
        QTest::newRow("monitoring AND needs both since the last firing")
            << BaseWatch << ModeAbove << 50.0 << ModeBelow << 0.0 << LinkAnd
            << StepList{{51, 20, false}, {10, -1, true}, {10, -1, false}, {51, 5, true}};
        QTest::newRow("monitoring none AND none fires every record")
            << BaseWatch << ModeNone << 0.0 << ModeNone << 0.0 << LinkAnd
            << StepList{{1, 1, true}, {1, 1, true}};
    }
    void sequences() {
        QFETCH(int, base);
        QFETCH(int, mode1);
        QFETCH(double, threshold1);
        QFETCH(int, mode2);
        QFETCH(double, threshold2);
        QFETCH(int, link);
        QFETCH(StepList, sequence);
        TestContext tc;
        V& v = tc.v;
        setEntries(v, base, mode1, threshold1, mode2, threshold2, link);
        const bool withoutWaiting = InitBedingungen(v);
        if (base == BaseStart) QVERIFY(!withoutWaiting || (mode1 == ModeNone && mode2 == ModeNone));
        int step = 0;
        for (const Step& s : sequence) {
            const ChannelValues values{s.k1, s.k2};
            tc.msg.SetStatus(QString());
            bool got = false;
            if (base == BaseStart) got = CheckStartBedingung(v, tc.msg, values);
            else if (base == BaseStop) got = CheckStopBedingung(v, values);
            else got = CheckUeberwachung(v, values);
            QVERIFY2(got == s.result, qPrintable(QStringLiteral("step %1").arg(step)));
            if (base == BaseStart)
                QCOMPARE(tc.msg.status(), s.result ? QStringLiteral(" Messung läuft") : QString());
            if (base == BaseWatch && got) {
                QVERIFY(!v.BedingungErfuellt[4]);
                QVERIFY(!v.BedingungErfuellt[5]);
            }
            ++step;
        }
    }

    // Stop entries latch for the run and are cleared at the next run start.
    void stopFlagsClearedAtRunStart() {
        V v;
        setEntries(v, BaseStop, ModeBelow, 0, ModeBelow, 0, LinkAnd);
        QVERIFY(!CheckStopBedingung(v, {-1, 5}));
        QVERIFY(v.BedingungErfuellt[2]);
        InitBedingungen(v);
        QVERIFY(!CheckStopBedingung(v, {3, -1}));
    }

    void alarmStartStop_data() {
        QTest::addColumn<bool>("beep");
        QTest::addColumn<bool>("program");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<QStringList>("started");
        QTest::newRow("nothing ticked") << false << false << 0 << QStringList{};
        QTest::newRow("beep only") << true << false << 1 << QStringList{};
        QTest::newRow("program only") << false << true << 0 << QStringList{"notify-send \"Start erreicht\""};
        QTest::newRow("both") << true << true << 1 << QStringList{"notify-send \"Start erreicht\""};
    }
    void alarmStartStop() {
        QFETCH(bool, beep);
        QFETCH(bool, program);
        QFETCH(int, beeps);
        QFETCH(QStringList, started);
        TestContext tc;
        AlarmTrigger({beep, program, "notify-send \"Start erreicht\""}, tc.shell, tc.msg);
        QCOMPARE(tc.shell.beeps, beeps);
        QCOMPARE(tc.shell.started, started);   // the line goes on unchanged
        QVERIFY(tc.dialogs.boxes.isEmpty());
    }

    void monitoringLaunchesOncePerRun() {
        TestContext tc;
        V& v = tc.v;
        const AlarmAction watch{true, true, "/usr/bin/alarm --laut"};

        v.MessungLaeuft = false;   // without a run: beeps, no program
        AlarmUeberwachung(v, watch, tc.shell, tc.msg);
        AlarmUeberwachung(v, watch, tc.shell, tc.msg);
        QCOMPARE(tc.shell.beeps, 2);
        QVERIFY(tc.shell.started.isEmpty());
        QVERIFY(!v.UeberwachungPrgGestartet);

        v.MessungLaeuft = true;   // a run: the first firing launches, later ones beep only
        for (int i = 0; i < 3; ++i) AlarmUeberwachung(v, watch, tc.shell, tc.msg);
        QCOMPARE(tc.shell.beeps, 5);
        QCOMPARE(tc.shell.started, QStringList{"/usr/bin/alarm --laut"});

        v.UeberwachungPrgGestartet = false;   // the next run has its own chance
        AlarmUeberwachung(v, watch, tc.shell, tc.msg);
        QCOMPARE(tc.shell.started.size(), 2);
    }

    void monitoringFirstFiringUsesTheChance() {
        TestContext tc;
        tc.v.MessungLaeuft = true;
        AlarmUeberwachung(tc.v, {false, false, "alarm"}, tc.shell, tc.msg);
        QVERIFY(tc.v.UeberwachungPrgGestartet);
        AlarmUeberwachung(tc.v, {false, true, "alarm"}, tc.shell, tc.msg);   // ticked too late
        QVERIFY(tc.shell.started.isEmpty());
        QCOMPARE(tc.shell.beeps, 0);
    }

    void programThatCannotStart() {
        TestContext tc;
        tc.shell.startSucceeds = false;
        tc.v.MessungLaeuft = true;
        QVERIFY(!StartProgram("/nicht/da -x", tc.shell, tc.msg));
        QCOMPARE(tc.msg.status(), QStringLiteral(" Programm konnte nicht gestartet werden: /nicht/da -x"));

        AlarmUeberwachung(tc.v, {true, true, "/nicht/da"}, tc.shell, tc.msg);
        QVERIFY(tc.v.MessungLaeuft);             // the run goes on
        QVERIFY(tc.v.UeberwachungPrgGestartet);  // and does not try again on every record
        QCOMPARE(tc.shell.beeps, 1);
        QVERIFY(tc.dialogs.boxes.isEmpty());     // no box in the middle of a run

        // An empty line is not handed to the shell at all.
        tc.shell.started.clear();
        tc.shell.startSucceeds = true;
        AlarmTrigger({false, true, "   "}, tc.shell, tc.msg);
        QVERIFY(tc.shell.started.isEmpty());
        QVERIFY(tc.msg.status().startsWith(QStringLiteral(" Programm konnte nicht gestartet werden")));
        QVERIFY(tc.dialogs.boxes.isEmpty());
    }
};

QTEST_APPLESS_MAIN(TstCondAlarm)
#include "tst_cond_alarm.moc"

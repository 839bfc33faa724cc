// Start, stop and monitoring conditions over sequences of readings, and the alarm
// actions against the shell double.
#include "doubles/TestContext.h"
#include "measurement/core/Alarm.h"
#include "measurement/core/Condition.h"

#include <QtTest>

namespace {

// One reading of both channels and the result the check gives on it.
struct Schritt {
    double k1, k2;
    bool ergebnis;
};

using Folge = QList<Schritt>;

void setEntries(V& v, int base, int modus1, double schwelle1, int modus2, double schwelle2, int link) {
    v.TriggerModus[base] = modus1;
    v.Schwelle[base] = schwelle1;
    v.TriggerModus[base + 1] = modus2;
    v.Schwelle[base + 1] = schwelle2;
    v.Verknuepfung[base / 2] = link;
}

}  // namespace

Q_DECLARE_METATYPE(Schritt)

class TstCondAlarm : public QObject {
    Q_OBJECT
private slots:
    void evalBedingung_data() {
        QTest::addColumn<int>("modus");
        QTest::addColumn<double>("schwelle");
        QTest::addColumn<double>("wert");
        QTest::addColumn<bool>("vorher");
        QTest::addColumn<bool>("nachher");
        QTest::newRow("none is met at once") << ModusOhne << 30.0 << -100.0 << false << true;
        QTest::newRow("below: under") << ModusUnter << 30.0 << 29.9 << false << true;
        QTest::newRow("below: equal is not") << ModusUnter << 30.0 << 30.0 << false << false;
        QTest::newRow("below: above") << ModusUnter << 30.0 << 31.0 << false << false;
        QTest::newRow("above: over") << ModusUeber << 30.0 << 30.1 << false << true;
        QTest::newRow("above: equal is not") << ModusUeber << 30.0 << 30.0 << false << false;
        QTest::newRow("above: negative threshold") << ModusUeber << -5.0 << -4.5 << false << true;
        QTest::newRow("met stays met") << ModusUeber << 30.0 << 10.0 << true << true;
        QTest::newRow("unknown mode changes nothing") << 3 << 30.0 << 99.0 << false << false;
    }
    void evalBedingung() {
        QFETCH(int, modus);
        QFETCH(double, schwelle);
        QFETCH(double, wert);
        QFETCH(bool, vorher);
        QFETCH(bool, nachher);
        // Same rule for every entry; channel 1 of the stop condition is entry 3.
        for (int base : {BasisStart, BasisStop, BasisUeberwachung}) {
            for (int ch : {0, 1}) {
                V v;
                const int e = base + ch;
                v.TriggerModus[e] = modus;
                v.Schwelle[e] = schwelle;
                v.BedingungErfuellt[e] = vorher;
                EvalBedingung(v, base, ch, wert);
                QCOMPARE(v.BedingungErfuellt[e], nachher);
                for (int other = 0; other < 6; ++other)
                    if (other != e) QVERIFY(!v.BedingungErfuellt[other]);
            }
        }
    }

    void initBedingungen() {
        V v;
        v.BedingungErfuellt = {false, false, true, true, true, true, false};
        setEntries(v, BasisStart, ModusOhne, 0, ModusOhne, 0, VerknOder);
        QVERIFY(InitBedingungen(v));
        QVERIFY(v.BedingungErfuellt[0] && v.BedingungErfuellt[1]);
        QVERIFY(!v.BedingungErfuellt[2] && !v.BedingungErfuellt[3]);
        QVERIFY(v.BedingungErfuellt[4] && v.BedingungErfuellt[5]);   // monitoring untouched

        // One start entry with a threshold: the run waits, whatever the link.
        setEntries(v, BasisStart, ModusUeber, 30, ModusOhne, 0, VerknOder);
        QVERIFY(!InitBedingungen(v));
        QVERIFY(!v.BedingungErfuellt[0]);
        QVERIFY(v.BedingungErfuellt[1]);
    }

    // The start, stop and monitoring checks over a sequence of readings.
    void sequences_data() {
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("modus1");
        QTest::addColumn<double>("schwelle1");
        QTest::addColumn<int>("modus2");
        QTest::addColumn<double>("schwelle2");
        QTest::addColumn<int>("link");
        QTest::addColumn<Folge>("folge");

        QTest::newRow("start above 30 AND none") << BasisStart << ModusUeber << 30.0 << ModusOhne << 0.0 << VerknUnd
                                                 << Folge{{29, 0, false}, {30, 0, false}, {30.5, 0, true}, {10, 0, true}};
        QTest::newRow("start above 30 OR none") << BasisStart << ModusUeber << 30.0 << ModusOhne << 0.0 << VerknOder
                                                << Folge{{10, 0, true}};
        QTest::newRow("start unknown link") << BasisStart << ModusOhne << 0.0 << ModusOhne << 0.0 << 2
                                            << Folge{{10, 0, false}, {10, 0, false}};
        QTest::newRow("start both below, AND, one after the other")
            << BasisStart << ModusUnter << 0.0 << ModusUnter << 0.0 << VerknUnd
            << Folge{{-1, 5, false}, {3, 5, false}, {3, -1, true}};

        QTest::newRow("stop below 0 AND, channels in turn") << BasisStop << ModusUnter << 0.0 << ModusUnter << 0.0 << VerknUnd
                                                            << Folge{{5, 5, false}, {-1, 5, false}, {3, 5, false}, {3, -0.5, true}};
        QTest::newRow("stop without thresholds") << BasisStop << ModusOhne << 0.0 << ModusOhne << 0.0 << VerknUnd
                                                 << Folge{{20, 20, true}};
        QTest::newRow("stop OR") << BasisStop << ModusUeber << 100.0 << ModusUeber << 100.0 << VerknOder
                                 << Folge{{100, 100, false}, {20, 101, true}, {20, 20, true}};
        QTest::newRow("stop unknown link") << BasisStop << ModusOhne << 0.0 << ModusOhne << 0.0 << 5
                                           << Folge{{20, 20, false}};

        QTest::newRow("monitoring OR fires on every record above 50")
            << BasisUeberwachung << ModusUeber << 50.0 << ModusUnter << -200.0 << VerknOder
            << Folge{{51, 20, true}, {52, 20, true}, {49, 20, false}, {50, 20, false}, {60, 20, true}};
        QTest::newRow("monitoring AND needs both since the last firing")
            << BasisUeberwachung << ModusUeber << 50.0 << ModusUnter << 0.0 << VerknUnd
            << Folge{{51, 20, false}, {10, -1, true}, {10, -1, false}, {51, 5, true}};
        QTest::newRow("monitoring none AND none fires every record")
            << BasisUeberwachung << ModusOhne << 0.0 << ModusOhne << 0.0 << VerknUnd
            << Folge{{1, 1, true}, {1, 1, true}};
    }
    void sequences() {
        QFETCH(int, base);
        QFETCH(int, modus1);
        QFETCH(double, schwelle1);
        QFETCH(int, modus2);
        QFETCH(double, schwelle2);
        QFETCH(int, link);
        QFETCH(Folge, folge);
        TestContext tc;
        V& v = tc.v;
        setEntries(v, base, modus1, schwelle1, modus2, schwelle2, link);
        const bool ohneWarten = InitBedingungen(v);
        if (base == BasisStart) QVERIFY(!ohneWarten || (modus1 == ModusOhne && modus2 == ModusOhne));
        int schritt = 0;
        for (const Schritt& s : folge) {
            const ChannelValues werte{s.k1, s.k2};
            tc.msg.SetStatus(QString());
            bool got = false;
            if (base == BasisStart) got = CheckStartBedingung(v, tc.msg, werte);
            else if (base == BasisStop) got = CheckStopBedingung(v, werte);
            else got = CheckUeberwachung(v, werte);
            QVERIFY2(got == s.ergebnis, qPrintable(QStringLiteral("step %1").arg(schritt)));
            if (base == BasisStart)
                QCOMPARE(tc.msg.status(), s.ergebnis ? QStringLiteral(" Messung läuft") : QString());
            if (base == BasisUeberwachung && got) {
                QVERIFY(!v.BedingungErfuellt[4]);
                QVERIFY(!v.BedingungErfuellt[5]);
            }
            ++schritt;
        }
    }

    // Stop entries latch for the run and are cleared at the next run start.
    void stopFlagsClearedAtRunStart() {
        V v;
        setEntries(v, BasisStop, ModusUnter, 0, ModusUnter, 0, VerknUnd);
        QVERIFY(!CheckStopBedingung(v, {-1, 5}));
        QVERIFY(v.BedingungErfuellt[2]);
        InitBedingungen(v);
        QVERIFY(!CheckStopBedingung(v, {3, -1}));
    }

    void alarmStartStop_data() {
        QTest::addColumn<bool>("hupe");
        QTest::addColumn<bool>("programm");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<QStringList>("started");
        QTest::newRow("nothing ticked") << false << false << 0 << QStringList{};
        QTest::newRow("beep only") << true << false << 1 << QStringList{};
        QTest::newRow("program only") << false << true << 0 << QStringList{"notify-send \"Start erreicht\""};
        QTest::newRow("both") << true << true << 1 << QStringList{"notify-send \"Start erreicht\""};
    }
    void alarmStartStop() {
        QFETCH(bool, hupe);
        QFETCH(bool, programm);
        QFETCH(int, beeps);
        QFETCH(QStringList, started);
        TestContext tc;
        AlarmAusloesen({hupe, programm, "notify-send \"Start erreicht\""}, tc.shell, tc.msg);
        QCOMPARE(tc.shell.beeps, beeps);
        QCOMPARE(tc.shell.started, started);   // the line goes on unchanged
        QVERIFY(tc.dialogs.boxes.isEmpty());
    }

    void monitoringLaunchesOncePerRun() {
        TestContext tc;
        V& v = tc.v;
        const AlarmAktion watch{true, true, "/usr/bin/alarm --laut"};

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
        QVERIFY(!StarteProgramm("/nicht/da -x", tc.shell, tc.msg));
        QCOMPARE(tc.msg.status(), QStringLiteral(" Programm konnte nicht gestartet werden: /nicht/da -x"));

        AlarmUeberwachung(tc.v, {true, true, "/nicht/da"}, tc.shell, tc.msg);
        QVERIFY(tc.v.MessungLaeuft);             // the run goes on
        QVERIFY(tc.v.UeberwachungPrgGestartet);  // and does not try again on every record
        QCOMPARE(tc.shell.beeps, 1);
        QVERIFY(tc.dialogs.boxes.isEmpty());     // no box in the middle of a run

        // An empty line is not handed to the shell at all.
        tc.shell.started.clear();
        tc.shell.startSucceeds = true;
        AlarmAusloesen({false, true, "   "}, tc.shell, tc.msg);
        QVERIFY(tc.shell.started.isEmpty());
        QVERIFY(tc.msg.status().startsWith(QStringLiteral(" Programm konnte nicht gestartet werden")));
        QVERIFY(tc.dialogs.boxes.isEmpty());
    }
};

QTEST_APPLESS_MAIN(TstCondAlarm)
#include "tst_cond_alarm.moc"

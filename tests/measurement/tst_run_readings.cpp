// The run takes each reading as a value: what it records from a script of readings on the
// manual clock, interval by interval, and how the run ends; and the run's one state, told
// once per change with the shared flags set to match.

#include "measurement/core/RunEngine.h"
#include "measurement/tst_run_fakeops.h"

#include "base/core/DateValue.h"
#include "doubles/FakeViews.h"
#include "doubles/ManualClock.h"

#include <QtTest>

#include <cmath>

namespace {

// A reading at a time after the start: its channel, value and the channels of its kind.
struct ScriptedReading {
    int ms;
    int kanal;
    double wert;
    int kanalModus;
};
using Script = QList<ScriptedReading>;
// A record of the values file: slot and value.
using Record = QPair<int, double>;
using Records = QList<Record>;

struct ProgramRun {
    ProgramRun() : fakes(tc, clock) {
        tc.v.IntervallZeit = 1;   // MessTimer at 1 s, 2 s, 3 s ... after the start
        tc.v.ZeitSchritt = 1;
        engine = std::make_unique<RunEngine>(fakes.runPartner(), image, clock, *messTimer);
    }
    Records records() const {
        Records out;
        for (const QString& l : fakes.datLines()) {
            const QStringList p = l.split(',');
            out << Record(p[0].toInt(), p[1].toDouble());
        }
        return out;
    }
    TestContext tc;
    ManualClock clock;
    RunFakes fakes;
    FakeRunView image;
    std::unique_ptr<ClockTimer> messTimer = clock.timer();
    std::unique_ptr<RunEngine> engine;
};

struct End : WatcherBase {
    void runStateChanged(const RunStatus& s) override {
        if (s.runState == RunState::Ended) end = s.end;
    }
    RunEnd end = RunEnd::NotEnded;
};

// Each state told, with the shared flags as they stood when it was told: "Laeuft 1 0" is
// running with MessungLaeuft set and WarteAufStartZeit clear.
struct States : WatcherBase {
    explicit States(const V& vv) : v(vv) {}
    void runStateChanged(const RunStatus& s) override {
        static const char* names[] = {"KeinLauf", "WarteAufStartZeit", "WarteAufTrigger", "Laeuft", "Beendet"};
        heard << QStringLiteral("%1 %2 %3").arg(names[int(s.runState)]).arg(int(v.MessungLaeuft)).arg(int(v.WarteAufStartZeit));
    }
    const V& v;
    QStringList heard;
};

}  // namespace

Q_DECLARE_METATYPE(ScriptedReading)

class TstRunReadings : public QObject {
    Q_OBJECT
private slots:
    void readingsToRecords_data() {
        QTest::addColumn<Script>("script");
        QTest::addColumn<int>("count");          // AnzMesswerte: one value more is recorded
        QTest::addColumn<double>("startFrom");   // the trigger: Kanal 1 at least this (NaN: none)
        QTest::addColumn<double>("stopAbove");   // the stop condition: Kanal 1 above this (NaN: none)
        QTest::addColumn<Records>("records");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("kanalModus");     // the series' channels at the end
        const double without = std::nan("");

        QTest::newRow("Kanal 2 alone")
            << Script{{500, 1, 21, 1}, {1500, 1, 22, 1}, {2500, 1, 23, 1}} << 2 << without << without
            << Records{{1, 21}, {1, 22}, {1, 23}} << int(RunEnd::CountReached) << 1;
        QTest::newRow("a pair, each interval")
            << Script{{500, 0, 20, 2}, {600, 1, 120, 2}, {1500, 0, 21, 2}, {1600, 1, 121, 2}} << 1 << without << without
            << Records{{0, 20}, {1, 120}, {0, 21}, {1, 121}} << int(RunEnd::CountReached) << 2;
        QTest::newRow("the last of two readings between intervals; an interval without one passes")
            << Script{{500, 0, 20, 1}, {700, 0, 25, 1}, {2500, 0, 30, 1}} << 1 << without << without
            << Records{{0, 25}, {0, 30}} << int(RunEnd::CountReached) << 1;
        QTest::newRow("a value meeting the stop condition is the last")
            << Script{{500, 0, 21, 1}, {1500, 0, 22, 1}, {2500, 0, 23, 1}, {3500, 0, 24, 1}} << 10 << without << 22.0
            << Records{{0, 21}, {0, 22}, {0, 23}} << int(RunEnd::StopCondition) << 1;
        QTest::newRow("the value meeting the trigger is not recorded")
            << Script{{500, 0, 20, 1}, {1500, 0, 22, 1}, {2500, 0, 23, 1}, {3500, 0, 24, 1}} << 1 << 22.0 << without
            << Records{{0, 23}, {0, 24}} << int(RunEnd::CountReached) << 1;
    }
    void readingsToRecords() {
        QFETCH(Script, script);
        QFETCH(int, count);
        QFETCH(double, startFrom);
        QFETCH(double, stopAbove);
        QFETCH(Records, records);
        QFETCH(int, end);
        QFETCH(int, kanalModus);
        ProgramRun l;
        l.tc.v.AnzMesswerte = count;
        RunFakes& f = l.fakes;
        f.startCondition = std::isnan(startFrom);
        f.checkStart = [&] { return f.conditions.values[0] >= startFrom; };
        f.checkStop = [&] { return !std::isnan(stopAbove) && f.conditions.values[0] > stopAbove; };
        End e;
        f.watchers.add(&e);
        for (const ScriptedReading& s : script) {
            Reading a;
            a.kanal = s.kanal;
            a.wert = s.wert;
            a.kanalModus = s.kanalModus;
            l.clock.after(s.ms, [&f, a] { f.receive.deliver(a); });
        }
        l.engine->startImmediately();
        QVERIFY(l.clock.runWhile([&] { return l.engine->active() && l.clock.elapsedMs() < 20000; }));

        QVERIFY(!l.engine->active());
        QCOMPARE(l.records(), records);
        QCOMPARE(int(e.end), end);
        QCOMPARE(l.tc.v.KanalModus, kanalModus);
        // The statistics fold the values recorded: each value, and Kanal 1 of a pair after it.
        QList<QPair<int, double>> folded;
        for (int i = 0; i < records.size(); ++i) {
            if (kanalModus == 2 && records[i].first == 0) continue;
            folded << records[i];
            if (kanalModus == 2) folded << records[i - 1];
        }
        QCOMPARE(f.statistics.folded, folded);
    }

    void readingsOutsideARunAreKeptForTheConditions() {
        // A reading of Kanal 2 before the run is its last value when the run's stop
        // condition looks at both channels of a single-channel run.
        ProgramRun l;
        l.tc.v.AnzMesswerte = 5;
        RunFakes& f = l.fakes;
        QList<ChannelValues> seen;
        f.checkStop = [&] {
            seen << f.conditions.values;
            return true;
        };
        Reading before;
        before.kanal = 1;
        before.wert = 55;
        f.receive.deliver(before);
        Reading a;
        a.wert = 20;
        l.clock.after(500, [&] { f.receive.deliver(a); });
        l.engine->startImmediately();
        QVERIFY(l.clock.runWhile([&] { return l.engine->active(); }));
        QCOMPARE(seen, (QList<ChannelValues>{{20, 55}}));
        QCOMPARE(l.records(), (Records{{0, 20}}));
        QCOMPARE(l.tc.v.KanalModus, 1);
    }

    void oneStateToldOncePerChange_data() {
        QTest::addColumn<QString>("gone");
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("at once") << "sofort" << QStringList{"Laeuft 1 0", "Beendet 0 0"};
        QTest::newRow("waiting for the trigger")
            << "trigger" << QStringList{"WarteAufTrigger 1 0", "Laeuft 1 0", "Beendet 0 0"};
        QTest::newRow("timed start reached")
            << "zeit" << QStringList{"WarteAufStartZeit 0 1", "Laeuft 1 0", "Beendet 0 0"};
        QTest::newRow("timed start taken back") << "zurueck" << QStringList{"WarteAufStartZeit 0 1", "Beendet 0 0"};
        QTest::newRow("stopped while running") << "stop" << QStringList{"Laeuft 1 0", "Beendet 0 0"};
        QTest::newRow("the header cannot be written") << "kopf" << QStringList{"Beendet 0 0"};
    }
    void oneStateToldOncePerChange() {
        QFETCH(QString, gone);
        QFETCH(QStringList, heard);
        ProgramRun l;
        l.tc.v.AnzMesswerte = 1;
        RunFakes& f = l.fakes;
        States z(l.tc.v);
        f.watchers.add(&z);
        int due = 0;
        f.startCondition = gone != "trigger";
        f.checkStart = [&] { return ++due == 2; };
        f.hedFails = gone == "kopf";
        Reading a;
        for (int ms = 500; ms < 100000; ms += 1000) l.clock.after(ms, [&] { f.receive.deliver(a); });
        if (gone == "zeit" || gone == "zurueck") {
            l.tc.v.StartDatumZeit = DateValue::FromDateTime(l.clock.now().addSecs(30));
            l.engine->startWithTime();
            l.engine->tmMinuteTick();   // not yet
            if (gone == "zurueck") l.engine->stopButton();
            else l.clock.after(40000, [&] { l.engine->tmMinuteTick(); });
        } else {
            if (gone == "stop") l.clock.after(1200, [&] { l.engine->StopMessung(); });
            l.engine->startImmediately();
        }
        QVERIFY(l.clock.runWhile([&] { return l.engine->active() || l.tc.v.WarteAufStartZeit; }));
        QCOMPARE(z.heard, heard);
        QVERIFY(!l.tc.v.MessungLaeuft && !l.tc.v.WarteAufStartZeit);
        QCOMPARE(l.records().size(), gone == "stop" ? 1 : gone == "zurueck" || gone == "kopf" ? 0 : 2);
    }
};

QTEST_GUILESS_MAIN(TstRunReadings)
#include "tst_run_readings.moc"

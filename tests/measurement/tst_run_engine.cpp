// The measurement run against fake operations: what is written, counted, shown and
// called, in which order, and how the run ends.

#include "measurement/core/RunEngine.h"
#include "measurement/tst_run_fakeops.h"

#include "base/core/DateValue.h"
#include "doubles/FakeViews.h"
#include "doubles/ManualClock.h"

#include <QtTest>

namespace {

struct Screen : FakeRunView {
    bool menusLocked = false;
    QStringList status;
};

struct Rig {
    Rig() : fakes(tc, clock) {
        tc.v.IntervallZeit = 0.1;
        tc.v.AnzMesswerte = 20;
        tc.v.ZeitSchritt = 1;
        tc.v.ZeitAchseStart = 3600;
        tc.msg.statusSink = [this](const QString& s) { image.status << s; };
        // The window: menus locked as the fake records them, a stop shown as the real one does.
        fakes.window.onStop = [this] { image.running = false; image.tabLocked = false; };
        engine = std::make_unique<RunEngine>(fakes.runPartner(), image, clock, *messTimer);
    }
    // The value column of the values file.
    QList<double> values(int slot = -1) const {
        QList<double> out;
        for (const QString& l : fakes.datLines()) {
            const QStringList p = l.split(',');
            if (slot < 0 || p[0].toInt() == slot) out << p[1].toDouble();
        }
        return out;
    }
    bool idle() const {
        return !tc.v.MessungLaeuft && !tc.v.WarteAufStartZeit && !image.running && !image.tabLocked &&
               !fakes.window.menusLocked && !messTimer->isActive();
    }

    // Moves the run's clock on until the run has ended (and a timed start is no longer armed).
    void untilEnd(RunEngine* e = nullptr) {
        RunEngine& r = e ? *e : *engine;
        QVERIFY(clock.runWhile([&] { return r.active() || tc.v.WarteAufStartZeit; }));
    }

    TestContext tc;
    // The run's clock: the run takes no wall time, its grid is exact.
    ManualClock clock;
    RunFakes fakes;
    Screen image;
    std::unique_ptr<ClockTimer> messTimer = clock.timer();
    std::unique_ptr<RunEngine> engine;
};

// A watcher that writes down what it hears, and what was on disk at that moment.
struct Listener : WatcherBase {
    explicit Listener(const RunFakes& f) : fakes(f) {}
    void runStateChanged(const RunStatus& s) override { states << s; }
    void valueRecorded(const RecordedValue& w) override {
        values << w;
        onDisk << qMakePair(fakes.datLines().size(), fakes.files.times.size());
    }
    void conditionMet(const ConditionHit& t) override { hit << t; }
    void instrumentSilent(bool silent, const QDateTime&) override { silence << silent; }
    QList<RunState> runStates() const {
        QList<RunState> z;
        for (const RunStatus& s : states) z << s.runState;
        return z;
    }
    const RunFakes& fakes;
    QList<RunStatus> states;
    QList<RecordedValue> values;
    QList<QPair<qsizetype, qsizetype>> onDisk;      // values records and time stamps written
    QList<ConditionHit> hit;
    QList<bool> silence;
};

bool rising(const QList<double>& w) {
    for (int i = 1; i < w.size(); ++i)
        if (!(w[i] > w[i - 1])) return false;
    return true;
}

}  // namespace

class TstRunEngine : public QObject {
    Q_OBJECT
private slots:
    void oneChannel() {
        Rig a;
        a.tc.v.Werte[0][5] = 12.5;
        a.tc.v.Werte[1][10000] = 13.5;
        FakeInstrument device(a.fakes.receive, 1, 30, 20.0, &a.clock);
        device.timer.start();
        QList<qint64> writeTimes;
        const qint64 t0 = a.clock.elapsedMs();
        a.fakes.files.beforeWrite = [&](int) { writeTimes << a.clock.elapsedMs() - t0; };
        a.engine->startImmediately();
        a.untilEnd();

        // AnzMesswerte + 1 measurements, one record each, from fresh readings only.
        QCOMPARE(a.fakes.datLines().size(), 21);
        QCOMPARE(a.values(0).size(), 21);
        QVERIFY(rising(a.values()));
        QCOMPARE(a.tc.v.MessZaehler, 21.0);
        QCOMPARE(a.tc.v.AnzMesswerte, 21);
        QCOMPARE(a.image.count, QStringLiteral("21"));
        QCOMPARE(a.fakes.hedCounts, (QList<int>{20, 21}));
        // The first value falls due a second after the start, then one per interval.
        QVERIFY2(writeTimes.first() >= 950, qPrintable(QString::number(writeTimes.first())));
        QVERIFY(writeTimes.last() - writeTimes.first() >= 1900);

        // Preparation and end in their order.
        const QStringList expected{
            "OpenDatFile 3", "SetStartJetzt", "ReadParameter", "WriteHedFile", "CloseDatFile",
            "InitBedingungen", "DrawAchsen", "CloseDatFile", "ClearReceive", "ResetStatistik",
            "LockMenus", "OpenDatFile 2", "ShowUnit", "DrawWert 0", "UpdateStatistik 0", "ShowStatistik 0"};
        QCOMPARE(a.fakes.log.mid(0, expected.size()), expected);
        QCOMPARE(a.fakes.log.mid(a.fakes.log.size() - 4),
                 (QStringList{"CloseDatFile", "WriteHedFile", "UnlockMenus", "AlarmStop"}));
        QCOMPARE(a.fakes.count("UpdateStatistik 0"), 21);
        QCOMPARE(a.fakes.count("AlarmStart"), 0);

        // What the user sees.
        QCOMPARE(a.image.status.first(), QStringLiteral(" Messung läuft"));
        const QStringList last = a.image.status.filter(QStringLiteral("Messung : 21 / "));
        QCOMPARE(last.size(), 1);
        QVERIFY(QTime::fromString(last.first().mid(15), "hh:mm").isValid());
        QCOMPARE(a.image.status.last(), QStringLiteral("Messreihe wurde abgeschlossen"));
        QCOMPARE(a.tc.dialogs.texts(), QStringList{"Messreihe wurde abgeschlossen"});
        QCOMPARE(a.tc.dialogs.boxes.first().icon, MsgIcon::Information);
        QCOMPARE(NumText::ValRegional(a.image.kanal[0]), a.values().last());
        // ZeitAktuell starts at the run's own start (11:26:40, whatever the axis showed
        // before) and steps by the interval, in whole seconds: at 0.1 s it stays there.
        QCOMPARE(a.image.cursor, QStringLiteral("t41200"));
        QCOMPARE(a.tc.v.ZeitAktuell, 41200);
        QCOMPARE(a.image.graph, 1);
        QVERIFY(!a.image.clock.isEmpty());
        QVERIFY(a.idle());
        QCOMPARE(a.tc.v.Werte[0][5], KEIN_WERT);
        QCOMPARE(a.tc.v.Werte[1][10000], KEIN_WERT);
    }

    void twoChannel() {
        Rig a;
        FakeInstrument device(a.fakes.receive, 2, 30, 20.0, &a.clock);
        device.timer.start();
        a.engine->startImmediately();
        a.untilEnd();

        const QStringList z = a.fakes.datLines();
        QCOMPARE(z.size(), 42);
        for (int i = 0; i < z.size(); i += 2) {
            // Each measurement: channel 0 then channel 1 of the same pair.
            QVERIFY(z[i].startsWith("0,"));
            QVERIFY(z[i + 1].startsWith("1,"));
            QCOMPARE(z[i + 1].mid(2).toDouble(), z[i].mid(2).toDouble() + 100);
        }
        QVERIFY(rising(a.values(0)));
        QCOMPARE(a.fakes.hedCounts.last(), 21);
        QCOMPARE(a.image.count, QStringLiteral("21"));
        QCOMPARE(a.fakes.count("UpdateStatistik 1"), 21);
        QCOMPARE(a.fakes.count("UpdateStatistik 0"), 21);
        QCOMPARE(a.fakes.count("DrawWert 0"), 21);
        QCOMPARE(a.fakes.count("DrawWert 1"), 21);
        QVERIFY(!a.image.kanal[0].isEmpty() && !a.image.kanal[1].isEmpty());
        QVERIFY(a.idle());
        // One time stamp per measurement (not per record), 0.1 s apart on the grid.
        const QList<QDateTime>& times = a.fakes.files.times;
        QCOMPARE(times.size(), 21);
        for (int i = 1; i < times.size(); ++i) {
            const qint64 ms = times[i - 1].msecsTo(times[i]);
            QVERIFY2(ms >= 50 && ms <= 250, qPrintable(QString::number(ms)));
        }
    }

    void gridWithoutDrift_data() {
        QTest::addColumn<double>("interval");
        QTest::addColumn<int>("count");
        QTest::newRow("0.1 s") << 0.1 << 1000;
        QTest::newRow("1 s") << 1.0 << 300;
        QTest::newRow("2.5 s") << 2.5 << 200;
        QTest::newRow("90 s") << 90.0 << 10;
    }
    void gridWithoutDrift() {
        // Over many intervals every measurement is taken on its place of the grid: the
        // first a second after the start, each further one an interval later. Every timer
        // fires late; the lateness never adds up.
        QFETCH(double, interval);
        QFETCH(int, count);
        Rig a;
        a.tc.v.IntervallZeit = interval;
        a.tc.v.AnzMesswerte = count - 1;
        const QDateTime start = a.clock.now();
        a.clock.lateMs = 7;
        FakeInstrument device(a.fakes.receive, 2, 30, 20.0, &a.clock);
        device.timer.start();
        a.engine->startImmediately();
        a.untilEnd();

        const QList<QDateTime>& times = a.fakes.files.times;
        QCOMPARE(times.size(), count);
        const qint64 stepMs = qRound64(interval * 1000);
        for (int k = 0; k < times.size(); ++k) {
            const qint64 deviation = start.msecsTo(times[k]) - (1000 + k * stepMs);
            QVERIFY2(deviation >= 0 && deviation <= a.clock.lateMs,
                     qPrintable(QStringLiteral("%1: %2 ms").arg(k).arg(deviation)));
        }
        QVERIFY(a.idle());
    }

    void watchers_data() {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("values");
        QTest::newRow("count reached, one channel") << 1 << int(RunEnd::CountReached) << 6;
        QTest::newRow("count reached, two channels") << 2 << int(RunEnd::CountReached) << 6;
        QTest::newRow("stop condition") << 1 << int(RunEnd::StopCondition) << 3;
        QTest::newRow("Stop") << 1 << int(RunEnd::Stop) << 4;
        QTest::newRow("write error") << 1 << int(RunEnd::Error) << 2;
    }
    void watchers() {
        // The watchers hear the run's state with its reason to end, each value only once
        // its record and its time stamp are on disk, and the stop condition.
        QFETCH(int, channels);
        QFETCH(int, end);
        QFETCH(int, values);
        Rig a;
        a.tc.v.AnzMesswerte = 5;
        a.tc.v.BasisName = QStringLiteral("/tmp/serie.");
        Listener z(a.fakes);
        a.fakes.watchers.add(&z);
        FakeInstrument device(a.fakes.receive, channels, 30, 20.0, &a.clock);
        if (RunEnd(end) == RunEnd::StopCondition) a.fakes.checkStop = [&] { return a.tc.v.MessZaehler >= 3; };
        if (RunEnd(end) == RunEnd::Error) a.fakes.writesBeforeFailure = 2;
        if (RunEnd(end) == RunEnd::Stop)
            device.afterSend = [&] { if (a.tc.v.MessZaehler >= 4 && a.tc.v.MessungLaeuft) a.engine->stopButton(); };
        device.timer.start();
        const QDateTime start = a.clock.now();
        a.engine->startImmediately();
        a.untilEnd();

        QCOMPARE(z.runStates(), (QList<RunState>{RunState::Running, RunState::Ended}));
        const RunStatus& latest = z.states.last();
        QCOMPARE(int(latest.end), end);
        QCOMPARE(latest.series, QStringLiteral("/tmp/serie"));
        QCOMPARE(latest.interval, 0.1);
        QCOMPARE(z.states.first().scheduled, 6);
        QCOMPARE(latest.values, values);
        QCOMPARE(z.states.first().start, start);
        QCOMPARE(z.values.size(), values);
        for (int i = 0; i < z.values.size(); ++i) {
            const RecordedValue& w = z.values[i];
            QCOMPARE(w.no, i + 1);
            QCOMPARE(z.onDisk[i], qMakePair(qsizetype((i + 1) * channels), qsizetype(i + 1)));
            QCOMPARE(w.time, a.fakes.files.times[i]);
            QCOMPARE(w.has[0], true);
            QCOMPARE(w.has[1], channels == 2);
            const QStringList line = a.fakes.datLines()[i * channels].split(',');
            QCOMPARE(w.wert[0], line[1].toDouble());
        }
        QCOMPARE(z.hit.size(), RunEnd(end) == RunEnd::StopCondition ? 1 : 0);
        if (!z.hit.isEmpty()) QCOMPARE(z.hit.first().kind, ConditionKind::Stop);
        QVERIFY(z.silence.isEmpty());
    }

    void watcherOnSilenceAndTrigger() {
        // Waiting for the trigger, the start condition met, and a silence told once with
        // its end.
        Rig a;
        a.tc.v.AnzMesswerte = 1000;
        a.engine->silenceMs = 300;
        a.fakes.startCondition = false;
        a.fakes.checkStart = [&] { return a.fakes.conditions.values[0] >= 30; };
        Listener z(a.fakes);
        a.fakes.watchers.add(&z);
        FakeInstrument device(a.fakes.receive, 1, 30, 20.0, &a.clock);
        device.ear = &a.fakes.watchers;
        device.timer.start();
        a.clock.after(3000, [&] { device.silent = true; });
        a.clock.after(4000, [&] { device.silent = false; });
        a.clock.after(5000, [&] { a.engine->StopMessung(); });
        a.engine->startImmediately();
        a.untilEnd();

        QCOMPARE(z.runStates(),
                 (QList<RunState>{RunState::WaitForTrigger, RunState::Running, RunState::Ended}));
        QCOMPARE(z.states.last().end, RunEnd::Stop);
        QCOMPARE(z.hit.size(), 1);
        QCOMPARE(z.hit.first().kind, ConditionKind::Start);
        QCOMPARE(z.silence, (QList<bool>{true, false}));
    }

    void timeStartWatched() {
        // An armed start is told with its time; taken back, the watchers hear that too.
        Rig a;
        Listener z(a.fakes);
        a.fakes.watchers.add(&z);
        const QDateTime at = a.clock.now().addSecs(600);
        a.tc.v.StartDatumZeit = DateValue::FromDateTime(at);
        a.engine->startWithTime();
        a.engine->stopButton();
        QCOMPARE(z.runStates(), (QList<RunState>{RunState::WarteAufStartZeit, RunState::Ended}));
        QCOMPARE(z.states.first().start.toString("yyyyMMddhhmm"), at.toString("yyyyMMddhhmm"));
        QCOMPARE(z.states.last().end, RunEnd::Stop);
    }

    void firstValueAsAnnounced_data() {
        QTest::addColumn<QString>("gone");
        QTest::addColumn<double>("interval");
        QTest::newRow("start now, 0.1 s") << "sofort" << 0.1;
        QTest::newRow("start now, 90 s") << "sofort" << 90.0;
        QTest::newRow("timed start, 2 s") << "zeit" << 2.0;
        QTest::newRow("start condition, 0.25 s") << "trigger" << 0.25;
        QTest::newRow("start condition, 90 s: a countdown event comes first") << "trigger" << 90.0;
    }
    void firstValueAsAnnounced() {
        // Before the first value the watchers hear when it falls due, and the run takes it
        // then: a second after the start, after the start condition at the next due event
        // (the value that met it is not recorded).
        QFETCH(QString, gone);
        QFETCH(double, interval);
        Rig a;
        V& v = a.tc.v;
        v.IntervallZeit = interval;
        v.AnzMesswerte = 2;
        Listener z(a.fakes);
        a.fakes.watchers.add(&z);
        FakeInstrument device(a.fakes.receive, 1, 30, 20.0, &a.clock);
        device.timer.start();
        const QDateTime at(a.clock.now().date().addDays(1), QTime(8, 15, 30));
        int checks = 0;
        if (gone == "zeit") {
            v.StartDatumZeit = DateValue::FromDateTime(at);
            a.engine->startWithTime();
            QCOMPARE(z.states.last().firstDue, at.addSecs(1));
            a.clock.set(at);
            a.engine->tmMinuteTick();
        } else {
            if (gone == "trigger") {
                a.fakes.startCondition = false;
                a.fakes.checkStart = [&] { return ++checks == 3; };
            }
            a.engine->startImmediately();
        }
        a.untilEnd();
        QCOMPARE(z.values.size(), 3);
        QList<RunStatus> running;
        for (const RunStatus& s : z.states) {
            if (s.runState == RunState::Running) running << s;
            else if (s.runState != RunState::WarteAufStartZeit) QVERIFY(!s.firstDue.isValid());
        }
        QCOMPARE(running.size(), 1);
        QCOMPARE(running.first().firstDue, z.values.first().time);
        if (gone == "trigger") {
            // The condition was met at the third due event; the first value is the fourth.
            QCOMPARE(checks, 3);
            QCOMPARE(running.first().start.msecsTo(z.values.first().time),
                     1000 + 3 * qint64(interval * 1000));
        } else {
            QCOMPARE(running.first().start.msecsTo(z.values.first().time), 1000);
        }
    }

    void runAxisFromOwnStart_data() {
        QTest::addColumn<QString>("gone");
        QTest::newRow("Messung starten") << "menu";
        QTest::newRow("Start button") << "knopf";
        QTest::newRow("timed start") << "zeit";
        QTest::newRow("start condition") << "trigger";
    }
    void runAxisFromOwnStart() {
        // The curve area showed a series that began at 07:00, zoomed into the middle with its
        // own time step. A run started at 23:48:17 labels its axis and the cursor from
        // 23:48:17 on, in its own interval, whichever way it was started.
        QFETCH(QString, gone);
        Rig a;
        V& v = a.tc.v;
        v.StartSekunde = v.ZeitAchseStart = 7 * 3600;
        v.ZeitSchritt = 10;
        v.AnzSichtbar = 50;
        v.SichtStart = 30;
        v.IntervallZeit = 2;
        v.AnzMesswerte = 3;
        const QDateTime start(a.clock.now().date(), QTime(23, 48, 17, 250));
        const int32_t startSekunde = 23 * 3600 + 48 * 60 + 17;
        FakeInstrument device(a.fakes.receive, 1, 30, 20.0, &a.clock);
        device.timer.start();
        if (gone == "menu") {
            a.clock.set(start);
            a.engine->startImmediately();
            a.untilEnd();
        } else if (gone == "knopf") {
            a.clock.set(start);
            a.engine->startButton();
            a.untilEnd();
        } else if (gone == "zeit") {
            a.clock.set(start.addSecs(-300));
            v.StartDatumZeit = DateValue::FromDateTime(start.addMSecs(-250));
            a.engine->startWithTime();
            a.clock.set(start);
            a.engine->tmMinuteTick();
            a.untilEnd();
        } else {
            a.clock.set(start);
            a.fakes.startCondition = false;
            int checks = 0;
            a.fakes.checkStart = [&] { return ++checks == 3; };
            a.engine->startImmediately();
            a.untilEnd();
        }
        QCOMPARE(a.values().size(), 4);
        QCOMPARE(v.ZeitAchseStart, startSekunde);
        QCOMPARE(v.ZeitSchritt, 2.0);
        QCOMPARE(v.AnzSichtbar, 3);
        QCOMPARE(v.SichtStart, 0);
        // The cursor field names the last value's time: the fourth value, 3 intervals in.
        QCOMPARE(a.image.cursor, QStringLiteral("t%1").arg(startSekunde + 3 * 2));
    }

    void slowDevice() {
        // Readings slower than the interval: an interval without a fresh reading records
        // nothing, so no reading is written twice.
        Rig a;
        a.tc.v.AnzMesswerte = 3;
        FakeInstrument device(a.fakes.receive, 1, 250, 20.0, &a.clock);
        device.timer.start();
        a.engine->startImmediately();
        a.untilEnd();
        QCOMPARE(a.values().size(), 4);
        QVERIFY(rising(a.values()));
    }

    void startCondition() {
        Rig a;
        a.tc.v.AnzMesswerte = 3;
        a.fakes.startCondition = false;
        double trigger = 0;
        a.fakes.checkStart = [&] {
            if (a.fakes.conditions.values[0] < 30) return false;
            trigger = a.fakes.conditions.values[0];
            return true;
        };
        FakeInstrument device(a.fakes.receive, 1, 40, 20.0, &a.clock);
        device.timer.start();
        a.engine->startImmediately();
        a.untilEnd();

        QCOMPARE(a.image.status.first(), QStringLiteral(" Warte auf Triggerbedingung"));
        QVERIFY(trigger >= 30);
        const QList<double> w = a.values();
        QCOMPARE(w.size(), 4);
        QVERIFY2(w.first() > trigger, "the value that met the condition is not recorded");
        QCOMPARE(a.fakes.count("AlarmStart"), 1);
        QCOMPARE(a.fakes.count("AlarmStop"), 1);
    }

    void stopCondition() {
        Rig a;
        a.fakes.checkStop = [&] { return a.tc.v.MessZaehler >= 5; };
        FakeInstrument device(a.fakes.receive, 1, 30, 20.0, &a.clock);
        device.timer.start();
        a.engine->startImmediately();
        a.untilEnd();
        QCOMPARE(a.values().size(), 5);
        QCOMPARE(a.fakes.hedCounts.last(), 5);
        QCOMPARE(a.fakes.count("AlarmStop"), 1);
        QCOMPARE(a.tc.dialogs.texts(), QStringList{"Messreihe wurde abgeschlossen"});
    }

    void watchUntouched() {
        // The run leaves the monitoring condition to the receive path; it only gives the
        // monitoring program a new chance per run.
        Rig a;
        a.tc.v.AnzMesswerte = 1;
        a.tc.v.UeberwachungPrgGestartet = true;
        a.tc.v.BedingungErfuellt[4] = true;
        int watched = 0;
        a.fakes.conditions.checkUeberwachung = [&] { ++watched; return true; };
        FakeInstrument device(a.fakes.receive, 1, 30, 20.0, &a.clock);
        device.timer.start();
        a.engine->startImmediately();
        a.untilEnd();
        QCOMPARE(a.values().size(), 2);
        QCOMPARE(watched, 0);
        QCOMPARE(a.fakes.count(QStringLiteral("AlarmUeberwachung")), 0);
        QVERIFY(!a.tc.v.UeberwachungPrgGestartet);
        QVERIFY(a.tc.v.BedingungErfuellt[4]);
    }

    void stopButton() {
        Rig a;
        FakeInstrument device(a.fakes.receive, 1, 30, 20.0, &a.clock);
        device.afterSend = [&] {
            if (a.tc.v.MessZaehler >= 4 && a.tc.v.MessungLaeuft) a.engine->stopButton();
        };
        device.timer.start();
        a.engine->startImmediately();
        a.untilEnd();
        const int n = a.values().size();
        QVERIFY(n >= 4 && n < 21);
        QCOMPARE(a.tc.v.AnzMesswerte, n);
        QCOMPARE(a.fakes.hedCounts.last(), n);
        QVERIFY(a.image.status.contains(QStringLiteral(" Messung stoppen")));
        QCOMPARE(a.fakes.count("AlarmStop"), 1);
        QCOMPARE(a.tc.dialogs.texts(), QStringList{"Messreihe wurde abgeschlossen"});
        QVERIFY(a.idle());
    }

    void stopWhileWaitingForTrigger() {
        Rig a;
        a.fakes.startCondition = false;
        FakeInstrument device(a.fakes.receive, 1, 30, 20.0, &a.clock);
        device.timer.start();
        a.clock.after(1300, [&] { a.engine->stopButton(); });
        a.engine->startImmediately();
        a.untilEnd();
        QCOMPARE(a.values().size(), 0);
        QCOMPARE(a.fakes.hedCounts, (QList<int>{20, 0}));
        QCOMPARE(a.fakes.count("AlarmStop"), 1);
        QCOMPARE(a.tc.dialogs.texts(), QStringList{"Messreihe wurde abgeschlossen"});
    }

    void silentDevice() {
        // The instrument goes silent: the run waits without recording and without error
        // until it is stopped; the status keeps its last text while the silence is shorter
        // than the engine's limit.
        Rig a;
        FakeInstrument device(a.fakes.receive, 1, 30, 20.0, &a.clock);
        device.afterSend = [&] { if (a.tc.v.MessZaehler >= 3) device.silent = true; };
        device.timer.start();
        QString statusOnStop;
        a.clock.after(2500, [&] {
            statusOnStop = a.image.status.last();
            a.engine->StopMessung();
        });
        a.engine->startImmediately();
        a.untilEnd();
        // The reading sent as the third measurement completed is the last one recorded.
        QCOMPARE(a.values().size(), 4);
        QVERIFY(statusOnStop.startsWith(QStringLiteral("Messung : 4 / ")));
        QCOMPARE(a.fakes.hedCounts.last(), 4);
        QVERIFY(a.idle());
    }

    void silenceInStatus_data() {
        QTest::addColumn<bool>("initiallyQuiet");
        QTest::newRow("silent after three values") << false;
        QTest::newRow("silent from the start") << true;
    }
    void silenceInStatus() {
        // Silent longer than the limit: the status line names the time of the last record
        // (or of the run's start, when none came); the next record brings the run's own text
        // back and the values continue.
        QFETCH(bool, initiallyQuiet);
        Rig a;
        a.tc.v.AnzMesswerte = 1000;
        a.engine->silenceMs = 300;
        const QDateTime base = a.clock.now();
        const std::int64_t t0 = a.clock.monotonicMs();
        auto clockTime = [&](std::int64_t ms) { return base.addMSecs(ms - t0).toString(QStringLiteral("hh:mm:ss")); };

        FakeInstrument device(a.fakes.receive, 1, 30, 20.0, &a.clock);
        device.ear = &a.fakes.watchers;
        bool alreadyQuiet = initiallyQuiet;
        device.silent = initiallyQuiet;
        std::int64_t lastRecord = -1;
        device.afterSend = [&] {
            lastRecord = a.clock.monotonicMs();
            if (!alreadyQuiet && a.tc.v.MessZaehler >= 3) device.silent = alreadyQuiet = true;
        };
        device.timer.start();
        QString silenceText;
        std::int64_t since = 0;
        int valuesQuiet = -1;
        // The first value falls due 1 s after the start; the third is taken at about 1.2 s.
        a.clock.after(2000, [&] {
            QVERIFY(a.engine->reportsSilence());
            silenceText = a.image.status.last();
            since = initiallyQuiet ? t0 : lastRecord;
            valuesQuiet = a.values().size();
            device.silent = false;   // talking again
        });
        a.clock.after(2700, [&] { a.engine->StopMessung(); });
        a.engine->startImmediately();
        a.untilEnd();

        // The clocks are read a moment apart: the time shown is that of the last record
        // within a few milliseconds.
        QStringList expected;
        for (std::int64_t d : {-3, 0, 3}) expected << QStringLiteral("Keine Messwerte vom Messgerät seit ") + clockTime(since + d);
        QVERIFY2(expected.contains(silenceText), qPrintable(silenceText));
        const int i = int(a.image.status.indexOf(silenceText));
        QVERIFY(i > 0);
        QCOMPARE(a.image.status.count(silenceText), 1);  // said once, not on every wake-up
        // The run's own text returns with the next record, then the values go on.
        QCOMPARE(a.image.status.value(i + 1), a.image.status[i - 1]);
        QCOMPARE(valuesQuiet, initiallyQuiet ? 0 : 4);
        QVERIFY(a.values().size() > valuesQuiet + 2);
        QVERIFY(!a.engine->reportsSilence());
        QVERIFY(a.idle());
    }

    void writeError_data() {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("writtenWell");      // values records before the values file fails
        QTest::addColumn<int>("timFrom");          // the time of this measurement fails (-1 never)
        QTest::addColumn<int>("counted");
        QTest::addColumn<QString>("message");
        const QString dat = QStringLiteral("Fehler beim Speichern der .DAT Datei");
        const QString tim = QStringLiteral("Fehler beim Speichern der .TIM Datei");
        QTest::newRow("one channel") << 1 << 5 << -1 << 5 << dat;
        QTest::newRow("two channels, second record of a pair fails") << 2 << 5 << -1 << 2 << dat;
        QTest::newRow("two channels, first record of a pair fails") << 2 << 4 << -1 << 2 << dat;
        QTest::newRow("one channel, time of the fourth fails") << 1 << -1 << 3 << 3 << tim;
        QTest::newRow("two channels, time of the third fails") << 2 << -1 << 2 << 2 << tim;
        QTest::newRow("time of the first fails") << 1 << -1 << 0 << 0 << tim;
    }
    void writeError() {
        // The values or the time-stamp file becomes unwritable: the run ends through its
        // normal end with every earlier measurement on disk, the failed one in neither file,
        // a header that counts only complete measurements and one message naming the file.
        QFETCH(int, channels);
        QFETCH(int, writtenWell);
        QFETCH(int, timFrom);
        QFETCH(int, counted);
        QFETCH(QString, message);
        Rig a;
        a.fakes.writesBeforeFailure = writtenWell;
        a.fakes.files.timFailsAt = timFrom;
        FakeInstrument device(a.fakes.receive, channels, 30, 20.0, &a.clock);
        device.timer.start();
        a.engine->startImmediately();
        a.untilEnd();
        QCOMPARE(a.fakes.datLines().size(), counted * channels);
        QCOMPARE(a.fakes.files.times.size(), counted);
        QCOMPARE(a.tc.v.AnzMesswerte, counted);
        QCOMPARE(a.fakes.hedCounts.last(), counted);
        QCOMPARE(a.tc.dialogs.texts(), (QStringList{message, "Messreihe wurde abgeschlossen"}));
        QCOMPARE(a.fakes.count("AlarmStop"), 1);
        QVERIFY(a.idle());
    }

    void headerAtEndNotWritten() {
        // The header cannot be rewritten at the end: the user learns that the count in the
        // header is stale instead of only hearing that the series is complete.
        Rig a;
        a.tc.v.AnzMesswerte = 1;
        FakeInstrument device(a.fakes.receive, 1, 30, 20.0, &a.clock);
        device.afterSend = [&] { if (a.tc.v.MessungLaeuft) a.fakes.hedFails = true; };
        device.timer.start();
        a.engine->startImmediately();
        a.untilEnd();
        QCOMPARE(a.values().size(), 2);
        QCOMPARE(a.tc.dialogs.texts(), (QStringList{"Fehler beim Speichern der .HED Datei", "Messreihe wurde abgeschlossen"}));
        QVERIFY(a.idle());
    }

    void falseStart_data() {
        QTest::addColumn<bool>("headerError");
        QTest::addColumn<QString>("message");
        QTest::newRow("header cannot be written") << true << "Fehler beim Speichern der .HED Datei";
        QTest::newRow("values file cannot be opened") << false << "Fehler beim Öffnen der Datei";
    }
    void falseStart() {
        QFETCH(bool, headerError);
        QFETCH(QString, message);
        Rig a;
        a.fakes.hedFails = headerError;
        if (!headerError) a.fakes.failingOpenModes << DatAnhaengen;
        a.engine->startImmediately();
        a.untilEnd();
        QVERIFY(a.idle());
        QCOMPARE(a.tc.dialogs.texts(), QStringList{message});
        QCOMPARE(a.fakes.count("AlarmStop"), 0);
        QVERIFY(!a.engine->active());
        // And a later start works.
        a.fakes.hedFails = false;
        a.fakes.failingOpenModes.clear();
        a.tc.v.AnzMesswerte = 1;
        FakeInstrument device(a.fakes.receive, 1, 30, 20.0, &a.clock);
        device.timer.start();
        a.engine->startImmediately();
        a.untilEnd();
        QCOMPARE(a.values().size(), 2);
    }

    void rejectedQuestion() {
        // OpenDatFile declines (Cancel at the question, no series): nothing else happens.
        Rig a;
        a.fakes.failingOpenModes << DatNeuFragen;
        a.engine->startImmediately();
        a.untilEnd();
        a.engine->startWithTime();
        QCOMPARE(a.fakes.log, (QStringList{"OpenDatFile 3", "OpenDatFile 3"}));
        QVERIFY(a.tc.dialogs.boxes.isEmpty());
        QVERIFY(a.idle());
    }

    void secondStartDuringRun() {
        Rig a;
        a.tc.v.AnzMesswerte = 3;
        FakeInstrument device(a.fakes.receive, 1, 30, 20.0, &a.clock);
        device.afterSend = [&] {
            if (a.tc.v.MessungLaeuft) {
                a.engine->startImmediately();
                a.engine->startButton();
                a.engine->tmMinuteTick();
            }
        };
        device.timer.start();
        a.engine->startImmediately();
        a.untilEnd();
        QCOMPARE(a.fakes.count("OpenDatFile 3"), 1);
        QCOMPARE(a.fakes.count("ReadParameter"), 1);
        QCOMPARE(a.values().size(), 4);
    }

    void timeStart() {
        Rig a;
        a.tc.v.AnzMesswerte = 2;
        const QDateTime now = a.clock.now();
        a.tc.v.StartDatumZeit = DateValue::FromDateTime(now.addSecs(600));
        a.engine->startWithTime();
        QVERIFY(a.tc.v.WarteAufStartZeit);
        QCOMPARE(a.image.status.last(), QStringLiteral(" Warte auf Start-Zeit"));
        QVERIFY(a.image.running);
        QVERIFY(a.image.tabLocked);
        QCOMPARE(a.image.graph, 1);
        QVERIFY(!a.fakes.log.contains("SetStartJetzt"));

        // Not yet: the minute tick only shows the clock.
        a.engine->tmMinuteTick();
        QCOMPARE(a.fakes.count("ReadParameter"), 0);
        QVERIFY(a.tc.v.WarteAufStartZeit);

        // The start time has come: the tick runs the whole run, the tab stays locked meanwhile.
        a.clock.set(now.addSecs(601));
        FakeInstrument device(a.fakes.receive, 1, 30, 20.0, &a.clock);
        bool lockedDuringRun = true;
        device.afterSend = [&] { if (a.tc.v.MessungLaeuft) lockedDuringRun &= a.image.tabLocked; };
        device.timer.start();
        a.engine->tmMinuteTick();
        a.untilEnd();
        QVERIFY(!a.tc.v.WarteAufStartZeit);
        QCOMPARE(a.values().size(), 3);
        QVERIFY(lockedDuringRun);
        QCOMPARE(a.image.clock, now.addSecs(601).toString("hh:mm"));
        QVERIFY(a.idle());
    }

    void timeStartCancelled() {
        Rig a;
        a.tc.v.StartDatumZeit = DateValue::FromDateTime(a.clock.now()) + 1;
        a.engine->startWithTime();
        a.engine->stopButton();
        QVERIFY(a.idle());
        a.clock.set(a.clock.now().addDays(2));
        a.engine->tmMinuteTick();
        QCOMPARE(a.fakes.count("ReadParameter"), 0);
        QVERIFY(a.fakes.hedCounts.isEmpty());
        QVERIFY(a.tc.dialogs.boxes.isEmpty());
    }

    void startButton() {
        // The Start button: runs the immediate start, then reloads the series and runs the
        // minute tick once.
        Rig a;
        a.tc.v.AnzMesswerte = 1;
        FakeInstrument device(a.fakes.receive, 1, 30, 20.0, &a.clock);
        device.timer.start();
        struct View : FakeRunView {
            explicit View(Rig& a) : a(a) {}
            void showClock(const QString& t) override {
                a.image.clock = t;
                a.fakes.log << "Uhr";
            }
            void setStartControls(bool r) override { a.image.running = r; }
            void setTabLocked(bool l) override { a.image.tabLocked = l; }
            Rig& a;
        } view(a);
        auto mt = a.clock.timer();
        RunEngine e(a.fakes.runPartner(), view, a.clock, *mt);
        e.startButton();
        a.untilEnd(&e);
        QVERIFY(view.limit);
        const QStringList& log = a.fakes.log;
        QCOMPARE(log.mid(0, 3), (QStringList{"SetStartJetzt", "ShowKurve", "OpenDatFile 3"}));
        QCOMPARE(a.image.status.first(), QStringLiteral(" Messung starten mit Zeit/Trigger-Option"));
        QCOMPARE(log.mid(log.size() - 3), (QStringList{"AlarmStop", "LoadValues", "Uhr"}));
        QCOMPARE(a.values().size(), 2);
    }

    void closeDuringRun() {
        // The program ends during a run: the run ends at once and quietly, the header states
        // what the file holds, and nothing keeps the loop alive.
        Rig a;
        FakeInstrument device(a.fakes.receive, 1, 30, 20.0, &a.clock);
        device.afterSend = [&] { if (a.tc.v.MessZaehler >= 3) a.engine->shutdown(); };
        device.timer.start();
        a.engine->startButton();
        a.untilEnd();
        const int n = a.values().size();
        QCOMPARE(n, 3);
        QCOMPARE(a.fakes.hedCounts.last(), n);
        QVERIFY(a.tc.dialogs.boxes.isEmpty());
        QCOMPARE(a.fakes.count("AlarmStop"), 0);
        QCOMPARE(a.fakes.count("LoadValues"), 0);
        QVERIFY(!a.engine->active());
        QVERIFY(!a.messTimer->isActive());
    }
};

QTEST_GUILESS_MAIN(TstRunEngine)
#include "tst_run_engine.moc"

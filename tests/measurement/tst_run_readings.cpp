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
struct Lesung {
    int ms;
    int kanal;
    double wert;
    int kanalModus;
};
using Skript = QList<Lesung>;
// A record of the values file: slot and value.
using Satz = QPair<int, double>;
using Saetze = QList<Satz>;

struct Lauf {
    Lauf() : fakes(tc, uhr) {
        tc.v.IntervallZeit = 1;   // MessTimer at 1 s, 2 s, 3 s ... after the start
        tc.v.ZeitSchritt = 1;
        engine = std::make_unique<RunEngine>(fakes.runPartner(), bild, uhr, *messTimer);
    }
    Saetze saetze() const {
        Saetze out;
        for (const QString& l : fakes.datLines()) {
            const QStringList p = l.split(',');
            out << Satz(p[0].toInt(), p[1].toDouble());
        }
        return out;
    }
    TestContext tc;
    ManualClock uhr;
    RunFakes fakes;
    FakeRunView bild;
    std::unique_ptr<ClockTimer> messTimer = uhr.timer();
    std::unique_ptr<RunEngine> engine;
};

struct Ende : WatcherBase {
    void runStateChanged(const RunStatus& s) override {
        if (s.zustand == RunState::Beendet) ende = s.ende;
    }
    RunEnd ende = RunEnd::Keins;
};

// Each state told, with the shared flags as they stood when it was told: "Laeuft 1 0" is
// running with MessungLaeuft set and WarteAufStartZeit clear.
struct Staende : WatcherBase {
    explicit Staende(const V& vv) : v(vv) {}
    void runStateChanged(const RunStatus& s) override {
        static const char* namen[] = {"KeinLauf", "WarteAufStartZeit", "WarteAufTrigger", "Laeuft", "Beendet"};
        gehoert << QStringLiteral("%1 %2 %3").arg(namen[int(s.zustand)]).arg(int(v.MessungLaeuft)).arg(int(v.WarteAufStartZeit));
    }
    const V& v;
    QStringList gehoert;
};

}  // namespace

Q_DECLARE_METATYPE(Lesung)

class TstRunReadings : public QObject {
    Q_OBJECT
private slots:
    void readingsToRecords_data() {
        QTest::addColumn<Skript>("skript");
        QTest::addColumn<int>("anzahl");         // AnzMesswerte: one value more is recorded
        QTest::addColumn<double>("startAb");     // the trigger: Kanal 1 at least this (NaN: none)
        QTest::addColumn<double>("stopUeber");   // the stop condition: Kanal 1 above this (NaN: none)
        QTest::addColumn<Saetze>("saetze");
        QTest::addColumn<int>("ende");
        QTest::addColumn<int>("kanalModus");     // the series' channels at the end
        const double ohne = std::nan("");

        QTest::newRow("Kanal 2 alone")
            << Skript{{500, 1, 21, 1}, {1500, 1, 22, 1}, {2500, 1, 23, 1}} << 2 << ohne << ohne
            << Saetze{{1, 21}, {1, 22}, {1, 23}} << int(RunEnd::AnzahlErreicht) << 1;
        QTest::newRow("a pair, each interval")
            << Skript{{500, 0, 20, 2}, {600, 1, 120, 2}, {1500, 0, 21, 2}, {1600, 1, 121, 2}} << 1 << ohne << ohne
            << Saetze{{0, 20}, {1, 120}, {0, 21}, {1, 121}} << int(RunEnd::AnzahlErreicht) << 2;
        QTest::newRow("the last of two readings between intervals; an interval without one passes")
            << Skript{{500, 0, 20, 1}, {700, 0, 25, 1}, {2500, 0, 30, 1}} << 1 << ohne << ohne
            << Saetze{{0, 25}, {0, 30}} << int(RunEnd::AnzahlErreicht) << 1;
        QTest::newRow("a value meeting the stop condition is the last")
            << Skript{{500, 0, 21, 1}, {1500, 0, 22, 1}, {2500, 0, 23, 1}, {3500, 0, 24, 1}} << 10 << ohne << 22.0
            << Saetze{{0, 21}, {0, 22}, {0, 23}} << int(RunEnd::StopBedingung) << 1;
        QTest::newRow("the value meeting the trigger is not recorded")
            << Skript{{500, 0, 20, 1}, {1500, 0, 22, 1}, {2500, 0, 23, 1}, {3500, 0, 24, 1}} << 1 << 22.0 << ohne
            << Saetze{{0, 23}, {0, 24}} << int(RunEnd::AnzahlErreicht) << 1;
    }
    void readingsToRecords() {
        QFETCH(Skript, skript);
        QFETCH(int, anzahl);
        QFETCH(double, startAb);
        QFETCH(double, stopUeber);
        QFETCH(Saetze, saetze);
        QFETCH(int, ende);
        QFETCH(int, kanalModus);
        Lauf l;
        l.tc.v.AnzMesswerte = anzahl;
        RunFakes& f = l.fakes;
        f.startBedingung = std::isnan(startAb);
        f.checkStart = [&] { return f.bedingungen.werte[0] >= startAb; };
        f.checkStop = [&] { return !std::isnan(stopUeber) && f.bedingungen.werte[0] > stopUeber; };
        Ende e;
        f.watchers.add(&e);
        for (const Lesung& s : skript) {
            Reading a;
            a.kanal = s.kanal;
            a.wert = s.wert;
            a.kanalModus = s.kanalModus;
            l.uhr.after(s.ms, [&f, a] { f.empfang.deliver(a); });
        }
        l.engine->startSofort();
        QVERIFY(l.uhr.runWhile([&] { return l.engine->active() && l.uhr.elapsedMs() < 20000; }));

        QVERIFY(!l.engine->active());
        QCOMPARE(l.saetze(), saetze);
        QCOMPARE(int(e.ende), ende);
        QCOMPARE(l.tc.v.KanalModus, kanalModus);
        // The statistics fold the values recorded: each value, and Kanal 1 of a pair after it.
        QList<QPair<int, double>> gefaltet;
        for (int i = 0; i < saetze.size(); ++i) {
            if (kanalModus == 2 && saetze[i].first == 0) continue;
            gefaltet << saetze[i];
            if (kanalModus == 2) gefaltet << saetze[i - 1];
        }
        QCOMPARE(f.statistik.gefaltet, gefaltet);
    }

    void readingsOutsideARunAreKeptForTheConditions() {
        // A reading of Kanal 2 before the run is its last value when the run's stop
        // condition looks at both channels of a single-channel run.
        Lauf l;
        l.tc.v.AnzMesswerte = 5;
        RunFakes& f = l.fakes;
        QList<ChannelValues> gesehen;
        f.checkStop = [&] {
            gesehen << f.bedingungen.werte;
            return true;
        };
        Reading vorher;
        vorher.kanal = 1;
        vorher.wert = 55;
        f.empfang.deliver(vorher);
        Reading a;
        a.wert = 20;
        l.uhr.after(500, [&] { f.empfang.deliver(a); });
        l.engine->startSofort();
        QVERIFY(l.uhr.runWhile([&] { return l.engine->active(); }));
        QCOMPARE(gesehen, (QList<ChannelValues>{{20, 55}}));
        QCOMPARE(l.saetze(), (Saetze{{0, 20}}));
        QCOMPARE(l.tc.v.KanalModus, 1);
    }

    void oneStateToldOncePerChange_data() {
        QTest::addColumn<QString>("weg");
        QTest::addColumn<QStringList>("gehoert");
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
        QFETCH(QString, weg);
        QFETCH(QStringList, gehoert);
        Lauf l;
        l.tc.v.AnzMesswerte = 1;
        RunFakes& f = l.fakes;
        Staende z(l.tc.v);
        f.watchers.add(&z);
        int faellig = 0;
        f.startBedingung = weg != "trigger";
        f.checkStart = [&] { return ++faellig == 2; };
        f.hedFails = weg == "kopf";
        Reading a;
        for (int ms = 500; ms < 100000; ms += 1000) l.uhr.after(ms, [&] { f.empfang.deliver(a); });
        if (weg == "zeit" || weg == "zurueck") {
            l.tc.v.StartDatumZeit = DateValue::FromDateTime(l.uhr.now().addSecs(30));
            l.engine->startMitZeit();
            l.engine->tmMinuteTick();   // not yet
            if (weg == "zurueck") l.engine->stopButton();
            else l.uhr.after(40000, [&] { l.engine->tmMinuteTick(); });
        } else {
            if (weg == "stop") l.uhr.after(1200, [&] { l.engine->StopMessung(); });
            l.engine->startSofort();
        }
        QVERIFY(l.uhr.runWhile([&] { return l.engine->active() || l.tc.v.WarteAufStartZeit; }));
        QCOMPARE(z.gehoert, gehoert);
        QVERIFY(!l.tc.v.MessungLaeuft && !l.tc.v.WarteAufStartZeit);
        QCOMPARE(l.saetze().size(), weg == "stop" ? 1 : weg == "zurueck" || weg == "kopf" ? 0 : 2);
    }
};

QTEST_GUILESS_MAIN(TstRunReadings)
#include "tst_run_readings.moc"

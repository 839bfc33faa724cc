// The measurement run against fake operations: what is written, counted, shown and
// called, in which order, and how the run ends.

#include "measurement/core/RunEngine.h"
#include "measurement/tst_run_fakeops.h"

#include "base/core/DateValue.h"
#include "doubles/FakeViews.h"
#include "doubles/ManualClock.h"

#include <QtTest>

namespace {

struct Bildschirm : FakeRunView {
    bool menusLocked = false;
    QStringList status;
};

struct Aufbau {
    Aufbau() : fakes(tc, uhr) {
        tc.v.IntervallZeit = 0.1;
        tc.v.AnzMesswerte = 20;
        tc.v.ZeitSchritt = 1;
        tc.v.ZeitAchseStart = 3600;
        tc.msg.statusSink = [this](const QString& s) { bild.status << s; };
        // The window: menus locked as the fake records them, a stop shown as the real one does.
        fakes.fenster.onStop = [this] { bild.running = false; bild.tabLocked = false; };
        engine = std::make_unique<RunEngine>(fakes.runPartner(), bild, uhr, *messTimer);
    }
    // The value column of the values file.
    QList<double> werte(int slot = -1) const {
        QList<double> out;
        for (const QString& l : fakes.datLines()) {
            const QStringList p = l.split(',');
            if (slot < 0 || p[0].toInt() == slot) out << p[1].toDouble();
        }
        return out;
    }
    bool idle() const {
        return !tc.v.MessungLaeuft && !tc.v.WarteAufStartZeit && !bild.running && !bild.tabLocked &&
               !fakes.fenster.menusLocked && !messTimer->isActive();
    }

    // Moves the run's clock on until the run has ended (and a timed start is no longer armed).
    void bisEnde(RunEngine* e = nullptr) {
        RunEngine& r = e ? *e : *engine;
        QVERIFY(uhr.runWhile([&] { return r.active() || tc.v.WarteAufStartZeit; }));
    }

    TestContext tc;
    // The run's clock: the run takes no wall time, its grid is exact.
    ManualClock uhr;
    RunFakes fakes;
    Bildschirm bild;
    std::unique_ptr<ClockTimer> messTimer = uhr.timer();
    std::unique_ptr<RunEngine> engine;
};

// A watcher that writes down what it hears, and what was on disk at that moment.
struct Zuhoerer : WatcherBase {
    explicit Zuhoerer(const RunFakes& f) : fakes(f) {}
    void runStateChanged(const RunStatus& s) override { staende << s; }
    void valueRecorded(const RecordedValue& w) override {
        werte << w;
        aufPlatte << qMakePair(fakes.datLines().size(), fakes.files.zeiten.size());
    }
    void conditionMet(const ConditionHit& t) override { treffer << t; }
    void instrumentSilent(bool stumm, const QDateTime&) override { silence << stumm; }
    QList<RunState> zustaende() const {
        QList<RunState> z;
        for (const RunStatus& s : staende) z << s.zustand;
        return z;
    }
    const RunFakes& fakes;
    QList<RunStatus> staende;
    QList<RecordedValue> werte;
    QList<QPair<qsizetype, qsizetype>> aufPlatte;   // values records and time stamps written
    QList<ConditionHit> treffer;
    QList<bool> silence;
};

bool steigend(const QList<double>& w) {
    for (int i = 1; i < w.size(); ++i)
        if (!(w[i] > w[i - 1])) return false;
    return true;
}

}  // namespace

class TstRunEngine : public QObject {
    Q_OBJECT
private slots:
    void einKanal() {
        Aufbau a;
        a.tc.v.Werte[0][5] = 12.5;
        a.tc.v.Werte[1][10000] = 13.5;
        FakeInstrument geraet(a.fakes.empfang, 1, 30, 20.0, &a.uhr);
        geraet.timer.start();
        QList<qint64> schreibZeiten;
        const qint64 t0 = a.uhr.elapsedMs();
        a.fakes.files.beforeWrite = [&](int) { schreibZeiten << a.uhr.elapsedMs() - t0; };
        a.engine->startSofort();
        a.bisEnde();

        // AnzMesswerte + 1 measurements, one record each, from fresh readings only.
        QCOMPARE(a.fakes.datLines().size(), 21);
        QCOMPARE(a.werte(0).size(), 21);
        QVERIFY(steigend(a.werte()));
        QCOMPARE(a.tc.v.MessZaehler, 21.0);
        QCOMPARE(a.tc.v.AnzMesswerte, 21);
        QCOMPARE(a.bild.anz, QStringLiteral("21"));
        QCOMPARE(a.fakes.hedCounts, (QList<int>{20, 21}));
        // The first value falls due a second after the start, then one per interval.
        QVERIFY2(schreibZeiten.first() >= 950, qPrintable(QString::number(schreibZeiten.first())));
        QVERIFY(schreibZeiten.last() - schreibZeiten.first() >= 1900);

        // Preparation and end in their order.
        const QStringList erwartet{
            "OpenDatFile 3", "SetStartJetzt", "ReadParameter", "WriteHedFile", "CloseDatFile",
            "InitBedingungen", "DrawAchsen", "CloseDatFile", "ClearReceive", "ResetStatistik",
            "LockMenus", "OpenDatFile 2", "ShowUnit", "DrawWert 0", "UpdateStatistik 0", "ShowStatistik 0"};
        QCOMPARE(a.fakes.log.mid(0, erwartet.size()), erwartet);
        QCOMPARE(a.fakes.log.mid(a.fakes.log.size() - 4),
                 (QStringList{"CloseDatFile", "WriteHedFile", "UnlockMenus", "AlarmStop"}));
        QCOMPARE(a.fakes.count("UpdateStatistik 0"), 21);
        QCOMPARE(a.fakes.count("AlarmStart"), 0);

        // What the user sees.
        QCOMPARE(a.bild.status.first(), QStringLiteral(" Messung läuft"));
        const QStringList letzte = a.bild.status.filter(QStringLiteral("Messung : 21 / "));
        QCOMPARE(letzte.size(), 1);
        QVERIFY(QTime::fromString(letzte.first().mid(15), "hh:mm").isValid());
        QCOMPARE(a.bild.status.last(), QStringLiteral("Messreihe wurde abgeschlossen"));
        QCOMPARE(a.tc.dialogs.texts(), QStringList{"Messreihe wurde abgeschlossen"});
        QCOMPARE(a.tc.dialogs.boxes.first().icon, MsgIcon::Information);
        QCOMPARE(NumText::ValRegional(a.bild.kanal[0]), a.werte().last());
        // ZeitAktuell starts at the run's own start (11:26:40, whatever the axis showed
        // before) and steps by the interval, in whole seconds: at 0.1 s it stays there.
        QCOMPARE(a.bild.cursor, QStringLiteral("t41200"));
        QCOMPARE(a.tc.v.ZeitAktuell, 41200);
        QCOMPARE(a.bild.grafik, 1);
        QVERIFY(!a.bild.uhr.isEmpty());
        QVERIFY(a.idle());
        QCOMPARE(a.tc.v.Werte[0][5], KEIN_WERT);
        QCOMPARE(a.tc.v.Werte[1][10000], KEIN_WERT);
    }

    void zweiKanal() {
        Aufbau a;
        FakeInstrument geraet(a.fakes.empfang, 2, 30, 20.0, &a.uhr);
        geraet.timer.start();
        a.engine->startSofort();
        a.bisEnde();

        const QStringList z = a.fakes.datLines();
        QCOMPARE(z.size(), 42);
        for (int i = 0; i < z.size(); i += 2) {
            // Each measurement: channel 0 then channel 1 of the same pair.
            QVERIFY(z[i].startsWith("0,"));
            QVERIFY(z[i + 1].startsWith("1,"));
            QCOMPARE(z[i + 1].mid(2).toDouble(), z[i].mid(2).toDouble() + 100);
        }
        QVERIFY(steigend(a.werte(0)));
        QCOMPARE(a.fakes.hedCounts.last(), 21);
        QCOMPARE(a.bild.anz, QStringLiteral("21"));
        QCOMPARE(a.fakes.count("UpdateStatistik 1"), 21);
        QCOMPARE(a.fakes.count("UpdateStatistik 0"), 21);
        QCOMPARE(a.fakes.count("DrawWert 0"), 21);
        QCOMPARE(a.fakes.count("DrawWert 1"), 21);
        QVERIFY(!a.bild.kanal[0].isEmpty() && !a.bild.kanal[1].isEmpty());
        QVERIFY(a.idle());
        // One time stamp per measurement (not per record), 0.1 s apart on the grid.
        const QList<QDateTime>& zeiten = a.fakes.files.zeiten;
        QCOMPARE(zeiten.size(), 21);
        for (int i = 1; i < zeiten.size(); ++i) {
            const qint64 ms = zeiten[i - 1].msecsTo(zeiten[i]);
            QVERIFY2(ms >= 50 && ms <= 250, qPrintable(QString::number(ms)));
        }
    }

    void rasterOhneDrift_data() {
        QTest::addColumn<double>("intervall");
        QTest::addColumn<int>("anzahl");
        QTest::newRow("0.1 s") << 0.1 << 1000;
        QTest::newRow("1 s") << 1.0 << 300;
        QTest::newRow("2.5 s") << 2.5 << 200;
        QTest::newRow("90 s") << 90.0 << 10;
    }
    void rasterOhneDrift() {
        // Over many intervals every measurement is taken on its place of the grid: the
        // first a second after the start, each further one an interval later. Every timer
        // fires late; the lateness never adds up.
        QFETCH(double, intervall);
        QFETCH(int, anzahl);
        Aufbau a;
        a.tc.v.IntervallZeit = intervall;
        a.tc.v.AnzMesswerte = anzahl - 1;
        const QDateTime start = a.uhr.now();
        a.uhr.lateMs = 7;
        FakeInstrument geraet(a.fakes.empfang, 2, 30, 20.0, &a.uhr);
        geraet.timer.start();
        a.engine->startSofort();
        a.bisEnde();

        const QList<QDateTime>& zeiten = a.fakes.files.zeiten;
        QCOMPARE(zeiten.size(), anzahl);
        const qint64 schrittMs = qRound64(intervall * 1000);
        for (int k = 0; k < zeiten.size(); ++k) {
            const qint64 abweichung = start.msecsTo(zeiten[k]) - (1000 + k * schrittMs);
            QVERIFY2(abweichung >= 0 && abweichung <= a.uhr.lateMs,
                     qPrintable(QStringLiteral("%1: %2 ms").arg(k).arg(abweichung)));
        }
        QVERIFY(a.idle());
    }

    void watchers_data() {
        QTest::addColumn<int>("kanaele");
        QTest::addColumn<int>("ende");
        QTest::addColumn<int>("werte");
        QTest::newRow("count reached, one channel") << 1 << int(RunEnd::AnzahlErreicht) << 6;
        QTest::newRow("count reached, two channels") << 2 << int(RunEnd::AnzahlErreicht) << 6;
        QTest::newRow("stop condition") << 1 << int(RunEnd::StopBedingung) << 3;
        QTest::newRow("Stop") << 1 << int(RunEnd::Stop) << 4;
        QTest::newRow("write error") << 1 << int(RunEnd::Fehler) << 2;
    }
    void watchers() {
        // The watchers hear the run's state with its reason to end, each value only once
        // its record and its time stamp are on disk, and the stop condition.
        QFETCH(int, kanaele);
        QFETCH(int, ende);
        QFETCH(int, werte);
        Aufbau a;
        a.tc.v.AnzMesswerte = 5;
        a.tc.v.BasisName = QStringLiteral("/tmp/serie.");
        Zuhoerer z(a.fakes);
        a.fakes.watchers.add(&z);
        FakeInstrument geraet(a.fakes.empfang, kanaele, 30, 20.0, &a.uhr);
        if (RunEnd(ende) == RunEnd::StopBedingung) a.fakes.checkStop = [&] { return a.tc.v.MessZaehler >= 3; };
        if (RunEnd(ende) == RunEnd::Fehler) a.fakes.writesBeforeFailure = 2;
        if (RunEnd(ende) == RunEnd::Stop)
            geraet.afterSend = [&] { if (a.tc.v.MessZaehler >= 4 && a.tc.v.MessungLaeuft) a.engine->stopButton(); };
        geraet.timer.start();
        const QDateTime start = a.uhr.now();
        a.engine->startSofort();
        a.bisEnde();

        QCOMPARE(z.zustaende(), (QList<RunState>{RunState::Laeuft, RunState::Beendet}));
        const RunStatus& zuletzt = z.staende.last();
        QCOMPARE(int(zuletzt.ende), ende);
        QCOMPARE(zuletzt.messreihe, QStringLiteral("/tmp/serie"));
        QCOMPARE(zuletzt.intervall, 0.1);
        QCOMPARE(z.staende.first().geplant, 6);
        QCOMPARE(zuletzt.werte, werte);
        QCOMPARE(z.staende.first().start, start);
        QCOMPARE(z.werte.size(), werte);
        for (int i = 0; i < z.werte.size(); ++i) {
            const RecordedValue& w = z.werte[i];
            QCOMPARE(w.nr, i + 1);
            QCOMPARE(z.aufPlatte[i], qMakePair(qsizetype((i + 1) * kanaele), qsizetype(i + 1)));
            QCOMPARE(w.zeit, a.fakes.files.zeiten[i]);
            QCOMPARE(w.hat[0], true);
            QCOMPARE(w.hat[1], kanaele == 2);
            const QStringList zeile = a.fakes.datLines()[i * kanaele].split(',');
            QCOMPARE(w.wert[0], zeile[1].toDouble());
        }
        QCOMPARE(z.treffer.size(), RunEnd(ende) == RunEnd::StopBedingung ? 1 : 0);
        if (!z.treffer.isEmpty()) QCOMPARE(z.treffer.first().art, ConditionKind::Stop);
        QVERIFY(z.silence.isEmpty());
    }

    void beobachterBeiStilleUndTrigger() {
        // Waiting for the trigger, the start condition met, and a silence told once with
        // its end.
        Aufbau a;
        a.tc.v.AnzMesswerte = 1000;
        a.engine->stilleMs = 300;
        a.fakes.startBedingung = false;
        a.fakes.checkStart = [&] { return a.fakes.bedingungen.werte[0] >= 30; };
        Zuhoerer z(a.fakes);
        a.fakes.watchers.add(&z);
        FakeInstrument geraet(a.fakes.empfang, 1, 30, 20.0, &a.uhr);
        geraet.ohr = &a.fakes.watchers;
        geraet.timer.start();
        a.uhr.after(3000, [&] { geraet.silent = true; });
        a.uhr.after(4000, [&] { geraet.silent = false; });
        a.uhr.after(5000, [&] { a.engine->StopMessung(); });
        a.engine->startSofort();
        a.bisEnde();

        QCOMPARE(z.zustaende(),
                 (QList<RunState>{RunState::WarteAufTrigger, RunState::Laeuft, RunState::Beendet}));
        QCOMPARE(z.staende.last().ende, RunEnd::Stop);
        QCOMPARE(z.treffer.size(), 1);
        QCOMPARE(z.treffer.first().art, ConditionKind::Start);
        QCOMPARE(z.silence, (QList<bool>{true, false}));
    }

    void zeitStartBeobachtet() {
        // An armed start is told with its time; taken back, the watchers hear that too.
        Aufbau a;
        Zuhoerer z(a.fakes);
        a.fakes.watchers.add(&z);
        const QDateTime um = a.uhr.now().addSecs(600);
        a.tc.v.StartDatumZeit = DateValue::FromDateTime(um);
        a.engine->startMitZeit();
        a.engine->stopButton();
        QCOMPARE(z.zustaende(), (QList<RunState>{RunState::WarteAufStartZeit, RunState::Beendet}));
        QCOMPARE(z.staende.first().start.toString("yyyyMMddhhmm"), um.toString("yyyyMMddhhmm"));
        QCOMPARE(z.staende.last().ende, RunEnd::Stop);
    }

    void ersterWertWieAngekuendigt_data() {
        QTest::addColumn<QString>("weg");
        QTest::addColumn<double>("intervall");
        QTest::newRow("start now, 0.1 s") << "sofort" << 0.1;
        QTest::newRow("start now, 90 s") << "sofort" << 90.0;
        QTest::newRow("timed start, 2 s") << "zeit" << 2.0;
        QTest::newRow("start condition, 0.25 s") << "trigger" << 0.25;
        QTest::newRow("start condition, 90 s: a countdown event comes first") << "trigger" << 90.0;
    }
    void ersterWertWieAngekuendigt() {
        // Before the first value the watchers hear when it falls due, and the run takes it
        // then: a second after the start, after the start condition at the next due event
        // (the value that met it is not recorded).
        QFETCH(QString, weg);
        QFETCH(double, intervall);
        Aufbau a;
        V& v = a.tc.v;
        v.IntervallZeit = intervall;
        v.AnzMesswerte = 2;
        Zuhoerer z(a.fakes);
        a.fakes.watchers.add(&z);
        FakeInstrument geraet(a.fakes.empfang, 1, 30, 20.0, &a.uhr);
        geraet.timer.start();
        const QDateTime um(a.uhr.now().date().addDays(1), QTime(8, 15, 30));
        int pruefungen = 0;
        if (weg == "zeit") {
            v.StartDatumZeit = DateValue::FromDateTime(um);
            a.engine->startMitZeit();
            QCOMPARE(z.staende.last().firstDue, um.addSecs(1));
            a.uhr.set(um);
            a.engine->tmMinuteTick();
        } else {
            if (weg == "trigger") {
                a.fakes.startBedingung = false;
                a.fakes.checkStart = [&] { return ++pruefungen == 3; };
            }
            a.engine->startSofort();
        }
        a.bisEnde();
        QCOMPARE(z.werte.size(), 3);
        QList<RunStatus> laufend;
        for (const RunStatus& s : z.staende) {
            if (s.zustand == RunState::Laeuft) laufend << s;
            else if (s.zustand != RunState::WarteAufStartZeit) QVERIFY(!s.firstDue.isValid());
        }
        QCOMPARE(laufend.size(), 1);
        QCOMPARE(laufend.first().firstDue, z.werte.first().zeit);
        if (weg == "trigger") {
            // The condition was met at the third due event; the first value is the fourth.
            QCOMPARE(pruefungen, 3);
            QCOMPARE(laufend.first().start.msecsTo(z.werte.first().zeit),
                     1000 + 3 * qint64(intervall * 1000));
        } else {
            QCOMPARE(laufend.first().start.msecsTo(z.werte.first().zeit), 1000);
        }
    }

    void laufAchseVomEigenenStart_data() {
        QTest::addColumn<QString>("weg");
        QTest::newRow("Messung starten") << "menu";
        QTest::newRow("Start button") << "knopf";
        QTest::newRow("timed start") << "zeit";
        QTest::newRow("start condition") << "trigger";
    }
    void laufAchseVomEigenenStart() {
        // The curve area showed a series that began at 07:00, zoomed into the middle with its
        // own time step. A run started at 23:48:17 labels its axis and the cursor from
        // 23:48:17 on, in its own interval, whichever way it was started.
        QFETCH(QString, weg);
        Aufbau a;
        V& v = a.tc.v;
        v.StartSekunde = v.ZeitAchseStart = 7 * 3600;
        v.ZeitSchritt = 10;
        v.AnzSichtbar = 50;
        v.SichtStart = 30;
        v.IntervallZeit = 2;
        v.AnzMesswerte = 3;
        const QDateTime start(a.uhr.now().date(), QTime(23, 48, 17, 250));
        const int32_t startSekunde = 23 * 3600 + 48 * 60 + 17;
        FakeInstrument geraet(a.fakes.empfang, 1, 30, 20.0, &a.uhr);
        geraet.timer.start();
        if (weg == "menu") {
            a.uhr.set(start);
            a.engine->startSofort();
            a.bisEnde();
        } else if (weg == "knopf") {
            a.uhr.set(start);
            a.engine->startButton();
            a.bisEnde();
        } else if (weg == "zeit") {
            a.uhr.set(start.addSecs(-300));
            v.StartDatumZeit = DateValue::FromDateTime(start.addMSecs(-250));
            a.engine->startMitZeit();
            a.uhr.set(start);
            a.engine->tmMinuteTick();
            a.bisEnde();
        } else {
            a.uhr.set(start);
            a.fakes.startBedingung = false;
            int pruefungen = 0;
            a.fakes.checkStart = [&] { return ++pruefungen == 3; };
            a.engine->startSofort();
            a.bisEnde();
        }
        QCOMPARE(a.werte().size(), 4);
        QCOMPARE(v.ZeitAchseStart, startSekunde);
        QCOMPARE(v.ZeitSchritt, 2.0);
        QCOMPARE(v.AnzSichtbar, 3);
        QCOMPARE(v.SichtStart, 0);
        // The cursor field names the last value's time: the fourth value, 3 intervals in.
        QCOMPARE(a.bild.cursor, QStringLiteral("t%1").arg(startSekunde + 3 * 2));
    }

    void langsamesGeraet() {
        // Readings slower than the interval: an interval without a fresh reading records
        // nothing, so no reading is written twice.
        Aufbau a;
        a.tc.v.AnzMesswerte = 3;
        FakeInstrument geraet(a.fakes.empfang, 1, 250, 20.0, &a.uhr);
        geraet.timer.start();
        a.engine->startSofort();
        a.bisEnde();
        QCOMPARE(a.werte().size(), 4);
        QVERIFY(steigend(a.werte()));
    }

    void startBedingung() {
        Aufbau a;
        a.tc.v.AnzMesswerte = 3;
        a.fakes.startBedingung = false;
        double ausloeser = 0;
        a.fakes.checkStart = [&] {
            if (a.fakes.bedingungen.werte[0] < 30) return false;
            ausloeser = a.fakes.bedingungen.werte[0];
            return true;
        };
        FakeInstrument geraet(a.fakes.empfang, 1, 40, 20.0, &a.uhr);
        geraet.timer.start();
        a.engine->startSofort();
        a.bisEnde();

        QCOMPARE(a.bild.status.first(), QStringLiteral(" Warte auf Triggerbedingung"));
        QVERIFY(ausloeser >= 30);
        const QList<double> w = a.werte();
        QCOMPARE(w.size(), 4);
        QVERIFY2(w.first() > ausloeser, "the value that met the condition is not recorded");
        QCOMPARE(a.fakes.count("AlarmStart"), 1);
        QCOMPARE(a.fakes.count("AlarmStop"), 1);
    }

    void stopBedingung() {
        Aufbau a;
        a.fakes.checkStop = [&] { return a.tc.v.MessZaehler >= 5; };
        FakeInstrument geraet(a.fakes.empfang, 1, 30, 20.0, &a.uhr);
        geraet.timer.start();
        a.engine->startSofort();
        a.bisEnde();
        QCOMPARE(a.werte().size(), 5);
        QCOMPARE(a.fakes.hedCounts.last(), 5);
        QCOMPARE(a.fakes.count("AlarmStop"), 1);
        QCOMPARE(a.tc.dialogs.texts(), QStringList{"Messreihe wurde abgeschlossen"});
    }

    void ueberwachungUnberuehrt() {
        // The run leaves the monitoring condition to the receive path; it only gives the
        // monitoring program a new chance per run.
        Aufbau a;
        a.tc.v.AnzMesswerte = 1;
        a.tc.v.UeberwachungPrgGestartet = true;
        a.tc.v.BedingungErfuellt[4] = true;
        int ueberwacht = 0;
        a.fakes.bedingungen.checkUeberwachung = [&] { ++ueberwacht; return true; };
        FakeInstrument geraet(a.fakes.empfang, 1, 30, 20.0, &a.uhr);
        geraet.timer.start();
        a.engine->startSofort();
        a.bisEnde();
        QCOMPARE(a.werte().size(), 2);
        QCOMPARE(ueberwacht, 0);
        QCOMPARE(a.fakes.count(QStringLiteral("AlarmUeberwachung")), 0);
        QVERIFY(!a.tc.v.UeberwachungPrgGestartet);
        QVERIFY(a.tc.v.BedingungErfuellt[4]);
    }

    void stopKnopf() {
        Aufbau a;
        FakeInstrument geraet(a.fakes.empfang, 1, 30, 20.0, &a.uhr);
        geraet.afterSend = [&] {
            if (a.tc.v.MessZaehler >= 4 && a.tc.v.MessungLaeuft) a.engine->stopButton();
        };
        geraet.timer.start();
        a.engine->startSofort();
        a.bisEnde();
        const int n = a.werte().size();
        QVERIFY(n >= 4 && n < 21);
        QCOMPARE(a.tc.v.AnzMesswerte, n);
        QCOMPARE(a.fakes.hedCounts.last(), n);
        QVERIFY(a.bild.status.contains(QStringLiteral(" Messung stoppen")));
        QCOMPARE(a.fakes.count("AlarmStop"), 1);
        QCOMPARE(a.tc.dialogs.texts(), QStringList{"Messreihe wurde abgeschlossen"});
        QVERIFY(a.idle());
    }

    void stopBeimWartenAufTrigger() {
        Aufbau a;
        a.fakes.startBedingung = false;
        FakeInstrument geraet(a.fakes.empfang, 1, 30, 20.0, &a.uhr);
        geraet.timer.start();
        a.uhr.after(1300, [&] { a.engine->stopButton(); });
        a.engine->startSofort();
        a.bisEnde();
        QCOMPARE(a.werte().size(), 0);
        QCOMPARE(a.fakes.hedCounts, (QList<int>{20, 0}));
        QCOMPARE(a.fakes.count("AlarmStop"), 1);
        QCOMPARE(a.tc.dialogs.texts(), QStringList{"Messreihe wurde abgeschlossen"});
    }

    void stummesGeraet() {
        // The instrument goes silent: the run waits without recording and without error
        // until it is stopped; the status keeps its last text while the silence is shorter
        // than the engine's limit.
        Aufbau a;
        FakeInstrument geraet(a.fakes.empfang, 1, 30, 20.0, &a.uhr);
        geraet.afterSend = [&] { if (a.tc.v.MessZaehler >= 3) geraet.silent = true; };
        geraet.timer.start();
        QString statusBeimStop;
        a.uhr.after(2500, [&] {
            statusBeimStop = a.bild.status.last();
            a.engine->StopMessung();
        });
        a.engine->startSofort();
        a.bisEnde();
        // The reading sent as the third measurement completed is the last one recorded.
        QCOMPARE(a.werte().size(), 4);
        QVERIFY(statusBeimStop.startsWith(QStringLiteral("Messung : 4 / ")));
        QCOMPARE(a.fakes.hedCounts.last(), 4);
        QVERIFY(a.idle());
    }

    void stilleImStatus_data() {
        QTest::addColumn<bool>("anfangsStill");
        QTest::newRow("silent after three values") << false;
        QTest::newRow("silent from the start") << true;
    }
    void stilleImStatus() {
        // Silent longer than the limit: the status line names the time of the last record
        // (or of the run's start, when none came); the next record brings the run's own text
        // back and the values continue.
        QFETCH(bool, anfangsStill);
        Aufbau a;
        a.tc.v.AnzMesswerte = 1000;
        a.engine->stilleMs = 300;
        const QDateTime basis = a.uhr.now();
        const std::int64_t t0 = a.uhr.monotonicMs();
        auto uhrzeit = [&](std::int64_t ms) { return basis.addMSecs(ms - t0).toString(QStringLiteral("hh:mm:ss")); };

        FakeInstrument geraet(a.fakes.empfang, 1, 30, 20.0, &a.uhr);
        geraet.ohr = &a.fakes.watchers;
        bool schonStill = anfangsStill;
        geraet.silent = anfangsStill;
        std::int64_t letzterSatz = -1;
        geraet.afterSend = [&] {
            letzterSatz = a.uhr.monotonicMs();
            if (!schonStill && a.tc.v.MessZaehler >= 3) geraet.silent = schonStill = true;
        };
        geraet.timer.start();
        QString stilleText;
        std::int64_t seit = 0;
        int werteStill = -1;
        // The first value falls due 1 s after the start; the third is taken at about 1.2 s.
        a.uhr.after(2000, [&] {
            QVERIFY(a.engine->meldetStille());
            stilleText = a.bild.status.last();
            seit = anfangsStill ? t0 : letzterSatz;
            werteStill = a.werte().size();
            geraet.silent = false;   // talking again
        });
        a.uhr.after(2700, [&] { a.engine->StopMessung(); });
        a.engine->startSofort();
        a.bisEnde();

        // The clocks are read a moment apart: the time shown is that of the last record
        // within a few milliseconds.
        QStringList erwartet;
        for (std::int64_t d : {-3, 0, 3}) erwartet << QStringLiteral("Keine Messwerte vom Messgerät seit ") + uhrzeit(seit + d);
        QVERIFY2(erwartet.contains(stilleText), qPrintable(stilleText));
        const int i = int(a.bild.status.indexOf(stilleText));
        QVERIFY(i > 0);
        QCOMPARE(a.bild.status.count(stilleText), 1);   // said once, not on every wake-up
        // The run's own text returns with the next record, then the values go on.
        QCOMPARE(a.bild.status.value(i + 1), a.bild.status[i - 1]);
        QCOMPARE(werteStill, anfangsStill ? 0 : 4);
        QVERIFY(a.werte().size() > werteStill + 2);
        QVERIFY(!a.engine->meldetStille());
        QVERIFY(a.idle());
    }

    void schreibFehler_data() {
        QTest::addColumn<int>("kanaele");
        QTest::addColumn<int>("gutGeschrieben");   // values records before the values file fails
        QTest::addColumn<int>("timAb");            // the time of this measurement fails (-1 never)
        QTest::addColumn<int>("gezaehlt");
        QTest::addColumn<QString>("meldung");
        const QString dat = QStringLiteral("Fehler beim Speichern der .DAT Datei");
        const QString tim = QStringLiteral("Fehler beim Speichern der .TIM Datei");
        QTest::newRow("one channel") << 1 << 5 << -1 << 5 << dat;
        QTest::newRow("two channels, second record of a pair fails") << 2 << 5 << -1 << 2 << dat;
        QTest::newRow("two channels, first record of a pair fails") << 2 << 4 << -1 << 2 << dat;
        QTest::newRow("one channel, time of the fourth fails") << 1 << -1 << 3 << 3 << tim;
        QTest::newRow("two channels, time of the third fails") << 2 << -1 << 2 << 2 << tim;
        QTest::newRow("time of the first fails") << 1 << -1 << 0 << 0 << tim;
    }
    void schreibFehler() {
        // The values or the time-stamp file becomes unwritable: the run ends through its
        // normal end with every earlier measurement on disk, the failed one in neither file,
        // a header that counts only complete measurements and one message naming the file.
        QFETCH(int, kanaele);
        QFETCH(int, gutGeschrieben);
        QFETCH(int, timAb);
        QFETCH(int, gezaehlt);
        QFETCH(QString, meldung);
        Aufbau a;
        a.fakes.writesBeforeFailure = gutGeschrieben;
        a.fakes.files.timFailsAt = timAb;
        FakeInstrument geraet(a.fakes.empfang, kanaele, 30, 20.0, &a.uhr);
        geraet.timer.start();
        a.engine->startSofort();
        a.bisEnde();
        QCOMPARE(a.fakes.datLines().size(), gezaehlt * kanaele);
        QCOMPARE(a.fakes.files.zeiten.size(), gezaehlt);
        QCOMPARE(a.tc.v.AnzMesswerte, gezaehlt);
        QCOMPARE(a.fakes.hedCounts.last(), gezaehlt);
        QCOMPARE(a.tc.dialogs.texts(), (QStringList{meldung, "Messreihe wurde abgeschlossen"}));
        QCOMPARE(a.fakes.count("AlarmStop"), 1);
        QVERIFY(a.idle());
    }

    void kopfAmEndeNichtGeschrieben() {
        // The header cannot be rewritten at the end: the user learns that the count in the
        // header is stale instead of only hearing that the series is complete.
        Aufbau a;
        a.tc.v.AnzMesswerte = 1;
        FakeInstrument geraet(a.fakes.empfang, 1, 30, 20.0, &a.uhr);
        geraet.afterSend = [&] { if (a.tc.v.MessungLaeuft) a.fakes.hedFails = true; };
        geraet.timer.start();
        a.engine->startSofort();
        a.bisEnde();
        QCOMPARE(a.werte().size(), 2);
        QCOMPARE(a.tc.dialogs.texts(), (QStringList{"Fehler beim Speichern der .HED Datei", "Messreihe wurde abgeschlossen"}));
        QVERIFY(a.idle());
    }

    void fehlstart_data() {
        QTest::addColumn<bool>("kopfFehler");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("header cannot be written") << true << "Fehler beim Speichern der .HED Datei";
        QTest::newRow("values file cannot be opened") << false << "Fehler beim Öffnen der Datei";
    }
    void fehlstart() {
        QFETCH(bool, kopfFehler);
        QFETCH(QString, meldung);
        Aufbau a;
        a.fakes.hedFails = kopfFehler;
        if (!kopfFehler) a.fakes.failingOpenModes << DatAnhaengen;
        a.engine->startSofort();
        a.bisEnde();
        QVERIFY(a.idle());
        QCOMPARE(a.tc.dialogs.texts(), QStringList{meldung});
        QCOMPARE(a.fakes.count("AlarmStop"), 0);
        QVERIFY(!a.engine->active());
        // And a later start works.
        a.fakes.hedFails = false;
        a.fakes.failingOpenModes.clear();
        a.tc.v.AnzMesswerte = 1;
        FakeInstrument geraet(a.fakes.empfang, 1, 30, 20.0, &a.uhr);
        geraet.timer.start();
        a.engine->startSofort();
        a.bisEnde();
        QCOMPARE(a.werte().size(), 2);
    }

    void abgelehnteFrage() {
        // OpenDatFile declines (Cancel at the question, no series): nothing else happens.
        Aufbau a;
        a.fakes.failingOpenModes << DatNeuFragen;
        a.engine->startSofort();
        a.bisEnde();
        a.engine->startMitZeit();
        QCOMPARE(a.fakes.log, (QStringList{"OpenDatFile 3", "OpenDatFile 3"}));
        QVERIFY(a.tc.dialogs.boxes.isEmpty());
        QVERIFY(a.idle());
    }

    void zweiterStartWaehrendDesLaufs() {
        Aufbau a;
        a.tc.v.AnzMesswerte = 3;
        FakeInstrument geraet(a.fakes.empfang, 1, 30, 20.0, &a.uhr);
        geraet.afterSend = [&] {
            if (a.tc.v.MessungLaeuft) {
                a.engine->startSofort();
                a.engine->startButton();
                a.engine->tmMinuteTick();
            }
        };
        geraet.timer.start();
        a.engine->startSofort();
        a.bisEnde();
        QCOMPARE(a.fakes.count("OpenDatFile 3"), 1);
        QCOMPARE(a.fakes.count("ReadParameter"), 1);
        QCOMPARE(a.werte().size(), 4);
    }

    void zeitStart() {
        Aufbau a;
        a.tc.v.AnzMesswerte = 2;
        const QDateTime jetzt = a.uhr.now();
        a.tc.v.StartDatumZeit = DateValue::FromDateTime(jetzt.addSecs(600));
        a.engine->startMitZeit();
        QVERIFY(a.tc.v.WarteAufStartZeit);
        QCOMPARE(a.bild.status.last(), QStringLiteral(" Warte auf Start-Zeit"));
        QVERIFY(a.bild.running);
        QVERIFY(a.bild.tabLocked);
        QCOMPARE(a.bild.grafik, 1);
        QVERIFY(!a.fakes.log.contains("SetStartJetzt"));

        // Not yet: the minute tick only shows the clock.
        a.engine->tmMinuteTick();
        QCOMPARE(a.fakes.count("ReadParameter"), 0);
        QVERIFY(a.tc.v.WarteAufStartZeit);

        // The start time has come: the tick runs the whole run, the tab stays locked meanwhile.
        a.uhr.set(jetzt.addSecs(601));
        FakeInstrument geraet(a.fakes.empfang, 1, 30, 20.0, &a.uhr);
        bool gesperrtWaehrendDesLaufs = true;
        geraet.afterSend = [&] { if (a.tc.v.MessungLaeuft) gesperrtWaehrendDesLaufs &= a.bild.tabLocked; };
        geraet.timer.start();
        a.engine->tmMinuteTick();
        a.bisEnde();
        QVERIFY(!a.tc.v.WarteAufStartZeit);
        QCOMPARE(a.werte().size(), 3);
        QVERIFY(gesperrtWaehrendDesLaufs);
        QCOMPARE(a.bild.uhr, jetzt.addSecs(601).toString("hh:mm"));
        QVERIFY(a.idle());
    }

    void zeitStartAbgebrochen() {
        Aufbau a;
        a.tc.v.StartDatumZeit = DateValue::FromDateTime(a.uhr.now()) + 1;
        a.engine->startMitZeit();
        a.engine->stopButton();
        QVERIFY(a.idle());
        a.uhr.set(a.uhr.now().addDays(2));
        a.engine->tmMinuteTick();
        QCOMPARE(a.fakes.count("ReadParameter"), 0);
        QVERIFY(a.fakes.hedCounts.isEmpty());
        QVERIFY(a.tc.dialogs.boxes.isEmpty());
    }

    void startKnopf() {
        // The Start button: runs the immediate start, then reloads the series and runs the
        // minute tick once.
        Aufbau a;
        a.tc.v.AnzMesswerte = 1;
        FakeInstrument geraet(a.fakes.empfang, 1, 30, 20.0, &a.uhr);
        geraet.timer.start();
        struct Ansicht : FakeRunView {
            explicit Ansicht(Aufbau& a) : a(a) {}
            void showUhr(const QString& t) override {
                a.bild.uhr = t;
                a.fakes.log << "Uhr";
            }
            void setStartControls(bool r) override { a.bild.running = r; }
            void setTabLocked(bool l) override { a.bild.tabLocked = l; }
            Aufbau& a;
        } view(a);
        auto mt = a.uhr.timer();
        RunEngine e(a.fakes.runPartner(), view, a.uhr, *mt);
        e.startButton();
        a.bisEnde(&e);
        QVERIFY(view.grenze);
        const QStringList& log = a.fakes.log;
        QCOMPARE(log.mid(0, 3), (QStringList{"SetStartJetzt", "ShowKurve", "OpenDatFile 3"}));
        QCOMPARE(a.bild.status.first(), QStringLiteral(" Messung starten mit Zeit/Trigger-Option"));
        QCOMPARE(log.mid(log.size() - 3), (QStringList{"AlarmStop", "LoadValues", "Uhr"}));
        QCOMPARE(a.werte().size(), 2);
    }

    void schliessenWaehrendDesLaufs() {
        // The program ends during a run: the run ends at once and quietly, the header states
        // what the file holds, and nothing keeps the loop alive.
        Aufbau a;
        FakeInstrument geraet(a.fakes.empfang, 1, 30, 20.0, &a.uhr);
        geraet.afterSend = [&] { if (a.tc.v.MessZaehler >= 3) a.engine->shutdown(); };
        geraet.timer.start();
        a.engine->startButton();
        a.bisEnde();
        const int n = a.werte().size();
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

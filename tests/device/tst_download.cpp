// The memory download against the fake port and fake operations: collecting and counting,
// the end of the transfer, cancelling and storing.

#include "device/core/DownloadEngine.h"
#include "doubles/FakeViews.h"
#include "doubles/ManualClock.h"
#include "measurement/tst_run_fakeops.h"

#include <QtTest>

namespace {

struct Aufbau : FakeDownloadView {
    Aufbau() : fakes(tc, uhr) {
        tc.v.TimeOut = 300;
        tc.port.setReceiveThreshold(1);   // as the open port has it
        engine = std::make_unique<DownloadEngine>(fakes.downloadPartner(), *this, *timer1);
        sender.w->expired = [this] { senden(); };
    }

    // Feeds `proTakt` queued lines per tick into the port, as an instrument would.
    void senden() {
        if (zeilen.isEmpty()) return;
        QByteArray chunk;
        for (int i = 0; i < proTakt && !zeilen.isEmpty(); ++i) chunk += zeilen.takeFirst();
        tc.port.feed(chunk);
        letzterWertMs = uhr.elapsedMs();
        if (!zeilen.isEmpty()) sender.w->start(sender.ms);
    }
    // Moves the clock on until the transfer is over.
    void bisEnde() { QVERIFY(uhr.runWhile([this] { return engine->laeuft(); })); }
    void einKanal(int n) {
        for (int i = 0; i < n; ++i) zeilen << QByteArray("0;") + QByteArray::number(20 + i * 0.5) + ";1\n";
    }
    void zweiKanal(int n) {
        for (int i = 0; i < n; ++i) {
            zeilen << QByteArray("0;") + QByteArray::number(20 + i) + ";2\n";
            zeilen << QByteArray("1;") + QByteArray::number(120 + i) + ";2\n";
        }
    }
    bool wiederFrei() const {
        return !tc.v.MessungLaeuft && !tc.v.DownloadLaeuft && !fakes.fenster.menusLocked && tc.port.receiveThreshold() == 1 &&
               !timer1->isActive() && nextEnabled && geschlossen == 1 && !engine->laeuft() && !fakes.empfang.taker;
    }

    TestContext tc;
    // The transfer's clock: Timer1 and the instrument run on it, no wall time passes.
    ManualClock uhr;
    RunFakes fakes;
    std::unique_ptr<ClockTimer> timer1 = uhr.timer();
    struct {
        std::unique_ptr<ClockTimer> w;
        int ms = 0;
        void start(int m) {
            ms = m;
            w->start(m);
        }
    } sender{uhr.timer()};
    QList<QByteArray> zeilen;
    int proTakt = 1;
    std::int64_t letzterWertMs = 0;
    std::unique_ptr<DownloadEngine> engine;
};

}  // namespace

class TstDownload : public QObject {
    Q_OBJECT
private slots:
    void einKanalMitTimeOut() {
        Aufbau a;
        QVERIFY(a.engine->vorbereiten());
        QCOMPARE(a.fakes.log, (QStringList{"OpenDatFile 3", "ReadParameter"}));
        a.einKanal(50);
        a.proTakt = 5;   // bursts: the loop reads on without waiting for another event
        a.sender.start(20);
        a.engine->DownloadDaten();
        a.bisEnde();
        const qint64 nachLetztemWert = a.uhr.elapsedMs() - a.letzterWertMs;

        const QStringList z = a.fakes.datLines();
        QCOMPARE(z.size(), 51);
        QCOMPARE(z.first(), QStringLiteral("0,20"));
        QCOMPARE(z.at(49), QStringLiteral("0,44.5"));
        QCOMPARE(z.last(), QStringLiteral("-1"));
        QCOMPARE(a.tc.v.AnzMesswerte, 50);
        QCOMPARE(a.fakes.hedCounts, QList<int>{50});
        QCOMPARE(a.anz.size(), 50);
        QCOMPARE(a.anz.last(), QStringLiteral("50"));
        QCOMPARE(a.panel, (QStringList{kPanelTaste, kPanelUebertragung}));
        QCOMPARE(a.tc.dialogs.texts(), QStringList{"Datenübertragung abgeschlossen"});
        QCOMPARE(nachLetztemWert, 300);   // TimeOut after the last value
        QVERIFY(a.wiederFrei());
    }

    void zweiKanalPaare() {
        Aufbau a;
        QVERIFY(a.engine->vorbereiten());
        a.zweiKanal(20);
        a.sender.start(10);
        a.engine->DownloadDaten();
        a.bisEnde();
        const QStringList z = a.fakes.datLines();
        QCOMPARE(z.size(), 41);
        for (int i = 0; i < 20; ++i) {
            QCOMPARE(z[2 * i], QStringLiteral("0,%1").arg(20 + i));
            QCOMPARE(z[2 * i + 1], QStringLiteral("1,%1").arg(120 + i));
        }
        QCOMPARE(a.tc.v.AnzMesswerte, 20);
        QCOMPARE(a.fakes.hedCounts, QList<int>{20});
        QCOMPARE(a.anz.last(), QStringLiteral("20"));
        QVERIFY(a.wiederFrei());
    }

    void keinTimeOutVorDemErstenWert() {
        Aufbau a;
        a.tc.v.TimeOut = 100;
        QVERIFY(a.engine->vorbereiten());
        a.uhr.after(600, [&] { a.engine->abbrechen(); });
        a.engine->DownloadDaten();
        a.bisEnde();
        QVERIFY(a.tc.dialogs.boxes.isEmpty());
        QCOMPARE(a.panel, QStringList{kPanelTaste});
        // "Abbrechen" before any value: only the end mark and a header with 0 values.
        QCOMPARE(a.fakes.datLines(), QStringList{"-1"});
        QCOMPARE(a.fakes.hedCounts, QList<int>{0});
        QVERIFY(a.wiederFrei());
    }

    void abbrechenVorWeiter() {
        Aufbau a;
        QVERIFY(a.engine->vorbereiten());
        a.engine->abbrechen();
        QCOMPARE(a.geschlossen, 1);
        QCOMPARE(a.fakes.log, (QStringList{"OpenDatFile 3", "ReadParameter"}));
        QVERIFY(a.fakes.hedCounts.isEmpty());
        QVERIFY(a.tc.dialogs.boxes.isEmpty());
    }

    void abbrechenWaehrendDerUebertragung() {
        // TimeOut 0: only "Abbrechen" ends the transfer; what arrived is stored.
        Aufbau a;
        a.tc.v.TimeOut = 0;
        QVERIFY(a.engine->vorbereiten());
        a.einKanal(10);
        a.sender.start(10);
        a.uhr.after(700, [&] {
            QVERIFY(!a.timer1->isActive());
            a.engine->abbrechen();
        });
        a.engine->DownloadDaten();
        a.bisEnde();
        QCOMPARE(a.fakes.datLines().size(), 11);
        QCOMPARE(a.fakes.hedCounts, QList<int>{10});
        QVERIFY(a.tc.dialogs.boxes.isEmpty());
        QVERIFY(a.wiederFrei());
    }

    void mehrAls851Werte() {
        // The instrument sends more than the 851 values of its own memory: nothing dropped.
        Aufbau a;
        QVERIFY(a.engine->vorbereiten());
        a.einKanal(900);
        a.proTakt = 100;
        a.sender.start(5);
        a.engine->DownloadDaten();
        a.bisEnde();
        QCOMPARE(a.fakes.datLines().size(), 901);
        QCOMPARE(a.fakes.hedCounts, QList<int>{900});
        QCOMPARE(a.tc.dialogs.texts(), QStringList{"Datenübertragung abgeschlossen"});
    }

    void serieVoll() {
        // Beyond what a series holds the transfer ends with a message, and the full series
        // is stored.
        Aufbau a;
        QVERIFY(a.engine->vorbereiten());
        QByteArray alles;
        for (int i = 0; i < DownloadEngine::kMaxProben + 5; ++i) alles += "0;21.5;1\n";
        a.uhr.after(10, [&] { a.tc.port.feed(alles); });
        a.engine->DownloadDaten();
        a.bisEnde();
        const QStringList z = a.fakes.datLines();
        QCOMPARE(z.size(), DownloadEngine::kMaxProben + 1);
        QCOMPARE(z.last(), QStringLiteral("-1"));
        QCOMPARE(a.fakes.hedCounts, QList<int>{DownloadEngine::kMaxProben});
        QCOMPARE(a.tc.dialogs.texts(), QStringList{"Datenübertragung abgebrochen"});
        QVERIFY(a.wiederFrei());
    }

    void werteDateiNichtZuOeffnen() {
        Aufbau a;
        QVERIFY(a.engine->vorbereiten());
        a.fakes.failingOpenModes << DatNeu;
        a.einKanal(5);
        a.sender.start(10);
        a.engine->DownloadDaten();
        a.bisEnde();
        QCOMPARE(a.tc.dialogs.texts(), (QStringList{"Datenübertragung abgeschlossen", "Datenübertragung abgebrochen"}));
        QVERIFY(a.fakes.hedCounts.isEmpty());
        QVERIFY(a.wiederFrei());
    }

    void schreibFehlerBeimSpeichern() {
        Aufbau a;
        QVERIFY(a.engine->vorbereiten());
        a.fakes.writesBeforeFailure = 3;
        a.einKanal(5);
        a.sender.start(10);
        a.engine->DownloadDaten();
        a.bisEnde();
        QCOMPARE(a.fakes.datLines().size(), 3);   // no end mark
        QVERIFY(a.fakes.hedCounts.isEmpty());      // no new header
        QCOMPARE(a.tc.dialogs.texts().last(), QStringLiteral("Fehler beim Speichern der .DAT Datei"));
        QVERIFY(a.wiederFrei());
    }

    void vorbereitenAbgelehnt() {
        Aufbau a;
        a.tc.v.DateiOffen = false;
        QVERIFY(!a.engine->vorbereiten());
        QCOMPARE(a.tc.dialogs.texts(), QStringList{"Kein Dateiname eingegeben"});
        QVERIFY(a.fakes.log.isEmpty());
        a.tc.v.DateiOffen = true;
        a.fakes.failingOpenModes << DatNeuFragen;
        QVERIFY(!a.engine->vorbereiten());
        QCOMPARE(a.tc.dialogs.texts().last(), QStringLiteral("Datenübertragung abgebrochen"));
        QVERIFY(!a.fakes.log.contains("ReadParameter"));
    }

    void beendenWaehrendDerUebertragung() {
        // The program ends mid-transfer: what arrived is stored at once, quietly.
        Aufbau a;
        a.tc.v.TimeOut = 0;
        QVERIFY(a.engine->vorbereiten());
        a.einKanal(4);
        a.sender.start(10);
        a.uhr.after(400, [&] { a.engine->shutdown(); });
        a.engine->DownloadDaten();
        a.bisEnde();
        QCOMPARE(a.fakes.datLines().size(), 5);
        QCOMPARE(a.fakes.hedCounts, QList<int>{4});
        QVERIFY(a.tc.dialogs.boxes.isEmpty());
        QVERIFY(a.wiederFrei());
    }
};

QTEST_GUILESS_MAIN(TstDownload)
#include "tst_download.moc"

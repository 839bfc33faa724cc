// The memory download against the fake port and fake operations: collecting and counting,
// the end of the transfer, cancelling and storing.

#include "device/core/DownloadEngine.h"
#include "doubles/FakeViews.h"
#include "doubles/ManualClock.h"
#include "measurement/tst_run_fakeops.h"

#include <QtTest>

namespace {

struct Rig : FakeDownloadView {
    Rig() : fakes(tc, clock) {
        tc.v.TimeOut = 300;
        tc.port.setReceiveThreshold(1);   // as the open port has it
        engine = std::make_unique<DownloadEngine>(fakes.downloadPartner(), *this, *timer1);
        sender.w->expired = [this] { send(); };
    }

    // Feeds `perTick` queued lines per tick into the port, as an instrument would.
    void send() {
        if (lines.isEmpty()) return;
        QByteArray chunk;
        for (int i = 0; i < perTick && !lines.isEmpty(); ++i) chunk += lines.takeFirst();
        tc.port.feed(chunk);
        lastValueMs = clock.elapsedMs();
        if (!lines.isEmpty()) sender.w->start(sender.ms);
    }
    // Moves the clock on until the transfer is over.
    void untilEnd() { QVERIFY(clock.runWhile([this] { return engine->running(); })); }
    void oneChannel(int n) {
        for (int i = 0; i < n; ++i) lines << QByteArray("0;") + QByteArray::number(20 + i * 0.5) + ";1\n";
    }
    void twoChannel(int n) {
        for (int i = 0; i < n; ++i) {
            lines << QByteArray("0;") + QByteArray::number(20 + i) + ";2\n";
            lines << QByteArray("1;") + QByteArray::number(120 + i) + ";2\n";
        }
    }
    bool againFree() const {
        return !tc.v.MessungLaeuft && !tc.v.DownloadLaeuft && !fakes.window.menusLocked && tc.port.receiveThreshold() == 1 &&
               !timer1->isActive() && nextEnabled && closed == 1 && !engine->running() && !fakes.receive.taker;
    }

    TestContext tc;
    // The transfer's clock: Timer1 and the instrument run on it, no wall time passes.
    ManualClock clock;
    RunFakes fakes;
    std::unique_ptr<ClockTimer> timer1 = clock.timer();
    struct {
        std::unique_ptr<ClockTimer> w;
        int ms = 0;
        void start(int m) {
            ms = m;
            w->start(m);
        }
    } sender{clock.timer()};
    QList<QByteArray> lines;
    int perTick = 1;
    std::int64_t lastValueMs = 0;
    std::unique_ptr<DownloadEngine> engine;
};

}  // namespace

class TstDownload : public QObject {
    Q_OBJECT
private slots:
    void oneChannelWithTimeOut() {
        Rig a;
        QVERIFY(a.engine->prepare());
        QCOMPARE(a.fakes.log, (QStringList{"OpenDatFile 3", "ReadParameter"}));
        a.oneChannel(50);
        a.perTick = 5;   // bursts: the loop reads on without waiting for another event
        a.sender.start(20);
        a.engine->DownloadDaten();
        a.untilEnd();
        const qint64 afterLastValue = a.clock.elapsedMs() - a.lastValueMs;

        const QStringList z = a.fakes.datLines();
        QCOMPARE(z.size(), 51);
        QCOMPARE(z.first(), QStringLiteral("0,20"));
        QCOMPARE(z.at(49), QStringLiteral("0,44.5"));
        QCOMPARE(z.last(), QStringLiteral("-1"));
        QCOMPARE(a.tc.v.AnzMesswerte, 50);
        QCOMPARE(a.fakes.hedCounts, QList<int>{50});
        QCOMPARE(a.count.size(), 50);
        QCOMPARE(a.count.last(), QStringLiteral("50"));
        QCOMPARE(a.panel, (QStringList{PanelKey(), PanelTransfer()}));
        QCOMPARE(a.tc.dialogs.texts(), QStringList{"Datenübertragung abgeschlossen"});
        QCOMPARE(afterLastValue, 300);    // TimeOut after the last value
        QVERIFY(a.againFree());
    }

    void twoChannelPairs() {
        Rig a;
        QVERIFY(a.engine->prepare());
        a.twoChannel(20);
        a.sender.start(10);
        a.engine->DownloadDaten();
        a.untilEnd();
        const QStringList z = a.fakes.datLines();
        QCOMPARE(z.size(), 41);
        for (int i = 0; i < 20; ++i) {
            QCOMPARE(z[2 * i], QStringLiteral("0,%1").arg(20 + i));
            QCOMPARE(z[2 * i + 1], QStringLiteral("1,%1").arg(120 + i));
        }
        QCOMPARE(a.tc.v.AnzMesswerte, 20);
        QCOMPARE(a.fakes.hedCounts, QList<int>{20});
        QCOMPARE(a.count.last(), QStringLiteral("20"));
        QVERIFY(a.againFree());
    }

    void noTimeOutBeforeTheFirstValue() {
        Rig a;
        a.tc.v.TimeOut = 100;
        QVERIFY(a.engine->prepare());
        a.clock.after(600, [&] { a.engine->cancel(); });
        a.engine->DownloadDaten();
        a.untilEnd();
        QVERIFY(a.tc.dialogs.boxes.isEmpty());
        QCOMPARE(a.panel, QStringList{PanelKey()});
        // "Abbrechen" before any value: only the end mark and a header with 0 values.
        QCOMPARE(a.fakes.datLines(), QStringList{"-1"});
        QCOMPARE(a.fakes.hedCounts, QList<int>{0});
        QVERIFY(a.againFree());
    }

    void cancelBeforeNext() {
        Rig a;
        QVERIFY(a.engine->prepare());
        a.engine->cancel();
        QCOMPARE(a.closed, 1);
        QCOMPARE(a.fakes.log, (QStringList{"OpenDatFile 3", "ReadParameter"}));
        QVERIFY(a.fakes.hedCounts.isEmpty());
        QVERIFY(a.tc.dialogs.boxes.isEmpty());
    }

    void cancelDuringTransfer() {
        // TimeOut 0: only "Abbrechen" ends the transfer; what arrived is stored.
        Rig a;
        a.tc.v.TimeOut = 0;
        QVERIFY(a.engine->prepare());
        a.oneChannel(10);
        a.sender.start(10);
        a.clock.after(700, [&] {
            QVERIFY(!a.timer1->isActive());
            a.engine->cancel();
        });
        a.engine->DownloadDaten();
        a.untilEnd();
        QCOMPARE(a.fakes.datLines().size(), 11);
        QCOMPARE(a.fakes.hedCounts, QList<int>{10});
        QVERIFY(a.tc.dialogs.boxes.isEmpty());
        QVERIFY(a.againFree());
    }

    void moreThan851Values() {
        // The instrument sends more than the 851 values of its own memory: nothing dropped.
        Rig a;
        QVERIFY(a.engine->prepare());
        a.oneChannel(900);
        a.perTick = 100;
        a.sender.start(5);
        a.engine->DownloadDaten();
        a.untilEnd();
        QCOMPARE(a.fakes.datLines().size(), 901);
        QCOMPARE(a.fakes.hedCounts, QList<int>{900});
        QCOMPARE(a.tc.dialogs.texts(), QStringList{"Datenübertragung abgeschlossen"});
    }

    void seriesFull() {
        // Beyond what a series holds the transfer ends with a message, and the full series
        // is stored.
        Rig a;
        QVERIFY(a.engine->prepare());
        QByteArray everything;
        for (int i = 0; i < DownloadEngine::kMaxSamples + 5; ++i) everything += "0;21.5;1\n";
        a.clock.after(10, [&] { a.tc.port.feed(everything); });
        a.engine->DownloadDaten();
        a.untilEnd();
        const QStringList z = a.fakes.datLines();
        QCOMPARE(z.size(), DownloadEngine::kMaxSamples + 1);
        QCOMPARE(z.last(), QStringLiteral("-1"));
        QCOMPARE(a.fakes.hedCounts, QList<int>{DownloadEngine::kMaxSamples});
        QCOMPARE(a.tc.dialogs.texts(), QStringList{"Datenübertragung abgebrochen"});
        QVERIFY(a.againFree());
    }

    void valuesFileCannotOpen() {
        Rig a;
        QVERIFY(a.engine->prepare());
        a.fakes.failingOpenModes << DatNeu;
        a.oneChannel(5);
        a.sender.start(10);
        a.engine->DownloadDaten();
        a.untilEnd();
        QCOMPARE(a.tc.dialogs.texts(), (QStringList{"Datenübertragung abgeschlossen", "Datenübertragung abgebrochen"}));
        QVERIFY(a.fakes.hedCounts.isEmpty());
        QVERIFY(a.againFree());
    }

    void writeErrorOnSave() {
        Rig a;
        QVERIFY(a.engine->prepare());
        a.fakes.writesBeforeFailure = 3;
        a.oneChannel(5);
        a.sender.start(10);
        a.engine->DownloadDaten();
        a.untilEnd();
        QCOMPARE(a.fakes.datLines().size(), 3);   // no end mark
        QVERIFY(a.fakes.hedCounts.isEmpty());      // no new header
        QCOMPARE(a.tc.dialogs.texts().last(), QStringLiteral("Fehler beim Speichern der .DAT Datei"));
        QVERIFY(a.againFree());
    }

    void prepareRejected() {
        Rig a;
        a.tc.v.DateiOffen = false;
        QVERIFY(!a.engine->prepare());
        QCOMPARE(a.tc.dialogs.texts(), QStringList{"Kein Dateiname eingegeben"});
        QVERIFY(a.fakes.log.isEmpty());
        a.tc.v.DateiOffen = true;
        a.fakes.failingOpenModes << DatNeuFragen;
        QVERIFY(!a.engine->prepare());
        QCOMPARE(a.tc.dialogs.texts().last(), QStringLiteral("Datenübertragung abgebrochen"));
        QVERIFY(!a.fakes.log.contains("ReadParameter"));
    }

    void endDuringTransfer() {
        // The program ends mid-transfer: what arrived is stored at once, quietly.
        Rig a;
        a.tc.v.TimeOut = 0;
        QVERIFY(a.engine->prepare());
        a.oneChannel(4);
        a.sender.start(10);
        a.clock.after(400, [&] { a.engine->shutdown(); });
        a.engine->DownloadDaten();
        a.untilEnd();
        QCOMPARE(a.fakes.datLines().size(), 5);
        QCOMPARE(a.fakes.hedCounts, QList<int>{4});
        QVERIFY(a.tc.dialogs.boxes.isEmpty());
        QVERIFY(a.againFree());
    }
};

QTEST_GUILESS_MAIN(TstDownload)
#include "tst_download.moc"

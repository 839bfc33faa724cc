// tkv-record --mqtt against a real broker on loopback: the broker is stopped for 10 s in
// the middle of a run and started again; a subscriber with a persistent session gets every
// value of the run once, in order, with the values the files hold; the run's files are
// the same as those of the same run without --mqtt. The recorder runs in this process with
// its command line and its MQTT link as tkv-record puts them together, on a clock the test
// moves: the intervals, the 10 s and the attempts take no wall time, while the bytes on the
// pty and everything the broker does travel in real time.
#include "RecordTestSupport.h"
#include "ProgramRig.h"
#include "RecordMqtt.h"
#include "RecordOptions.h"
#include "Recorder.h"
#include "files/core/HedFile.h"
#include "live/MqttBroker.h"
#include "live/MqttSenderPart.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

// Value k of the run belongs to measurement k, however the run is timed: the instrument
// sends the value of the measurement that is due next.
double kanal1(int k) { return 20 + 0.5 * k; }
double kanal2(int k) { return -10 - 0.5 * k; }

constexpr int kAnzahl = 39;   // 40 values, one each 0.5 s

// One tkv-record run on a pty fed by the test: the recorder made from its command line,
// with its MQTT link when the line asks for one, on a manual clock. The link's publisher is
// the one the network module makes, made here from the linked sender so that the test can
// look at the sender behind it.
struct Aufnahme {
    QString dat;
    Pty pty;
    ManualClock uhr;
    MemorySettingsStore settings;
    std::unique_ptr<Recorder> recorder;
    std::unique_ptr<RecordMqtt> mqtt;
    const MqttSenderPart* teil = nullptr;   // the publisher behind mqtt
    std::unique_ptr<Feeder> geraet;
    std::FILE* aus = std::tmpfile();
    std::FILE* err = std::tmpfile();
    int code = -1;
    bool fertig = false;   // the recorder is over and the broker has had its time
    QString fehler;        // why it could not be put together

    Aufnahme(const QString& serie, const QStringList& extra) : dat(serie + QStringLiteral(".DAT")) {
        if (!pty.ok()) {
            fehler = QStringLiteral("kein pty");
            return;
        }
        const OptionsResult r = ParseRecordOptions(
            QStringList{QStringLiteral("--type"), kTyp, QStringLiteral("--port"), QString::fromLatin1(pty.slave),
                        QStringLiteral("--interval"), QStringLiteral("0.5"), QStringLiteral("--count"),
                        QString::number(kAnzahl), QStringLiteral("--start"), QStringLiteral("now"),
                        QStringLiteral("--quiet")} +
            extra + QStringList{serie});
        const MqttPruefung m = pruefeMqtt(r.opt.mqtt);
        if (!r.ok() || !m.ok()) {
            fehler = r.fehler + m.fehler;
            return;
        }
        recorder = std::make_unique<Recorder>(r.opt, settings, uhr);
        recorder->aus = aus;
        recorder->fehler = err;
        if (m.einstellungen.aktiv()) {
            auto publisher = std::make_unique<MqttSenderPart>(m.einstellungen, uhr, RecordMqtt::logTo(uhr, err));
            teil = publisher.get();
            mqtt = std::make_unique<RecordMqtt>(std::move(publisher), *recorder);
        }
        QObject::connect(recorder.get(), &Recorder::fertig, recorder.get(), [this](int c) {
            code = c;
            if (mqtt) mqtt->beenden([this] { fertig = true; });
            else fertig = true;
        });
        geraet = std::make_unique<Feeder>(
            pty, uhr, 30,
            [this](int) {
                const int k = zeilenIn(dat) / 2;
                return td(kanal1(k), kanal2(k));
            },
            [this] { return recorder->port().isOpen(); });
    }
    ~Aufnahme() {
        geraet.reset();
        mqtt.reset();
        recorder.reset();
        std::fclose(aus);
        std::fclose(err);
    }

    const MqttSender* sender() const { return teil ? &teil->sender() : nullptr; }
    int werte() const { return zeilenIn(dat) / 2; }
    void starten() {
        if (mqtt) mqtt->starten();
        recorder->starten();
    }
    // The clock moves on while weiter holds (and the run is not over).
    bool bis(const std::function<bool()>& weiter) {
        return fahren(uhr, sender(), [&] { return !fertig && weiter(); });
    }
    bool zuEnde() { return bis([] { return true; }) && fertig; }
    QString stderrText() const { return QString::fromUtf8(inhalt(err)); }
};

}  // namespace

class TstRecordMqttBroker : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (!TestBroker::vorhanden()) QSKIP("mosquitto and mosquitto-clients are missing (scripts/setup installs them)");
    }

    void brokerWegMittenImLauf() {
        QTemporaryDir dir;
        const QString ohne = dir.filePath(QStringLiteral("ohne")), mit = dir.filePath(QStringLiteral("mit"));
        {
            Aufnahme a(ohne, {});
            QVERIFY2(a.fehler.isEmpty(), qPrintable(a.fehler));
            a.starten();
            QVERIFY(a.zuEnde());
            QVERIFY2(a.code == 0, qPrintable(a.stderrText()));
        }

        TestBroker broker;
        QVERIFY(broker.starten());
        const QString thema = QStringLiteral("tkvtest/rec/run/value");
        TestAbonnent abo(broker, thema, QStringLiteral("tkvtest/probe"));
        QVERIFY(abo.bereit());

        Aufnahme a(mit, {QStringLiteral("--mqtt"), QStringLiteral("127.0.0.1:%1").arg(broker.port()),
                         QStringLiteral("--mqtt-topic"), QStringLiteral("tkvtest/rec")});
        QVERIFY2(a.fehler.isEmpty(), qPrintable(a.fehler));
        QVERIFY(a.sender());
        a.starten();
        // Stopped between two values, once the sixth has reached the subscriber: QoS 1
        // delivers at least once, so a value the broker took but could not confirm before
        // it stopped would come twice; that window is the protocol's, not the publisher's.
        // So is the subscriber's own confirmation: waited for too.
        QVERIFY(a.bis([&] { return a.werte() < 6; }));
        QCOMPARE(a.werte(), 6);
        QVERIFY(netzRuhig(*a.sender()));
        QVERIFY(a.sender()->verbunden());
        QTRY_COMPARE_WITH_TIMEOUT(abo.nutzlasten(thema).size(), 6, 10000);
        QVERIFY(abo.quittiert());
        broker.stoppen();
        QTRY_VERIFY_WITH_TIMEOUT(!a.sender()->verbunden(), 10000);

        // 10 s on the run's clock without a broker.
        const std::int64_t weg = a.uhr.elapsedMs();
        QVERIFY(a.bis([&] { return a.uhr.elapsedMs() < weg + 10000; }));
        QVERIFY(!a.fertig);
        QVERIFY(!a.sender()->verbunden());
        QVERIFY(a.sender()->warteschlange().werte() >= 19);
        QVERIFY(broker.starten());
        QVERIFY(a.zuEnde());
        QVERIFY2(a.code == 0, qPrintable(a.stderrText()));
        const QString err = a.stderrText();

        // The files are those of the run without MQTT.
        QCOMPARE(lesen(mit + ".DAT"), lesen(ohne + ".DAT"));
        QCOMPARE(zeilenIn(mit + ".TIM"), kAnzahl + 1);
        QCOMPARE(kopfOhneZeit(mit + ".HED"), kopfOhneZeit(ohne + ".HED"));

        // Every value once, in order, with the values the file holds.
        QTRY_COMPARE_WITH_TIMEOUT(abo.nutzlasten(thema).size(), kAnzahl + 1, 10000);
        QVERIFY(abo.alleDa());   // nothing more comes: no value twice
        const QList<QByteArray> alle = abo.nutzlasten(thema);
        QCOMPARE(alle.size(), kAnzahl + 1);
        for (int i = 0; i < alle.size(); ++i) {
            const QJsonObject o = QJsonDocument::fromJson(alle[i]).object();
            QCOMPARE(o.value(QLatin1String("n")).toInt(), i + 1);
            QCOMPARE(o.value(QLatin1String("channel1")).toDouble(), kanal1(i));
            QCOMPARE(o.value(QLatin1String("channel2")).toDouble(), kanal2(i));
        }
        const QJsonObject st = QJsonDocument::fromJson(broker.behalten(QStringLiteral("tkvtest/rec/run/state"))).object();
        QCOMPARE(st.value(QLatin1String("state")).toString(), QStringLiteral("ended"));
        QCOMPARE(st.value(QLatin1String("end_reason")).toString(), QStringLiteral("count_reached"));
        QCOMPARE(broker.behalten(QStringLiteral("tkvtest/rec/status")), QByteArray("offline"));

        // One line when the broker went, one when it came back.
        QCOMPARE(err.count(QLatin1String("MQTT: Verbindung zu")), 1);
        QCOMPARE(err.count(QLatin1String("MQTT: wieder verbunden")), 1);
    }
};

QTEST_MAIN(TstRecordMqttBroker)
#include "tst_record_mqtt_broker.moc"

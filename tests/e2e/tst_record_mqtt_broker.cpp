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
double channel1(int k) { return 20 + 0.5 * k; }
double channel2(int k) { return -10 - 0.5 * k; }

constexpr int kCount = 39;    // 40 values, one each 0.5 s

// One tkv-record run on a pty fed by the test: the recorder made from its command line,
// with its MQTT link when the line asks for one, on a manual clock. The link's publisher is
// the one the network module makes, made here from the linked sender so that the test can
// look at the sender behind it.
struct Recording {
    QString dat;
    Pty pty;
    ManualClock clock;
    MemorySettingsStore settings;
    std::unique_ptr<Recorder> recorder;
    std::unique_ptr<RecordMqtt> mqtt;
    const MqttSenderPart* part = nullptr;   // the publisher behind mqtt
    std::unique_ptr<Feeder> device;
    std::FILE* off = std::tmpfile();
    std::FILE* err = std::tmpfile();
    int code = -1;
    bool done = false;     // the recorder is over and the broker has had its time
    QString error;         // why it could not be put together

    Recording(const QString& series, const QStringList& extra) : dat(series + QStringLiteral(".DAT")) {
        if (!pty.ok()) {
            error = QStringLiteral("kein pty");
            return;
        }
        const OptionsResult r = ParseRecordOptions(
            QStringList{QStringLiteral("--type"), kType, QStringLiteral("--port"), QString::fromLatin1(pty.slave),
                        QStringLiteral("--interval"), QStringLiteral("0.5"), QStringLiteral("--count"),
                        QString::number(kCount), QStringLiteral("--start"), QStringLiteral("now"),
                        QStringLiteral("--quiet")} +
            extra + QStringList{series});
        const MqttCheck m = checkMqtt(r.opt.mqtt);
        if (!r.ok() || !m.ok()) {
            error = r.error + m.error;
            return;
        }
        recorder = std::make_unique<Recorder>(r.opt, settings, clock);
        recorder->off = off;
        recorder->error = err;
        if (m.settings.active()) {
            auto publisher = std::make_unique<MqttSenderPart>(m.settings, clock, RecordMqtt::logTo(clock, err));
            part = publisher.get();
            mqtt = std::make_unique<RecordMqtt>(std::move(publisher), *recorder);
        }
        QObject::connect(recorder.get(), &Recorder::done, recorder.get(), [this](int c) {
            code = c;
            if (mqtt) mqtt->end([this] { done = true; });
            else done = true;
        });
        device = std::make_unique<Feeder>(
            pty, clock, 30,
            [this](int) {
                const int k = linesIn(dat) / 2;
                return td(channel1(k), channel2(k));
            },
            [this] { return recorder->port().isOpen(); });
    }
    ~Recording() {
        device.reset();
        mqtt.reset();
        recorder.reset();
        std::fclose(off);
        std::fclose(err);
    }

    const MqttSender* sender() const { return part ? &part->sender() : nullptr; }
    int values() const { return linesIn(dat) / 2; }
    void start() {
        if (mqtt) mqtt->start();
        recorder->start();
    }
    // The clock moves on while goOn holds (and the run is not over).
    bool until(const std::function<bool()>& goOn) {
        return drive(clock, sender(), [&] { return !done && goOn(); });
    }
    bool runToEnd() { return until([] { return true; }) && done; }
    QString stderrText() const { return QString::fromUtf8(content(err)); }
};

}  // namespace

class TstRecordMqttBroker : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (!TestBroker::present()) QSKIP("mosquitto and mosquitto-clients are missing (scripts/setup installs them)");
    }

    void brokerGoneMidRun() {
        QTemporaryDir dir;
        const QString without = dir.filePath(QStringLiteral("ohne")), with = dir.filePath(QStringLiteral("mit"));
        {
            Recording a(without, {});
            QVERIFY2(a.error.isEmpty(), qPrintable(a.error));
            a.start();
            QVERIFY(a.runToEnd());
            QVERIFY2(a.code == 0, qPrintable(a.stderrText()));
        }

        TestBroker broker;
        QVERIFY(broker.start());
        const QString topic = QStringLiteral("tkvtest/rec/run/value");
        TestSubscriber subscription(broker, topic, QStringLiteral("tkvtest/probe"));
        QVERIFY(subscription.ready());

        Recording a(with, {QStringLiteral("--mqtt"), QStringLiteral("127.0.0.1:%1").arg(broker.port()),
                         QStringLiteral("--mqtt-topic"), QStringLiteral("tkvtest/rec")});
        QVERIFY2(a.error.isEmpty(), qPrintable(a.error));
        QVERIFY(a.sender());
        a.start();
        // Stopped between two values, once the sixth has reached the subscriber: QoS 1
        // delivers at least once, so a value the broker took but could not confirm before
        // it stopped would come twice; that window is the protocol's, not the publisher's.
        // So is the subscriber's own confirmation: waited for too.
        QVERIFY(a.until([&] { return a.values() < 6; }));
        QCOMPARE(a.values(), 6);
        QVERIFY(networkQuiet(*a.sender()));
        QVERIFY(a.sender()->connected());
        QTRY_COMPARE_WITH_TIMEOUT(subscription.payloads(topic).size(), 6, 10000);
        QVERIFY(subscription.acknowledged());
        broker.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!a.sender()->connected(), 10000);

        // 10 s on the run's clock without a broker.
        const std::int64_t gone = a.clock.elapsedMs();
        QVERIFY(a.until([&] { return a.clock.elapsedMs() < gone + 10000; }));
        QVERIFY(!a.done);
        QVERIFY(!a.sender()->connected());
        QVERIFY(a.sender()->queue().values() >= 19);
        QVERIFY(broker.start());
        QVERIFY(a.runToEnd());
        QVERIFY2(a.code == 0, qPrintable(a.stderrText()));
        const QString err = a.stderrText();

        // The files are those of the run without MQTT.
        QCOMPARE(readIn(with + ".DAT"), readIn(without + ".DAT"));
        QCOMPARE(linesIn(with + ".TIM"), kCount + 1);
        QCOMPARE(headerWithoutTime(with + ".HED"), headerWithoutTime(without + ".HED"));

        // Every value once, in order, with the values the file holds.
        QTRY_COMPARE_WITH_TIMEOUT(subscription.payloads(topic).size(), kCount + 1, 10000);
        QVERIFY(subscription.allArrived());  // nothing more comes: no value twice
        const QList<QByteArray> all = subscription.payloads(topic);
        QCOMPARE(all.size(), kCount + 1);
        for (int i = 0; i < all.size(); ++i) {
            const QJsonObject o = QJsonDocument::fromJson(all[i]).object();
            QCOMPARE(o.value(QLatin1String("n")).toInt(), i + 1);
            QCOMPARE(o.value(QLatin1String("channel1")).toDouble(), channel1(i));
            QCOMPARE(o.value(QLatin1String("channel2")).toDouble(), channel2(i));
        }
        const QJsonObject st = QJsonDocument::fromJson(broker.keep(QStringLiteral("tkvtest/rec/run/state"))).object();
        QCOMPARE(st.value(QLatin1String("state")).toString(), QStringLiteral("ended"));
        QCOMPARE(st.value(QLatin1String("end_reason")).toString(), QStringLiteral("count_reached"));
        QCOMPARE(broker.keep(QStringLiteral("tkvtest/rec/status")), QByteArray("offline"));

        // One line when the broker went, one when it came back.
        QCOMPARE(err.count(QLatin1String("MQTT: Verbindung zu")), 1);
        QCOMPARE(err.count(QLatin1String("MQTT: wieder verbunden")), 1);
    }
};

QTEST_MAIN(TstRecordMqttBroker)
#include "tst_record_mqtt_broker.moc"

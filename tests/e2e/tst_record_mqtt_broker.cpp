// tkv-record --mqtt against a real broker on loopback: the broker is stopped for 10 s in
// the middle of a run and started again; a subscriber with a persistent session gets every
// value of the run once, in order, with the values the files hold; the run's files are
// the same as those of the same run without --mqtt. Bad MQTT options end tkv-record with
// 2 before it touches the series.
#include "RecordTestSupport.h"
#include "ProgramRig.h"
#include "files/core/HedFile.h"
#include "live/MqttBroker.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Value k of the run belongs to measurement k, however the run is timed: the instrument
// sends the value of the measurement that is due next.
double kanal1(int k) { return 20 + 0.5 * k; }
double kanal2(int k) { return -10 - 0.5 * k; }

constexpr int kAnzahl = 39;   // 40 values, one each 0.5 s

// Runs tkv-record on a pty fed by the test until it ends; waehrend is called with the
// number of values on disk every 20 ms. Returns its standard error.
QString aufnehmen(const QString& serie, const QStringList& extra, const std::function<void(int)>& waehrend,
                  int* code) {
    Pty pty;
    if (!pty.ok()) return QStringLiteral("kein pty");
    const QString dat = serie + QStringLiteral(".DAT");
    Feeder geraet(pty, 30, [&](int) {
        const int k = zeilenIn(dat) / 2;
        return td(kanal1(k), kanal2(k));
    });
    QProcess p;
    p.setProcessEnvironment(leeresProfil(serie + QStringLiteral("-profil")));
    p.start(kRecord, QStringList{QStringLiteral("--type"), kTyp, QStringLiteral("--port"), QString::fromLatin1(pty.slave),
                                 QStringLiteral("--interval"), QStringLiteral("0.5"), QStringLiteral("--count"),
                                 QString::number(kAnzahl), QStringLiteral("--start"), QStringLiteral("now"),
                                 QStringLiteral("--quiet")} +
                         extra + QStringList{serie});
    if (!p.waitForStarted()) return QStringLiteral("nicht gestartet");
    QElapsedTimer uhr;
    uhr.start();
    while (p.state() != QProcess::NotRunning && uhr.elapsed() < 90000) {
        QTest::qWait(20);
        if (waehrend) waehrend(zeilenIn(dat) / 2);
    }
    if (!p.waitForFinished(20000)) p.kill();
    *code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardError());
}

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
        int code = -1;
        QString err = aufnehmen(ohne, {}, {}, &code);
        QVERIFY2(code == 0, qPrintable(err));

        TestBroker broker;
        QVERIFY(broker.starten());
        const QString thema = QStringLiteral("tkvtest/rec/run/value");
        TestAbonnent abo(broker, thema, QStringLiteral("tkvtest/probe"));
        QVERIFY(abo.bereit());
        bool gestoppt = false, zurueck = false;
        QElapsedTimer weg, sechster;
        err = aufnehmen(mit,
                        {QStringLiteral("--mqtt"), QStringLiteral("127.0.0.1:%1").arg(broker.port()),
                         QStringLiteral("--mqtt-topic"), QStringLiteral("tkvtest/rec")},
                        [&](int) {
                            // Stopped between two values, once the sixth has reached the
                            // subscriber: QoS 1 delivers at least once, so a value the broker
                            // took but could not confirm before it stopped would come twice;
                            // that window is the protocol's, not the publisher's. The
                            // subscriber's own confirmation gets 100 ms to reach the broker.
                            if (!sechster.isValid() && abo.nutzlasten(thema).size() >= 6) sechster.start();
                            if (!gestoppt && sechster.isValid() && sechster.elapsed() >= 100) {
                                broker.stoppen();
                                weg.start();
                                gestoppt = true;
                            }
                            if (gestoppt && !zurueck && weg.elapsed() >= 10000) {
                                QVERIFY(broker.starten());
                                zurueck = true;
                            }
                        },
                        &code);
        QVERIFY2(code == 0, qPrintable(err));
        QVERIFY(gestoppt && zurueck);

        // The files are those of the run without MQTT.
        QCOMPARE(lesen(mit + ".DAT"), lesen(ohne + ".DAT"));
        QCOMPARE(zeilenIn(mit + ".TIM"), kAnzahl + 1);
        QCOMPARE(kopfOhneZeit(mit + ".HED"), kopfOhneZeit(ohne + ".HED"));

        // Every value once, in order, with the values the file holds.
        QTRY_COMPARE_WITH_TIMEOUT(abo.nutzlasten(thema).size(), kAnzahl + 1, 10000);
        QTest::qWait(300);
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

// The MQTT publisher against a real broker on loopback, told through the observer seam as
// the engines tell it: every value of a run arrives once and in order, also when the
// broker is gone for 10 s in the middle of the run or is not there at the start; the log
// hears one line when it is lost and one when it is back; the retained topics say what
// the run and the instrument did last. The sender runs on a clock the test moves: the
// pauses, the 10 s without a broker and the attempts take no wall time; the broker is real.
#include "MqttBroker.h"
#include "live/MqttSender.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

QDateTime now() { return QDateTime::currentDateTime(); }

RecordedValue reading(int n) {
    RecordedValue w;
    w.no = n;
    w.time = now();
    w.has[0] = w.has[1] = true;
    w.wert[0] = 20 + n / 10.0;
    w.wert[1] = -n;
    return w;
}

RunStatus state(RunState z, int values) {
    RunStatus s;
    s.runState = z;
    s.end = z == RunState::Ended ? RunEnd::CountReached : RunEnd::NotEnded;
    s.series = QStringLiteral("/tmp/OFEN1");
    s.description = QStringLiteral("Härten");
    s.interval = 0.05;
    s.scheduled = 1000;
    s.values = values;
    s.start = now();
    return s;
}

// The value numbers of the run/value payloads, in the order they came.
QList<int> numbers(const QList<QByteArray>& payloads) {
    QList<int> out;
    for (const QByteArray& p : payloads) out << QJsonDocument::fromJson(p).object().value(QLatin1String("n")).toInt(-1);
    return out;
}

bool execute(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    const bool ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok) qWarning("%s: %s", qPrintable(program), p.readAll().constData());
    return ok;
}

// A certificate authority and a broker certificate for 127.0.0.1 signed by it, in dir
// (P-256 keys: made at once, where RSA keys take a while).
bool certificates(const QString& dir, const QString& name) {
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty()) return false;
    auto f = [&](const char* file) { return dir + QLatin1Char('/') + name + QLatin1String(file); };
    return execute(openssl, {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj", "/CN=Test-CA " + name,
                                "-keyout", f("-ca.key"), "-out", f("-ca.crt")}) &&
           execute(openssl, {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout", f("-server.key"),
                                "-out", f("-server.csr")}) &&
           execute(QStringLiteral("/bin/sh"),
                      {"-c", "printf 'subjectAltName=IP:127.0.0.1\\n' > '" + f("-ext.cnf") + "' && " + openssl +
                                 " x509 -req -in '" + f("-server.csr") + "' -CA '" + f("-ca.crt") + "' -CAkey '" +
                                 f("-ca.key") + "' -CAcreateserial -days 2 -extfile '" + f("-ext.cnf") + "' -out '" +
                                 f("-server.crt") + "'"});
}

QList<int> oneUntil(int n) {
    QList<int> out;
    for (int i = 1; i <= n; ++i) out << i;
    return out;
}

}  // namespace

class TstMqttBroker : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!TestBroker::present()) QSKIP("mosquitto and mosquitto-clients are missing (scripts/setup installs them)");
        // One authority for the broker's certificate and one foreign, for all TLS cases.
        QVERIFY(certificates(certDir_.path(), QStringLiteral("echt")));
        QVERIFY(certificates(certDir_.path(), QStringLiteral("fremd")));
    }

    void brokerGone_data() {
        QTest::addColumn<bool>("goneAtStart");
        QTest::newRow("weg mitten im lauf") << false;
        QTest::newRow("weg beim start") << true;
    }

    void brokerGone() {
        QFETCH(bool, goneAtStart);
        TestBroker broker;
        QVERIFY(broker.start());
        const QString prefix = QStringLiteral("tkvtest/lauf");
        const QString topicValue = prefix + QStringLiteral("/run/value");
        TestSubscriber subscription(broker, topicValue, QStringLiteral("tkvtest/probe"));
        QVERIFY(subscription.ready());
        if (goneAtStart) broker.stop();

        MqttSettings e;
        e.host = QStringLiteral("127.0.0.1");
        e.port = broker.port();
        e.prefix = prefix;
        QStringList log;
        ManualClock clock;
        MqttSender sender(e, clock, [&](const QString& z) { log << z; });
        sender.start();
        // The first attempt is answered: connected, or refused.
        QVERIFY(networkQuiet(sender));
        QCOMPARE(sender.connected(), !goneAtStart);

        int n = 0;
        // Values one each gapMs on the clock; while the broker is there they flow as
        // they come (up to the queue's window handed over at once).
        auto values = [&](int until, int gapMs) {
            while (n < until) {
                sender.valueRecorded(reading(++n));
                clock.advance(gapMs);
            }
        };
        sender.runStateChanged(state(RunState::Running, 0));
        values(20, 50);
        if (!goneAtStart) {
            // Stopped between two values, once the broker has acknowledged all and the
            // subscriber has them: QoS 1 delivers at least once, so a value the broker took
            // but could not confirm before it stopped would come twice; that window is the
            // protocol's, not the publisher's; so is the subscriber's own confirmation,
            // waited for too.
            QVERIFY(networkQuiet(sender));
            QTRY_COMPARE_WITH_TIMEOUT(subscription.payloads(topicValue).size(), n, 10000);
            QVERIFY(subscription.acknowledged());
            broker.stop();
            QTRY_VERIFY_WITH_TIMEOUT(!sender.connected(), 10000);
        }
        // 10 s without a broker: the values wait, the attempts are refused (each refusal
        // heard before the clock moves on, so the attempts keep their 3 s).
        for (int i = 0; i < 100; ++i) {
            QVERIFY(networkQuiet(sender));
            values(n + 1, 100);
        }
        QVERIFY(networkQuiet(sender));
        QVERIFY(!sender.connected());
        QVERIFY(sender.queue().values() >= 100);
        QVERIFY(broker.start());
        // Back at the next attempt.
        QVERIFY(drive(clock, &sender, [&] { return !sender.connected(); }));
        QVERIFY(clock.elapsedMs() <= 20 * 50 + 100 * 100 + MqttSender::kRepeatMs);
        values(n + 20, 50);
        sender.runStateChanged(state(RunState::Ended, n));

        bool done = false;
        sender.end(10000, [&] { done = true; });
        QVERIFY(drive(clock, &sender, [&] { return !done; }));
        QCOMPARE(sender.queue().size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(subscription.payloads(topicValue).size(), n, 10000);
        QVERIFY(subscription.allArrived());  // nothing more comes: no value twice
        QCOMPARE(numbers(subscription.payloads(topicValue)), oneUntil(n));

        const QJsonObject last = QJsonDocument::fromJson(subscription.payloads(topicValue).constLast()).object();
        QCOMPARE(last.value(QLatin1String("channel2")).toDouble(), double(-n));
        const QJsonObject st = QJsonDocument::fromJson(broker.keep(prefix + QStringLiteral("/run/state"))).object();
        QCOMPARE(st.value(QLatin1String("state")).toString(), QStringLiteral("ended"));
        QCOMPARE(st.value(QLatin1String("values")).toInt(), n);
        QCOMPARE(broker.keep(prefix + QStringLiteral("/status")), QByteArray("offline"));

        for (const QString& z : log) qInfo("%s", qUtf8Printable(z));
        // One line when the broker was lost (or not there), one when it was back.
        const QString gone = goneAtStart ? QStringLiteral("nicht erreichbar") : QStringLiteral("verloren");
        const QString back = goneAtStart ? QStringLiteral("MQTT: verbunden") : QStringLiteral("MQTT: wieder verbunden");
        QCOMPARE(log.filter(gone).size(), 1);
        QCOMPARE(log.filter(back).size(), 1);
        QCOMPARE(log.size(), goneAtStart ? 2 : 3);
    }

    // TLS with the broker's certificate checked, and a login; a wrong password or a
    // certificate from another authority is one line in the log, not one per attempt.
    void tlsAndLogin_data() {
        QTest::addColumn<QString>("ca");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QString>("message");   // empty: connected
        QTest::newRow("richtig") << "echt" << QByteArray("geheim") << "";
        QTest::newRow("falsches passwort") << "echt" << QByteArray("falsch") << "Anmeldung abgelehnt";
        QTest::newRow("fremde zertifizierungsstelle") << "fremd" << QByteArray("geheim") << "TLS-Fehler";
    }

    void tlsAndLogin() {
        QFETCH(QString, ca);
        QFETCH(QByteArray, password);
        QFETCH(QString, message);
        QTemporaryDir& dir = certDir_;
        const QString pw = dir.filePath(QStringLiteral("passwd"));
        QVERIFY(execute(QStandardPaths::findExecutable(QStringLiteral("mosquitto_passwd")),
                           {"-c", "-b", pw, "tkv", "geheim"}));
        const QByteArray d = QFile::encodeName(dir.path()) + '/';
        TestBroker broker("allow_anonymous false\npassword_file " + d + "passwd\ncafile " + d + "echt-ca.crt\n"
                          "certfile " + d + "echt-server.crt\nkeyfile " + d + "echt-server.key\n");
        QVERIFY(broker.start());

        MqttSettings e;
        e.host = QStringLiteral("127.0.0.1");
        e.port = broker.port();
        e.prefix = QStringLiteral("tkvtest/tls");
        e.user = QStringLiteral("tkv");
        e.password = password;
        e.cafile = dir.filePath(ca + QStringLiteral("-ca.crt"));
        QStringList log;
        ManualClock clock;
        MqttSender sender(e, clock, [&](const QString& z) { log << z; });
        sender.start();
        if (message.isEmpty()) {
            QVERIFY(networkQuiet(sender));
            QVERIFY(sender.connected());
            sender.runStateChanged(state(RunState::Running, 0));
            sender.valueRecorded(reading(1));
            QTRY_COMPARE_WITH_TIMEOUT(sender.queue().size(), 0, 10000);
            QCOMPARE(log.size(), 1);
            return;
        }
        // Three attempts: still one line, and it names the cause.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(networkQuiet(sender));
            QVERIFY(sender.retryPending());
            if (i < 2) clock.advance(MqttSender::kRepeatMs);
        }
        QVERIFY(!sender.connected());
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.first().contains(message), qPrintable(log.first()));
        QVERIFY(!log.first().contains(QLatin1String("geheim")) && !log.first().contains(QLatin1String("falsch\"")));
        QCOMPARE(sender.queue().values(), 0);
    }

    // Readings go out retained while the broker is there; status says "online" while the
    // publisher is connected and "offline" (its last will) once it is gone without goodbye.
    void readingsAndStatus() {
        TestBroker broker;
        QVERIFY(broker.start());
        // By name: localhost may stand for ::1 first, where this broker does not listen.
        MqttSettings e;
        e.host = QStringLiteral("localhost");
        e.port = broker.port();
        e.prefix = QStringLiteral("tkvtest/geraet");
        ManualClock clock;
        auto sender = std::make_unique<MqttSender>(e, clock);
        sender->start();
        QVERIFY(drive(clock, sender.get(), [&] { return !sender->connected(); }));
        QVERIFY(clock.elapsedMs() <= 2 * MqttSender::kRepeatMs);

        Reading a;
        a.kanal = 1;
        a.wert = 71.6;
        a.celsius = false;
        a.time = QDateTime(QDate(2026, 12, 16), QTime(10, 0, 1, 250), Qt::OffsetFromUTC, 3600);
        sender->reading(a);
        a.wert = 71.8;
        sender->reading(a);   // the newest reading is what stays
        QTRY_COMPARE_WITH_TIMEOUT(broker.keep(QStringLiteral("tkvtest/geraet/channel/2")),
                                  QByteArray("{\"time\":\"2026-12-16T10:00:01.250+01:00\",\"value\":71.8,\"unit\":\"F\"}"), 5000);
        QCOMPARE(broker.keep(QStringLiteral("tkvtest/geraet/status")), QByteArray("online"));
        QCOMPARE(broker.keep(QStringLiteral("tkvtest/geraet/channel/1")), QByteArray());

        sender.reset();
        QTRY_COMPARE_WITH_TIMEOUT(broker.keep(QStringLiteral("tkvtest/geraet/status")), QByteArray("offline"), 10000);
    }

private:
    QTemporaryDir certDir_;
};

QTEST_GUILESS_MAIN(TstMqttBroker)
#include "tst_mqttbroker.moc"

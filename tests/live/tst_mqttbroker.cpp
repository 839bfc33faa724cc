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

QDateTime jetzt() { return QDateTime::currentDateTime(); }

RecordedValue messwert(int n) {
    RecordedValue w;
    w.nr = n;
    w.zeit = jetzt();
    w.hat[0] = w.hat[1] = true;
    w.wert[0] = 20 + n / 10.0;
    w.wert[1] = -n;
    return w;
}

RunStatus stand(RunState z, int werte) {
    RunStatus s;
    s.zustand = z;
    s.ende = z == RunState::Beendet ? RunEnd::AnzahlErreicht : RunEnd::Keins;
    s.messreihe = QStringLiteral("/tmp/OFEN1");
    s.beschreibung = QStringLiteral("Härten");
    s.intervall = 0.05;
    s.geplant = 1000;
    s.werte = werte;
    s.start = jetzt();
    return s;
}

// The value numbers of the run/value payloads, in the order they came.
QList<int> nummern(const QList<QByteArray>& nutzlasten) {
    QList<int> out;
    for (const QByteArray& p : nutzlasten) out << QJsonDocument::fromJson(p).object().value(QLatin1String("n")).toInt(-1);
    return out;
}

bool ausfuehren(const QString& programm, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programm, args);
    const bool ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok) qWarning("%s: %s", qPrintable(programm), p.readAll().constData());
    return ok;
}

// A certificate authority and a broker certificate for 127.0.0.1 signed by it, in dir
// (P-256 keys: made at once, where RSA keys take a while).
bool zertifikate(const QString& dir, const QString& name) {
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty()) return false;
    auto f = [&](const char* datei) { return dir + QLatin1Char('/') + name + QLatin1String(datei); };
    return ausfuehren(openssl, {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj", "/CN=Test-CA " + name,
                                "-keyout", f("-ca.key"), "-out", f("-ca.crt")}) &&
           ausfuehren(openssl, {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout", f("-server.key"),
                                "-out", f("-server.csr")}) &&
           ausfuehren(QStringLiteral("/bin/sh"),
                      {"-c", "printf 'subjectAltName=IP:127.0.0.1\\n' > '" + f("-ext.cnf") + "' && " + openssl +
                                 " x509 -req -in '" + f("-server.csr") + "' -CA '" + f("-ca.crt") + "' -CAkey '" +
                                 f("-ca.key") + "' -CAcreateserial -days 2 -extfile '" + f("-ext.cnf") + "' -out '" +
                                 f("-server.crt") + "'"});
}

QList<int> einsBis(int n) {
    QList<int> out;
    for (int i = 1; i <= n; ++i) out << i;
    return out;
}

}  // namespace

class TstMqttBroker : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!TestBroker::vorhanden()) QSKIP("mosquitto and mosquitto-clients are missing (scripts/setup installs them)");
        // One authority for the broker's certificate and one foreign, for all TLS cases.
        QVERIFY(zertifikate(zertDir_.path(), QStringLiteral("echt")));
        QVERIFY(zertifikate(zertDir_.path(), QStringLiteral("fremd")));
    }

    void brokerWeg_data() {
        QTest::addColumn<bool>("wegBeimStart");
        QTest::newRow("weg mitten im lauf") << false;
        QTest::newRow("weg beim start") << true;
    }

    void brokerWeg() {
        QFETCH(bool, wegBeimStart);
        TestBroker broker;
        QVERIFY(broker.starten());
        const QString praefix = QStringLiteral("tkvtest/lauf");
        const QString themaWert = praefix + QStringLiteral("/run/value");
        TestAbonnent abo(broker, themaWert, QStringLiteral("tkvtest/probe"));
        QVERIFY(abo.bereit());
        if (wegBeimStart) broker.stoppen();

        MqttEinstellungen e;
        e.host = QStringLiteral("127.0.0.1");
        e.port = broker.port();
        e.praefix = praefix;
        QStringList log;
        ManualClock uhr;
        MqttSender sender(e, uhr, [&](const QString& z) { log << z; });
        sender.starten();
        // The first attempt is answered: connected, or refused.
        QVERIFY(netzRuhig(sender));
        QCOMPARE(sender.verbunden(), !wegBeimStart);

        int n = 0;
        // Values one each abstandMs on the clock; while the broker is there they flow as
        // they come (up to the queue's window handed over at once).
        auto werte = [&](int bis, int abstandMs) {
            while (n < bis) {
                sender.valueRecorded(messwert(++n));
                uhr.advance(abstandMs);
            }
        };
        sender.runStateChanged(stand(RunState::Laeuft, 0));
        werte(20, 50);
        if (!wegBeimStart) {
            // Stopped between two values, once the broker has acknowledged all and the
            // subscriber has them: QoS 1 delivers at least once, so a value the broker took
            // but could not confirm before it stopped would come twice; that window is the
            // protocol's, not the publisher's; so is the subscriber's own confirmation,
            // waited for too.
            QVERIFY(netzRuhig(sender));
            QTRY_COMPARE_WITH_TIMEOUT(abo.nutzlasten(themaWert).size(), n, 10000);
            QVERIFY(abo.quittiert());
            broker.stoppen();
            QTRY_VERIFY_WITH_TIMEOUT(!sender.verbunden(), 10000);
        }
        // 10 s without a broker: the values wait, the attempts are refused (each refusal
        // heard before the clock moves on, so the attempts keep their 3 s).
        for (int i = 0; i < 100; ++i) {
            QVERIFY(netzRuhig(sender));
            werte(n + 1, 100);
        }
        QVERIFY(netzRuhig(sender));
        QVERIFY(!sender.verbunden());
        QVERIFY(sender.warteschlange().werte() >= 100);
        QVERIFY(broker.starten());
        // Back at the next attempt.
        QVERIFY(fahren(uhr, &sender, [&] { return !sender.verbunden(); }));
        QVERIFY(uhr.elapsedMs() <= 20 * 50 + 100 * 100 + MqttSender::kWiederholungMs);
        werte(n + 20, 50);
        sender.runStateChanged(stand(RunState::Beendet, n));

        bool fertig = false;
        sender.beenden(10000, [&] { fertig = true; });
        QVERIFY(fahren(uhr, &sender, [&] { return !fertig; }));
        QCOMPARE(sender.warteschlange().groesse(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(abo.nutzlasten(themaWert).size(), n, 10000);
        QVERIFY(abo.alleDa());   // nothing more comes: no value twice
        QCOMPARE(nummern(abo.nutzlasten(themaWert)), einsBis(n));

        const QJsonObject letzter = QJsonDocument::fromJson(abo.nutzlasten(themaWert).constLast()).object();
        QCOMPARE(letzter.value(QLatin1String("channel2")).toDouble(), double(-n));
        const QJsonObject st = QJsonDocument::fromJson(broker.behalten(praefix + QStringLiteral("/run/state"))).object();
        QCOMPARE(st.value(QLatin1String("state")).toString(), QStringLiteral("ended"));
        QCOMPARE(st.value(QLatin1String("values")).toInt(), n);
        QCOMPARE(broker.behalten(praefix + QStringLiteral("/status")), QByteArray("offline"));

        for (const QString& z : log) qInfo("%s", qUtf8Printable(z));
        // One line when the broker was lost (or not there), one when it was back.
        const QString weg = wegBeimStart ? QStringLiteral("nicht erreichbar") : QStringLiteral("verloren");
        const QString zurueck = wegBeimStart ? QStringLiteral("MQTT: verbunden") : QStringLiteral("MQTT: wieder verbunden");
        QCOMPARE(log.filter(weg).size(), 1);
        QCOMPARE(log.filter(zurueck).size(), 1);
        QCOMPARE(log.size(), wegBeimStart ? 2 : 3);
    }

    // TLS with the broker's certificate checked, and a login; a wrong password or a
    // certificate from another authority is one line in the log, not one per attempt.
    void tlsUndAnmeldung_data() {
        QTest::addColumn<QString>("ca");
        QTest::addColumn<QByteArray>("passwort");
        QTest::addColumn<QString>("meldung");   // empty: connected
        QTest::newRow("richtig") << "echt" << QByteArray("geheim") << "";
        QTest::newRow("falsches passwort") << "echt" << QByteArray("falsch") << "Anmeldung abgelehnt";
        QTest::newRow("fremde zertifizierungsstelle") << "fremd" << QByteArray("geheim") << "TLS-Fehler";
    }

    void tlsUndAnmeldung() {
        QFETCH(QString, ca);
        QFETCH(QByteArray, passwort);
        QFETCH(QString, meldung);
        QTemporaryDir& dir = zertDir_;
        const QString pw = dir.filePath(QStringLiteral("passwd"));
        QVERIFY(ausfuehren(QStandardPaths::findExecutable(QStringLiteral("mosquitto_passwd")),
                           {"-c", "-b", pw, "tkv", "geheim"}));
        const QByteArray d = QFile::encodeName(dir.path()) + '/';
        TestBroker broker("allow_anonymous false\npassword_file " + d + "passwd\ncafile " + d + "echt-ca.crt\n"
                          "certfile " + d + "echt-server.crt\nkeyfile " + d + "echt-server.key\n");
        QVERIFY(broker.starten());

        MqttEinstellungen e;
        e.host = QStringLiteral("127.0.0.1");
        e.port = broker.port();
        e.praefix = QStringLiteral("tkvtest/tls");
        e.benutzer = QStringLiteral("tkv");
        e.passwort = passwort;
        e.cafile = dir.filePath(ca + QStringLiteral("-ca.crt"));
        QStringList log;
        ManualClock uhr;
        MqttSender sender(e, uhr, [&](const QString& z) { log << z; });
        sender.starten();
        if (meldung.isEmpty()) {
            QVERIFY(netzRuhig(sender));
            QVERIFY(sender.verbunden());
            sender.runStateChanged(stand(RunState::Laeuft, 0));
            sender.valueRecorded(messwert(1));
            QTRY_COMPARE_WITH_TIMEOUT(sender.warteschlange().groesse(), 0, 10000);
            QCOMPARE(log.size(), 1);
            return;
        }
        // Three attempts: still one line, and it names the cause.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(netzRuhig(sender));
            QVERIFY(sender.retryPending());
            if (i < 2) uhr.advance(MqttSender::kWiederholungMs);
        }
        QVERIFY(!sender.verbunden());
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.first().contains(meldung), qPrintable(log.first()));
        QVERIFY(!log.first().contains(QLatin1String("geheim")) && !log.first().contains(QLatin1String("falsch\"")));
        QCOMPARE(sender.warteschlange().werte(), 0);
    }

    // Readings go out retained while the broker is there; status says "online" while the
    // publisher is connected and "offline" (its last will) once it is gone without goodbye.
    void ablesungenUndStatus() {
        TestBroker broker;
        QVERIFY(broker.starten());
        // By name: localhost may stand for ::1 first, where this broker does not listen.
        MqttEinstellungen e;
        e.host = QStringLiteral("localhost");
        e.port = broker.port();
        e.praefix = QStringLiteral("tkvtest/geraet");
        ManualClock uhr;
        auto sender = std::make_unique<MqttSender>(e, uhr);
        sender->starten();
        QVERIFY(fahren(uhr, sender.get(), [&] { return !sender->verbunden(); }));
        QVERIFY(uhr.elapsedMs() <= 2 * MqttSender::kWiederholungMs);

        Reading a;
        a.kanal = 1;
        a.wert = 71.6;
        a.celsius = false;
        a.zeit = QDateTime(QDate(2026, 12, 16), QTime(10, 0, 1, 250), Qt::OffsetFromUTC, 3600);
        sender->reading(a);
        a.wert = 71.8;
        sender->reading(a);   // the newest reading is what stays
        QTRY_COMPARE_WITH_TIMEOUT(broker.behalten(QStringLiteral("tkvtest/geraet/channel/2")),
                                  QByteArray("{\"time\":\"2026-12-16T10:00:01.250+01:00\",\"value\":71.8,\"unit\":\"F\"}"), 5000);
        QCOMPARE(broker.behalten(QStringLiteral("tkvtest/geraet/status")), QByteArray("online"));
        QCOMPARE(broker.behalten(QStringLiteral("tkvtest/geraet/channel/1")), QByteArray());

        sender.reset();
        QTRY_COMPARE_WITH_TIMEOUT(broker.behalten(QStringLiteral("tkvtest/geraet/status")), QByteArray("offline"), 10000);
    }

private:
    QTemporaryDir zertDir_;
};

QTEST_GUILESS_MAIN(TstMqttBroker)
#include "tst_mqttbroker.moc"

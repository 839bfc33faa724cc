// The MQTT publisher without a broker: the options as they are checked, the payloads as
// they are written, and the queue that holds a run while the broker is away.
#include "live/MqttSettings.h"
#include "live/LiveOptions.h"
#include "live/LiveJson.h"
#include "live/MqttJson.h"
#include "live/MqttOptions.h"
#include "live/MqttQueue.h"

#include "doubles/MemorySettingsStore.h"

#include <QHostAddress>
#include <QTranslator>
#include <QtTest>

#include <unistd.h>

namespace {

QDateTime time(int h, int mi, int s, int ms, int offsetSec) {
    return QDateTime(QDate(2026, 12, 16), QTime(h, mi, s, ms), Qt::OffsetFromUTC, offsetSec);
}

// JSON written with single quotes, for the eye.
QByteArray j(const char* text) { return QByteArray(text).replace('\'', '"'); }

QByteArray wertText(int n) { return "v" + QByteArray::number(n); }

// The payloads of the queue from front to back.
QList<QByteArray> content(const MqttQueue& q) {
    MqttQueue copy = q;
    copy.reset();
    QList<QByteArray> out;
    int mid = 1;
    while (const auto* e = copy.next(1 << 30)) {
        out << e->payload;
        copy.handOver(mid++);
    }
    return out;
}

QString file(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    const QString p = dir.filePath(QString::fromLatin1(name));
    QFile f(p);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return p;
}

}  // namespace

class TstMqtt : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString pwGood_, pwEmpty_, pwCrLf_, ca_;

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        pwGood_ = file(dir_, "pw", "geheim\nzweite Zeile\n");
        pwCrLf_ = file(dir_, "pwcrlf", "geheim\r\n");
        pwEmpty_ = file(dir_, "pwleer", "\n");
        ca_ = file(dir_, "ca.pem", "-----BEGIN CERTIFICATE-----\n");
    }

    void options_data() {
        QTest::addColumn<QString>("broker");
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("pwFile");
        QTest::addColumn<QString>("ca");
        QTest::addColumn<QString>("host");        // expected; empty = inactive
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QString>("error");       // part of the message; empty = ok

        const QString std = mqttStandardPrefix();
        QTest::newRow("aus") << "" << "" << "" << "" << "" << "" << 0 << "" << QByteArray() << "";
        QTest::newRow("name") << "broker.lab" << "" << "" << "" << "" << "broker.lab" << 1883 << std << QByteArray() << "";
        QTest::newRow("port") << "127.0.0.1:1884" << "labor/ofen1/" << "" << "" << ""
                              << "127.0.0.1" << 1884 << "labor/ofen1" << QByteArray() << "";
        QTest::newRow("ipv6") << "[::1]:2000" << "" << "" << "" << "" << "::1" << 2000 << std << QByteArray() << "";
        QTest::newRow("ipv6 ohne port") << "::1" << "" << "" << "" << "" << "::1" << 1883 << std << QByteArray() << "";
        QTest::newRow("tls") << "broker.lab" << "" << "" << "" << "@ca" << "broker.lab" << 8883 << std << QByteArray() << "";
        QTest::newRow("login") << "broker.lab" << "" << "tkv" << "@pw" << "" << "broker.lab" << 1883 << std
                               << QByteArray("geheim") << "";
        QTest::newRow("login crlf") << "broker.lab" << "" << "tkv" << "@pwcrlf" << "" << "broker.lab" << 1883 << std
                                    << QByteArray("geheim") << "";

        QTest::newRow("port 0") << "broker.lab:0" << "" << "" << "" << "" << "" << 0 << "" << QByteArray()
                                << "außerhalb des Bereichs 1 bis 65535: 0";
        QTest::newRow("port 65536") << "broker.lab:65536" << "" << "" << "" << "" << "" << 0 << "" << QByteArray()
                                    << "außerhalb des Bereichs 1 bis 65535: 65536";
        QTest::newRow("port text") << "broker.lab:mqtt" << "" << "" << "" << "" << "" << 0 << "" << QByteArray()
                                   << "keine Zahl";
        QTest::newRow("port leer") << "broker.lab:" << "" << "" << "" << "" << "" << 0 << "" << QByteArray()
                                   << "MQTT-Broker ungültig";
        QTest::newRow("ohne host") << ":1883" << "" << "" << "" << "" << "" << 0 << "" << QByteArray()
                                   << "MQTT-Broker ungültig";
        QTest::newRow("klammer offen") << "[::1:1883" << "" << "" << "" << "" << "" << 0 << "" << QByteArray()
                                       << "MQTT-Broker ungültig";
        QTest::newRow("unbekannt") << "gibtsnicht.lab" << "" << "" << "" << "" << "" << 0 << "" << QByteArray()
                                   << "MQTT-Broker nicht gefunden: gibtsnicht.lab";
        QTest::newRow("thema #") << "broker.lab" << "labor/#" << "" << "" << "" << "" << 0 << "" << QByteArray()
                                 << "MQTT-Thema ungültig";
        QTest::newRow("thema +") << "broker.lab" << "a/+/b" << "" << "" << "" << "" << 0 << "" << QByteArray()
                                 << "MQTT-Thema ungültig";
        QTest::newRow("thema /") << "broker.lab" << "/" << "" << "" << "" << "" << 0 << "" << QByteArray()
                                 << "MQTT-Thema ungültig";
        QTest::newRow("pw fehlt") << "broker.lab" << "" << "tkv" << "@fehlt" << "" << "" << 0 << "" << QByteArray()
                                  << "MQTT-Passwortdatei nicht lesbar";
        QTest::newRow("pw leer") << "broker.lab" << "" << "tkv" << "@pwleer" << "" << "" << 0 << "" << QByteArray()
                                 << "MQTT-Passwortdatei ist leer";
        QTest::newRow("pw ohne user") << "broker.lab" << "" << "" << "@pw" << "" << "" << 0 << "" << QByteArray()
                                      << "--mqtt-user";
        QTest::newRow("ca fehlt") << "broker.lab" << "" << "" << "" << "@fehlt" << "" << 0 << "" << QByteArray()
                                  << "MQTT-Zertifikatsdatei nicht lesbar";
        QTest::newRow("nur thema") << "" << "labor" << "" << "" << "" << "" << 0 << "" << QByteArray()
                                   << "nur mit --mqtt";
    }

    // Why the password or certificate file cannot be read: the whole message German, the
    // file named, no system text in English.
    void fileFaults_data() {
        QTest::addColumn<QString>("name");      // in the test folder
        QTest::addColumn<bool>("certificate");  // --mqtt-cafile rather than --mqtt-password-file
        QTest::addColumn<QString>("reason");
        QTest::newRow("pw fehlt") << "fehlt" << false << "die Datei gibt es nicht";
        QTest::newRow("pw unter einer Datei") << "pw/x" << false << "die Datei gibt es nicht";
        QTest::newRow("pw ist ein Ordner") << "." << false << "keine gewöhnliche Datei";
        QTest::newRow("pw zu groß") << "gross" << false << "zu groß";
        QTest::newRow("pw ohne Leserecht") << "gesperrt" << false << "das Leserecht fehlt";
        QTest::newRow("ca fehlt") << "fehlt.pem" << true << "die Datei gibt es nicht";
        QTest::newRow("ca ist ein Ordner") << "." << true << "keine gewöhnliche Datei";
    }
    void fileFaults() {
        QFETCH(QString, name);
        QFETCH(bool, certificate);
        QFETCH(QString, reason);
        if (name == QLatin1String("gross")) (void)file(dir_, "gross", QByteArray(5000, 'x'));
        if (name == QLatin1String("gesperrt")) {
            if (::geteuid() == 0) QSKIP("root reads every file");
            QFile::setPermissions(file(dir_, "gesperrt", "geheim\n"), QFileDevice::WriteOwner);
        }
        const QString path = dir_.filePath(name);
        const MqttCheck r = checkMqtt({QStringLiteral("127.0.0.1"), {}, certificate ? QString() : QStringLiteral("tkv"),
                                       certificate ? QString() : path, certificate ? path : QString()},
                                      [](const QString&) { return true; });
        const QString want = QStringLiteral("%1 nicht lesbar: %2 (%3)")
                                 .arg(certificate ? QStringLiteral("MQTT-Zertifikatsdatei") : QStringLiteral("MQTT-Passwortdatei"),
                                      path, reason);
        QCOMPARE(r.error, want);
    }

    // With the English catalogue installed (as the program does under an English locale)
    // the service's and the broker settings' messages are English to their end; without it
    // they are German, as before.
    void messagesFollowTheLanguage() {
        const QString missing = dir_.filePath(QStringLiteral("fehlt"));
        const QString token = file(dir_, "offen", "s3cr3t\n");
        QVERIFY(QFile::setPermissions(token, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
        auto messages = [&] {
            QStringList m;
            QByteArray key;
            QString error;
            ReadToken(token, key, error);
            m << error;
            ReadToken(missing, key, error);
            m << error;
            LiveAddress address;
            error.clear();
            ReadListen(QStringLiteral("ofen:80"), address, error);
            m << error;
            m << checkMqtt({QStringLiteral("127.0.0.1"), {}, QStringLiteral("tkv"), missing, {}}, {}).error;
            m << checkMqtt({QStringLiteral("127.0.0.1:x"), {}, {}, {}, {}}, {}).error;
            return m;
        };
        const QStringList german = messages();
        QCOMPARE(german, (QStringList{
                             QStringLiteral("Die Schlüsseldatei \"%1\" darf jeder Benutzer dieses Rechners lesen; so schützt der "
                                            "Schlüssel nichts, und er wird nicht genommen. Abhilfe: chmod o-r \"%1\"")
                                 .arg(token),
                             QStringLiteral("Die Schlüsseldatei \"%1\" kann nicht gelesen werden: Die Datei gibt es nicht.").arg(missing),
                             QStringLiteral("--listen: \"ofen\" ist keine IP-Adresse."),
                             QStringLiteral("MQTT-Passwortdatei nicht lesbar: %1 (die Datei gibt es nicht)").arg(missing),
                             QStringLiteral("MQTT-Port ist keine Zahl: \"x\""),
                         }));
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(TKV_EN_QM)));
        QVERIFY(QCoreApplication::installTranslator(&english));
        const QStringList translated = messages();
        QCoreApplication::removeTranslator(&english);
        QCOMPARE(translated, (QStringList{
                                 QStringLiteral("The key file \"%1\" may be read by every user of this computer; so the key "
                                                "protects nothing, and it is not taken. To mend it: chmod o-r \"%1\"")
                                     .arg(token),
                                 QStringLiteral("The key file \"%1\" cannot be read: The file does not exist.").arg(missing),
                                 QStringLiteral("--listen: \"ofen\" is not an IP address."),
                                 QStringLiteral("MQTT password file not readable: %1 (the file does not exist)").arg(missing),
                                 QStringLiteral("MQTT port is not a number: \"x\""),
                             }));
        QCOMPARE(messages(), german);
    }

    void options() {
        QFETCH(QString, broker);
        QFETCH(QString, topic);
        QFETCH(QString, user);
        QFETCH(QString, pwFile);
        QFETCH(QString, ca);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, prefix);
        QFETCH(QByteArray, password);
        QFETCH(QString, error);

        auto path = [&](const QString& s) {
            if (s == QLatin1String("@pw")) return pwGood_;
            if (s == QLatin1String("@pwcrlf")) return pwCrLf_;
            if (s == QLatin1String("@pwleer")) return pwEmpty_;
            if (s == QLatin1String("@ca")) return ca_;
            if (s == QLatin1String("@fehlt")) return dir_.filePath(QStringLiteral("fehlt"));
            return s;
        };
        // Names are looked up by a table here, so the test asks no name server.
        QStringList asked;
        const MqttNameCheck resolve = [&](const QString& h) {
            asked << h;
            return h == QLatin1String("broker.lab");
        };
        const MqttCheck r = checkMqtt({broker, topic, user, path(pwFile), path(ca)}, resolve);
        if (!error.isEmpty()) {
            QVERIFY2(r.error.contains(error), qPrintable(r.error));
            QVERIFY(!r.error.contains(QLatin1String("geheim")));
            return;
        }
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.settings.active(), !host.isEmpty());
        QCOMPARE(r.settings.host, host);
        if (host.isEmpty()) return;
        QCOMPARE(r.settings.port, port);
        QCOMPARE(r.settings.prefix, prefix);
        QCOMPARE(r.settings.password, password);
        // Addresses are taken as they stand; only names are looked up.
        QCOMPARE(asked.isEmpty(), !QHostAddress(host).isNull());
    }

    void standardNameCheck() {
        // The system's own lookup, with a name the hosts file answers.
        const MqttCheck r = checkMqtt({QStringLiteral("localhost:1883"), {}, {}, {}, {}});
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.settings.target(), QStringLiteral("localhost:1883"));
        QVERIFY(mqttStandardPrefix().startsWith(QLatin1String("tkv/")));
        QVERIFY(!mqttStandardPrefix().mid(4).contains(QLatin1Char('/')));
        MqttSettings v6;
        v6.host = QStringLiteral("::1");
        v6.port = 1883;
        QCOMPARE(v6.target(), QStringLiteral("[::1]:1883"));
    }

    // The program's [Netz] section, and the command line over it, option by option.
    void settingsAndCommandLine() {
        MemorySettingsStore store;
        store.values[QStringLiteral("Netz|Mqtt")] = QStringLiteral(" broker.lab:1884 ");
        store.values[QStringLiteral("Netz|MqttTopic")] = QStringLiteral("labor/ofen");
        store.values[QStringLiteral("Netz|MqttUser")] = QStringLiteral("tkv");
        store.values[QStringLiteral("Netz|MqttPasswordFile")] = pwGood_;
        const MqttDetails g = mqttDetailsFromSettings(store);
        QCOMPARE(g.broker, QStringLiteral("broker.lab:1884"));
        QCOMPARE(g.cafile, QString());
        const MqttDetails z = mqttDetailsTogether(g, {QString(), QStringLiteral("labor/ofen2"), {}, {}, ca_});
        QCOMPARE(z.broker, g.broker);
        QCOMPARE(z.prefix, QStringLiteral("labor/ofen2"));
        QCOMPARE(z.user, QStringLiteral("tkv"));
        QCOMPARE(z.cafile, ca_);
        const MqttCheck r = checkMqtt(z, [](const QString&) { return true; });
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.settings.port, 1884);
        QCOMPARE(r.settings.password, QByteArray("geheim"));
        MemorySettingsStore empty;
        QVERIFY(!checkMqtt(mqttDetailsFromSettings(empty)).settings.active());
    }

    void commandLine() {
        std::vector<Option> options{{{"quiet"}, {}, "still"}};
        mqttOptionsAdded(options);
        CommandLine cl(options);
        QVERIFY(cl.parse({QStringLiteral("--mqtt"), QStringLiteral("[::1]:1884"), QStringLiteral("--mqtt-topic=labor/ofen"),
                          QStringLiteral("--mqtt-user"), QStringLiteral("tkv"), QStringLiteral("--mqtt-password-file"),
                          pwGood_, QStringLiteral("--quiet")}));
        const MqttDetails a = mqttDetailsFrom(cl);
        QCOMPARE(a.broker, QStringLiteral("[::1]:1884"));
        QCOMPARE(a.prefix, QStringLiteral("labor/ofen"));
        QCOMPARE(a.user, QStringLiteral("tkv"));
        QCOMPARE(a.passwordFile, pwGood_);
        QCOMPARE(a.cafile, QString());
        QVERIFY(cl.usageLines(24).contains(QLatin1String("--mqtt-password-file DATEI")));
        QVERIFY(!cl.parse({QStringLiteral("--mqtt")}));
    }

    void payloads() {
        Reading a;
        a.kanal = 0;
        a.wert = 23.4;
        a.celsius = true;
        a.time = time(10, 0, 1, 250, 3600);
        QCOMPARE(MqttJson::reading(a), j("{'time':'2026-12-16T10:00:01.250+01:00','value':23.4,'unit':'C'}"));
        a.wert = -0.1;
        a.celsius = false;
        a.time = time(23, 59, 59, 999, -5 * 3600);
        QCOMPARE(MqttJson::reading(a), j("{'time':'2026-12-16T23:59:59.999-05:00','value':-0.1,'unit':'F'}"));

        RecordedValue w;
        w.no = 17;
        w.time = time(10, 0, 17, 0, 0);
        w.has[0] = w.has[1] = true;
        w.wert[0] = 23.4;
        w.wert[1] = 18.2;
        QCOMPARE(MqttJson::wert(w),
                 j("{'n':17,'time':'2026-12-16T10:00:17.000+00:00','channel1':23.4,'channel2':18.2}"));
        w.has[1] = false;
        QCOMPARE(MqttJson::wert(w), j("{'n':17,'time':'2026-12-16T10:00:17.000+00:00','channel1':23.4}"));
        w.has[0] = false;
        w.has[1] = true;
        w.wert[1] = 1000;
        QCOMPARE(MqttJson::wert(w), j("{'n':17,'time':'2026-12-16T10:00:17.000+00:00','channel2':1000}"));

        QCOMPARE(jsonText(QStringLiteral("Ofen \"A\"\\\n\x01 Öl")),
                 QByteArray("\"Ofen \\\"A\\\"\\\\\\n\\u0001 \xc3\x96l\""));
    }

    void runStateTopic_data() {
        QTest::addColumn<int>("runState");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("values");
        QTest::addColumn<int>("first");    // firstDue in ms after the start; -1: none
        QTest::addColumn<QByteArray>("json");
        const QByteArray header = j("{'state':'%s','series':'OFEN1','description':'Härten \\'B\\'','interval':1.5,'planned':100,");
        auto with = [&](const char* s, const QByteArray& rest) { return QByteArray(header).replace("%s", s) + rest; };
        QTest::newRow("kein lauf") << int(RunState::NoRun) << int(RunEnd::NotEnded) << 0 << -1
                                   << (j("{'state':'none','series':null,'description':null,'interval':null,"
                                                   "'planned':null,'values':0,'start':null,'next':null,'end_reason':null}"));
        // Before the first value: when the run engine plans it, not the start.
        QTest::newRow("wartet auf startzeit")
            << int(RunState::WarteAufStartZeit) << int(RunEnd::NotEnded) << 0 << 1000
            << with("waiting_for_start_time", j("'values':0,'start':'2026-12-16T10:00:00.000+01:00',"
                                               "'next':'2026-12-16T10:00:01.000+01:00','end_reason':null}"));
        QTest::newRow("wartet auf bedingung")
            << int(RunState::WaitForTrigger) << int(RunEnd::NotEnded) << 0 << -1
            << with("waiting_for_condition", j("'values':0,'start':'2026-12-16T10:00:00.000+01:00',"
                                              "'next':null,'end_reason':null}"));
        QTest::newRow("laeuft, vor dem ersten wert")
            << int(RunState::Running) << int(RunEnd::NotEnded) << 0 << 1000
            << with("running", j("'values':0,'start':'2026-12-16T10:00:00.000+01:00',"
                                "'next':'2026-12-16T10:00:01.000+01:00','end_reason':null}"));
        QTest::newRow("laeuft, bedingung erfuellt, vor dem ersten wert")
            << int(RunState::Running) << int(RunEnd::NotEnded) << 0 << 7000
            << with("running", j("'values':0,'start':'2026-12-16T10:00:00.000+01:00',"
                                "'next':'2026-12-16T10:00:07.000+01:00','end_reason':null}"));
        // The next value an interval after the last (10:00:03.000 here).
        QTest::newRow("laeuft")
            << int(RunState::Running) << int(RunEnd::NotEnded) << 3 << -1
            << with("running", j("'values':3,'start':'2026-12-16T10:00:00.000+01:00',"
                                "'next':'2026-12-16T10:00:04.500+01:00','end_reason':null}"));
        QTest::newRow("laeuft, alle werte")
            << int(RunState::Running) << int(RunEnd::NotEnded) << 100 << -1
            << with("running", j("'values':100,'start':'2026-12-16T10:00:00.000+01:00',"
                                "'next':null,'end_reason':null}"));
        QTest::newRow("beendet anzahl")
            << int(RunState::Ended) << int(RunEnd::CountReached) << 101 << -1
            << with("ended", j("'values':101,'start':'2026-12-16T10:00:00.000+01:00','next':null,'end_reason':'count_reached'}"));
        QTest::newRow("beendet stop")
            << int(RunState::Ended) << int(RunEnd::Stop) << 7 << -1
            << with("ended", j("'values':7,'start':'2026-12-16T10:00:00.000+01:00','next':null,'end_reason':'stopped'}"));
        QTest::newRow("beendet fehler")
            << int(RunState::Ended) << int(RunEnd::Error) << 7 << -1
            << with("ended", j("'values':7,'start':'2026-12-16T10:00:00.000+01:00','next':null,'end_reason':'error'}"));
    }

    void runStateTopic() {
        QFETCH(int, runState);
        QFETCH(int, end);
        QFETCH(int, values);
        QFETCH(int, first);
        QFETCH(QByteArray, json);
        RunStatus s;
        s.runState = static_cast<RunState>(runState);
        s.end = static_cast<RunEnd>(end);
        if (s.runState != RunState::NoRun) {
            s.series = QStringLiteral("/home/labor/reihen/OFEN1");
            s.description = QStringLiteral("Härten \"B\"");
            s.interval = 1.5;
            s.scheduled = 100;
            s.start = time(10, 0, 0, 0, 3600);
        }
        if (first >= 0) s.firstDue = s.start.addMSecs(first);
        s.values = values;
        RecordedValue last;
        if (values > 0) {
            last.no = values;
            last.time = time(10, 0, 3, 0, 3600);
        }
        QCOMPARE(runJson(s, nextValue(s, last, values)), json);
        QVERIFY(QJsonDocument::fromJson(json).isObject());
    }

    // A run's values wait in order while the broker is away; what was handed over and not
    // acknowledged goes again, first; acknowledgements may come in any order.
    void queueOrder() {
        MqttQueue q(100);
        for (int n = 1; n <= 5; ++n) q.wert(wertText(n));
        QVERIFY(q.next(3));
        for (int mid = 11; mid <= 13; ++mid) {
            QCOMPARE(q.next(3)->payload, wertText(mid - 10));
            q.handOver(mid);
        }
        QVERIFY(!q.next(3));                 // three out: the fourth waits
        QVERIFY(q.acknowledged(12));         // out of order
        QVERIFY(!q.acknowledged(12));        // once only
        QVERIFY(!q.acknowledged(99));
        QCOMPARE(q.pending(), 2);
        QCOMPARE(q.next(3)->payload, wertText(4));
        q.handOver(14);
        q.reset();                           // lost: v1, v3, v4 go again, first
        QCOMPARE(q.pending(), 0);
        QCOMPARE(content(q), (QList<QByteArray>{wertText(1), wertText(3), wertText(4), wertText(5)}));
        QVERIFY(!q.acknowledged(11));        // an old id means nothing on the new connection
        QCOMPARE(q.values(), 4);
    }

    // The run's state: only the newest waits, after the values before it; a state already
    // handed over stays until acknowledged.
    void queueState() {
        MqttQueue q(100);
        q.state("s0");
        q.wert(wertText(1));
        q.state("s1");
        q.wert(wertText(2));
        q.state("s2");
        QCOMPARE(content(q), (QList<QByteArray>{wertText(1), wertText(2), "s2"}));
        QCOMPARE(q.values(), 2);
        for (int mid = 1; mid <= 3; ++mid) q.handOver(mid);
        q.state("s3");                       // s2 is out: both stay
        QCOMPARE(content(q), (QList<QByteArray>{wertText(1), wertText(2), "s2", "s3"}));
        QVERIFY(q.acknowledged(3));
        QCOMPARE(q.values(), 2);
        QCOMPARE(q.size(), 3);
    }

    // A whole run fits; beyond that the oldest waiting values make room, states are not
    // counted and not dropped, and the order stays.
    void queueLimit() {
        MqttQueue q;
        QCOMPARE(q.limit(), 10001);
        q.state("s");
        for (int n = 1; n <= 10001; ++n) QVERIFY(!q.wert(wertText(n)));
        QCOMPARE(q.values(), 10001);
        QCOMPARE(q.dropped(), 0);
        QVERIFY(q.wert(wertText(10002)));
        QVERIFY(q.wert(wertText(10003)));
        QCOMPARE(q.values(), 10001);
        QCOMPARE(q.dropped(), 2);
        const QList<QByteArray> all = content(q);
        QCOMPARE(all.size(), 10002);
        QCOMPARE(all.first(), QByteArray("s"));
        QCOMPARE(all[1], wertText(3));
        QCOMPARE(all.last(), wertText(10003));

        // An entry that is out may make room too; its acknowledgement then finds nothing.
        MqttQueue k(2);
        k.wert(wertText(1));
        k.wert(wertText(2));
        k.handOver(7);
        QVERIFY(k.wert(wertText(3)));
        QCOMPARE(k.pending(), 0);
        QVERIFY(!k.acknowledged(7));
        QCOMPARE(content(k), (QList<QByteArray>{wertText(2), wertText(3)}));
    }
};

QTEST_GUILESS_MAIN(TstMqtt)
#include "tst_mqtt.moc"

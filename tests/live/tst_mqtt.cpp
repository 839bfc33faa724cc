// The MQTT publisher without a broker: the options as they are checked, the payloads as
// they are written, and the queue that holds a run while the broker is away.
#include "live/MqttEinstellungen.h"
#include "live/LiveJson.h"
#include "live/MqttJson.h"
#include "live/MqttOptionen.h"
#include "live/MqttQueue.h"

#include "doubles/MemorySettingsStore.h"

#include <QHostAddress>
#include <QtTest>

namespace {

QDateTime zeit(int h, int mi, int s, int ms, int offsetSek) {
    return QDateTime(QDate(2026, 12, 16), QTime(h, mi, s, ms), Qt::OffsetFromUTC, offsetSek);
}

// JSON written with single quotes, for the eye.
QByteArray j(const char* text) { return QByteArray(text).replace('\'', '"'); }

QByteArray wertText(int n) { return "v" + QByteArray::number(n); }

// The payloads of the queue from front to back.
QList<QByteArray> inhalt(const MqttQueue& q) {
    MqttQueue kopie = q;
    kopie.zurueckstellen();
    QList<QByteArray> out;
    int mid = 1;
    while (const auto* e = kopie.naechster(1 << 30)) {
        out << e->nutzlast;
        kopie.uebergeben(mid++);
    }
    return out;
}

QString datei(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    const QString p = dir.filePath(QString::fromLatin1(name));
    QFile f(p);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return p;
}

}  // namespace

class TstMqtt : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString pwGut_, pwLeer_, pwCrLf_, ca_;

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        pwGut_ = datei(dir_, "pw", "geheim\nzweite Zeile\n");
        pwCrLf_ = datei(dir_, "pwcrlf", "geheim\r\n");
        pwLeer_ = datei(dir_, "pwleer", "\n");
        ca_ = datei(dir_, "ca.pem", "-----BEGIN CERTIFICATE-----\n");
    }

    void optionen_data() {
        QTest::addColumn<QString>("broker");
        QTest::addColumn<QString>("thema");
        QTest::addColumn<QString>("benutzer");
        QTest::addColumn<QString>("pwDatei");
        QTest::addColumn<QString>("ca");
        QTest::addColumn<QString>("host");        // expected; empty = inactive
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("praefix");
        QTest::addColumn<QByteArray>("passwort");
        QTest::addColumn<QString>("fehler");      // part of the message; empty = ok

        const QString std = mqttStandardPraefix();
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

    void optionen() {
        QFETCH(QString, broker);
        QFETCH(QString, thema);
        QFETCH(QString, benutzer);
        QFETCH(QString, pwDatei);
        QFETCH(QString, ca);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, praefix);
        QFETCH(QByteArray, passwort);
        QFETCH(QString, fehler);

        auto pfad = [&](const QString& s) {
            if (s == QLatin1String("@pw")) return pwGut_;
            if (s == QLatin1String("@pwcrlf")) return pwCrLf_;
            if (s == QLatin1String("@pwleer")) return pwLeer_;
            if (s == QLatin1String("@ca")) return ca_;
            if (s == QLatin1String("@fehlt")) return dir_.filePath(QStringLiteral("fehlt"));
            return s;
        };
        // Names are looked up by a table here, so the test asks no name server.
        QStringList gefragt;
        const MqttNamenspruefung aufloesen = [&](const QString& h) {
            gefragt << h;
            return h == QLatin1String("broker.lab");
        };
        const MqttPruefung r = pruefeMqtt({broker, thema, benutzer, pfad(pwDatei), pfad(ca)}, aufloesen);
        if (!fehler.isEmpty()) {
            QVERIFY2(r.fehler.contains(fehler), qPrintable(r.fehler));
            QVERIFY(!r.fehler.contains(QLatin1String("geheim")));
            return;
        }
        QVERIFY2(r.ok(), qPrintable(r.fehler));
        QCOMPARE(r.einstellungen.aktiv(), !host.isEmpty());
        QCOMPARE(r.einstellungen.host, host);
        if (host.isEmpty()) return;
        QCOMPARE(r.einstellungen.port, port);
        QCOMPARE(r.einstellungen.praefix, praefix);
        QCOMPARE(r.einstellungen.passwort, passwort);
        // Addresses are taken as they stand; only names are looked up.
        QCOMPARE(gefragt.isEmpty(), !QHostAddress(host).isNull());
    }

    void standardNamenspruefung() {
        // The system's own lookup, with a name the hosts file answers.
        const MqttPruefung r = pruefeMqtt({QStringLiteral("localhost:1883"), {}, {}, {}, {}});
        QVERIFY2(r.ok(), qPrintable(r.fehler));
        QCOMPARE(r.einstellungen.ziel(), QStringLiteral("localhost:1883"));
        QVERIFY(mqttStandardPraefix().startsWith(QLatin1String("tkv/")));
        QVERIFY(!mqttStandardPraefix().mid(4).contains(QLatin1Char('/')));
        MqttEinstellungen v6;
        v6.host = QStringLiteral("::1");
        v6.port = 1883;
        QCOMPARE(v6.ziel(), QStringLiteral("[::1]:1883"));
    }

    // The program's [Netz] section, and the command line over it, option by option.
    void einstellungenUndBefehlszeile() {
        MemorySettingsStore store;
        store.values[QStringLiteral("Netz|Mqtt")] = QStringLiteral(" broker.lab:1884 ");
        store.values[QStringLiteral("Netz|MqttTopic")] = QStringLiteral("labor/ofen");
        store.values[QStringLiteral("Netz|MqttUser")] = QStringLiteral("tkv");
        store.values[QStringLiteral("Netz|MqttPasswordFile")] = pwGut_;
        const MqttAngaben g = mqttAngabenAusEinstellungen(store);
        QCOMPARE(g.broker, QStringLiteral("broker.lab:1884"));
        QCOMPARE(g.cafile, QString());
        const MqttAngaben z = mqttAngabenZusammen(g, {QString(), QStringLiteral("labor/ofen2"), {}, {}, ca_});
        QCOMPARE(z.broker, g.broker);
        QCOMPARE(z.praefix, QStringLiteral("labor/ofen2"));
        QCOMPARE(z.benutzer, QStringLiteral("tkv"));
        QCOMPARE(z.cafile, ca_);
        const MqttPruefung r = pruefeMqtt(z, [](const QString&) { return true; });
        QVERIFY2(r.ok(), qPrintable(r.fehler));
        QCOMPARE(r.einstellungen.port, 1884);
        QCOMPARE(r.einstellungen.passwort, QByteArray("geheim"));
        MemorySettingsStore leer;
        QVERIFY(!pruefeMqtt(mqttAngabenAusEinstellungen(leer)).einstellungen.aktiv());
    }

    void befehlszeile() {
        std::vector<Option> optionen{{{"quiet"}, {}, "still"}};
        mqttOptionenDazu(optionen);
        CommandLine cl(optionen);
        QVERIFY(cl.parse({QStringLiteral("--mqtt"), QStringLiteral("[::1]:1884"), QStringLiteral("--mqtt-topic=labor/ofen"),
                          QStringLiteral("--mqtt-user"), QStringLiteral("tkv"), QStringLiteral("--mqtt-password-file"),
                          pwGut_, QStringLiteral("--quiet")}));
        const MqttAngaben a = mqttAngabenAus(cl);
        QCOMPARE(a.broker, QStringLiteral("[::1]:1884"));
        QCOMPARE(a.praefix, QStringLiteral("labor/ofen"));
        QCOMPARE(a.benutzer, QStringLiteral("tkv"));
        QCOMPARE(a.passwortDatei, pwGut_);
        QCOMPARE(a.cafile, QString());
        QVERIFY(cl.usageLines(24).contains(QLatin1String("--mqtt-password-file DATEI")));
        QVERIFY(!cl.parse({QStringLiteral("--mqtt")}));
    }

    void nutzlasten() {
        Reading a;
        a.kanal = 0;
        a.wert = 23.4;
        a.celsius = true;
        a.zeit = zeit(10, 0, 1, 250, 3600);
        QCOMPARE(MqttJson::ablesung(a), j("{'time':'2026-12-16T10:00:01.250+01:00','value':23.4,'unit':'C'}"));
        a.wert = -0.1;
        a.celsius = false;
        a.zeit = zeit(23, 59, 59, 999, -5 * 3600);
        QCOMPARE(MqttJson::ablesung(a), j("{'time':'2026-12-16T23:59:59.999-05:00','value':-0.1,'unit':'F'}"));

        RecordedValue w;
        w.nr = 17;
        w.zeit = zeit(10, 0, 17, 0, 0);
        w.hat[0] = w.hat[1] = true;
        w.wert[0] = 23.4;
        w.wert[1] = 18.2;
        QCOMPARE(MqttJson::wert(w),
                 j("{'n':17,'time':'2026-12-16T10:00:17.000+00:00','channel1':23.4,'channel2':18.2}"));
        w.hat[1] = false;
        QCOMPARE(MqttJson::wert(w), j("{'n':17,'time':'2026-12-16T10:00:17.000+00:00','channel1':23.4}"));
        w.hat[0] = false;
        w.hat[1] = true;
        w.wert[1] = 1000;
        QCOMPARE(MqttJson::wert(w), j("{'n':17,'time':'2026-12-16T10:00:17.000+00:00','channel2':1000}"));

        QCOMPARE(jsonText(QStringLiteral("Ofen \"A\"\\\n\x01 Öl")),
                 QByteArray("\"Ofen \\\"A\\\"\\\\\\n\\u0001 \xc3\x96l\""));
    }

    void laufStand_data() {
        QTest::addColumn<int>("zustand");
        QTest::addColumn<int>("ende");
        QTest::addColumn<int>("werte");
        QTest::addColumn<int>("erster");   // firstDue in ms after the start; -1: none
        QTest::addColumn<QByteArray>("json");
        const QByteArray kopf = j("{'state':'%s','series':'OFEN1','description':'Härten \\'B\\'','interval':1.5,'planned':100,");
        auto mit = [&](const char* s, const QByteArray& rest) { return QByteArray(kopf).replace("%s", s) + rest; };
        QTest::newRow("kein lauf") << int(RunState::KeinLauf) << int(RunEnd::Keins) << 0 << -1
                                   << (j("{'state':'none','series':null,'description':null,'interval':null,"
                                                   "'planned':null,'values':0,'start':null,'next':null,'end_reason':null}"));
        // Before the first value: when the run engine plans it, not the start.
        QTest::newRow("wartet auf startzeit")
            << int(RunState::WarteAufStartZeit) << int(RunEnd::Keins) << 0 << 1000
            << mit("waiting_for_start_time", j("'values':0,'start':'2026-12-16T10:00:00.000+01:00',"
                                               "'next':'2026-12-16T10:00:01.000+01:00','end_reason':null}"));
        QTest::newRow("wartet auf bedingung")
            << int(RunState::WarteAufTrigger) << int(RunEnd::Keins) << 0 << -1
            << mit("waiting_for_condition", j("'values':0,'start':'2026-12-16T10:00:00.000+01:00',"
                                              "'next':null,'end_reason':null}"));
        QTest::newRow("laeuft, vor dem ersten wert")
            << int(RunState::Laeuft) << int(RunEnd::Keins) << 0 << 1000
            << mit("running", j("'values':0,'start':'2026-12-16T10:00:00.000+01:00',"
                                "'next':'2026-12-16T10:00:01.000+01:00','end_reason':null}"));
        QTest::newRow("laeuft, bedingung erfuellt, vor dem ersten wert")
            << int(RunState::Laeuft) << int(RunEnd::Keins) << 0 << 7000
            << mit("running", j("'values':0,'start':'2026-12-16T10:00:00.000+01:00',"
                                "'next':'2026-12-16T10:00:07.000+01:00','end_reason':null}"));
        // The next value an interval after the last (10:00:03.000 here).
        QTest::newRow("laeuft")
            << int(RunState::Laeuft) << int(RunEnd::Keins) << 3 << -1
            << mit("running", j("'values':3,'start':'2026-12-16T10:00:00.000+01:00',"
                                "'next':'2026-12-16T10:00:04.500+01:00','end_reason':null}"));
        QTest::newRow("laeuft, alle werte")
            << int(RunState::Laeuft) << int(RunEnd::Keins) << 100 << -1
            << mit("running", j("'values':100,'start':'2026-12-16T10:00:00.000+01:00',"
                                "'next':null,'end_reason':null}"));
        QTest::newRow("beendet anzahl")
            << int(RunState::Beendet) << int(RunEnd::AnzahlErreicht) << 101 << -1
            << mit("ended", j("'values':101,'start':'2026-12-16T10:00:00.000+01:00','next':null,'end_reason':'count_reached'}"));
        QTest::newRow("beendet stop")
            << int(RunState::Beendet) << int(RunEnd::Stop) << 7 << -1
            << mit("ended", j("'values':7,'start':'2026-12-16T10:00:00.000+01:00','next':null,'end_reason':'stopped'}"));
        QTest::newRow("beendet fehler")
            << int(RunState::Beendet) << int(RunEnd::Fehler) << 7 << -1
            << mit("ended", j("'values':7,'start':'2026-12-16T10:00:00.000+01:00','next':null,'end_reason':'error'}"));
    }

    void laufStand() {
        QFETCH(int, zustand);
        QFETCH(int, ende);
        QFETCH(int, werte);
        QFETCH(int, erster);
        QFETCH(QByteArray, json);
        RunStatus s;
        s.zustand = static_cast<RunState>(zustand);
        s.ende = static_cast<RunEnd>(ende);
        if (s.zustand != RunState::KeinLauf) {
            s.messreihe = QStringLiteral("/home/labor/reihen/OFEN1");
            s.beschreibung = QStringLiteral("Härten \"B\"");
            s.intervall = 1.5;
            s.geplant = 100;
            s.start = zeit(10, 0, 0, 0, 3600);
        }
        if (erster >= 0) s.firstDue = s.start.addMSecs(erster);
        s.werte = werte;
        RecordedValue letzter;
        if (werte > 0) {
            letzter.nr = werte;
            letzter.zeit = zeit(10, 0, 3, 0, 3600);
        }
        QCOMPARE(laufJson(s, naechsterWert(s, letzter, werte)), json);
        QVERIFY(QJsonDocument::fromJson(json).isObject());
    }

    // A run's values wait in order while the broker is away; what was handed over and not
    // acknowledged goes again, first; acknowledgements may come in any order.
    void warteschlangeReihenfolge() {
        MqttQueue q(100);
        for (int n = 1; n <= 5; ++n) q.wert(wertText(n));
        QVERIFY(q.naechster(3));
        for (int mid = 11; mid <= 13; ++mid) {
            QCOMPARE(q.naechster(3)->nutzlast, wertText(mid - 10));
            q.uebergeben(mid);
        }
        QVERIFY(!q.naechster(3));            // three out: the fourth waits
        QVERIFY(q.quittiert(12));            // out of order
        QVERIFY(!q.quittiert(12));           // once only
        QVERIFY(!q.quittiert(99));
        QCOMPARE(q.unterwegs(), 2);
        QCOMPARE(q.naechster(3)->nutzlast, wertText(4));
        q.uebergeben(14);
        q.zurueckstellen();                  // lost: v1, v3, v4 go again, first
        QCOMPARE(q.unterwegs(), 0);
        QCOMPARE(inhalt(q), (QList<QByteArray>{wertText(1), wertText(3), wertText(4), wertText(5)}));
        QVERIFY(!q.quittiert(11));           // an old id means nothing on the new connection
        QCOMPARE(q.werte(), 4);
    }

    // The run's state: only the newest waits, after the values before it; a state already
    // handed over stays until acknowledged.
    void warteschlangeStand() {
        MqttQueue q(100);
        q.stand("s0");
        q.wert(wertText(1));
        q.stand("s1");
        q.wert(wertText(2));
        q.stand("s2");
        QCOMPARE(inhalt(q), (QList<QByteArray>{wertText(1), wertText(2), "s2"}));
        QCOMPARE(q.werte(), 2);
        for (int mid = 1; mid <= 3; ++mid) q.uebergeben(mid);
        q.stand("s3");                       // s2 is out: both stay
        QCOMPARE(inhalt(q), (QList<QByteArray>{wertText(1), wertText(2), "s2", "s3"}));
        QVERIFY(q.quittiert(3));
        QCOMPARE(q.werte(), 2);
        QCOMPARE(q.groesse(), 3);
    }

    // A whole run fits; beyond that the oldest waiting values make room, states are not
    // counted and not dropped, and the order stays.
    void warteschlangeGrenze() {
        MqttQueue q;
        QCOMPARE(q.grenze(), 10001);
        q.stand("s");
        for (int n = 1; n <= 10001; ++n) QVERIFY(!q.wert(wertText(n)));
        QCOMPARE(q.werte(), 10001);
        QCOMPARE(q.verworfen(), 0);
        QVERIFY(q.wert(wertText(10002)));
        QVERIFY(q.wert(wertText(10003)));
        QCOMPARE(q.werte(), 10001);
        QCOMPARE(q.verworfen(), 2);
        const QList<QByteArray> alle = inhalt(q);
        QCOMPARE(alle.size(), 10002);
        QCOMPARE(alle.first(), QByteArray("s"));
        QCOMPARE(alle[1], wertText(3));
        QCOMPARE(alle.last(), wertText(10003));

        // An entry that is out may make room too; its acknowledgement then finds nothing.
        MqttQueue k(2);
        k.wert(wertText(1));
        k.wert(wertText(2));
        k.uebergeben(7);
        QVERIFY(k.wert(wertText(3)));
        QCOMPARE(k.unterwegs(), 0);
        QVERIFY(!k.quittiert(7));
        QCOMPARE(inhalt(k), (QList<QByteArray>{wertText(2), wertText(3)}));
    }
};

QTEST_APPLESS_MAIN(TstMqtt)
#include "tst_mqtt.moc"

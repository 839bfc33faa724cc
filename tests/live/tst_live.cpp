// The live service: its options, the state it keeps from the watcher calls, the texts it
// makes of it (metrics, JSON, CSV) and its HTTP side on loopback, limits included.
#include "LiveTestClient.h"
#include "LiveTestService.h"

#include "base/core/V.h"
#include "curve/core/CurveColours.h"
#include "live/LiveService.h"
#include "live/LiveJson.h"
#include "live/LiveOptionen.h"
#include "live/Metriken.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QDateTime zeit(const char* iso) { return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs); }

Reading lesung(int kanal, double wert, bool celsius = true, const char* iso = "2026-12-16T10:00:01.250+01:00") {
    Reading a;
    a.kanal = kanal;
    a.wert = wert;
    a.celsius = celsius;
    a.text = QString::number(wert, 'f', 1);
    a.zeit = zeit(iso);
    return a;
}

RecordedValue wert(int nr, const char* iso, double k1, double k2, bool zweiter = true) {
    RecordedValue w;
    w.nr = nr;
    w.zeit = zeit(iso);
    w.hat[0] = true;
    w.wert[0] = k1;
    w.hat[1] = zweiter;
    w.wert[1] = k2;
    return w;
}

RunStatus laufend(int werte = 0) {
    RunStatus s;
    s.zustand = RunState::Laeuft;
    s.messreihe = QStringLiteral("/daten/ofen1");
    s.beschreibung = QStringLiteral("Ofen <1>, Ablauf \"A\"");
    s.intervall = 10;
    s.geplant = 100;
    s.werte = werte;
    s.start = zeit("2026-12-16T10:00:01.250+01:00");
    return s;
}

QJsonObject json(const QByteArray& b) { return QJsonDocument::fromJson(b).object(); }

}  // namespace

class TstLive : public QObject {
    Q_OBJECT

private slots:
    void listenLesen_data();
    void listenLesen();
    void tokenDatei();
    void tokenVergleich();
    void metrikenFolgenDemStand();
    void metrikenBestehenPromtool();
    void conditionsOnlyInARun();
    void alarmRegelnNennenDieMetriken();
    void laufJsonJeZustand_data();
    void laufJsonJeZustand();
    void csvWieDerExport();
    void anfragen_data();
    void anfragen();
    void schluessel_data();
    void schluessel();
    void ereignisstrom();
    void zuLangerKopf();
    void hoechstensVierundsechzigVerbindungen();
    void leerlaufUndNichtLesenderStrom();
    void adresseBelegt();
};

void TstLive::listenLesen_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("adresse");
    QTest::addColumn<int>("port");
    QTest::newRow("port allein") << "8080" << true << "127.0.0.1" << 8080;
    QTest::newRow("alle IPv4") << "0.0.0.0:8080" << true << "0.0.0.0" << 8080;
    QTest::newRow("alle Adressen") << "[::]:9100" << true << "any" << 9100;
    QTest::newRow("IPv6 loopback") << "[::1]:1" << true << "::1" << 1;
    QTest::newRow("Port 0") << "0" << true << "127.0.0.1" << 0;
    QTest::newRow("hoechster Port") << "65535" << true << "127.0.0.1" << 65535;
    QTest::newRow("Port zu gross") << "65536" << false << "" << 0;
    QTest::newRow("negativ") << "-1" << false << "" << 0;
    QTest::newRow("kein Port") << "127.0.0.1:" << false << "" << 0;
    QTest::newRow("Text") << "http" << false << "" << 0;
    QTest::newRow("Name statt Adresse") << "localhost:80" << false << "" << 0;
    QTest::newRow("IPv6 ohne Klammern") << "::1:80" << false << "" << 0;
    QTest::newRow("IPv4 in Klammern") << "[127.0.0.1]:80" << false << "" << 0;
    QTest::newRow("leer") << "" << false << "" << 0;
}

void TstLive::listenLesen() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    LiveAdresse a;
    QString fehler;
    QCOMPARE(LiesListen(text, a, fehler), ok);
    if (!ok) {
        QVERIFY(fehler.startsWith(QStringLiteral("--listen")));
        return;
    }
    QFETCH(QString, adresse);
    QFETCH(int, port);
    QCOMPARE(a.adresse, adresse == QLatin1String("any") ? QHostAddress(QHostAddress::Any) : QHostAddress(adresse));
    QCOMPARE(AdresseText(a.adresse, a.port), text.contains(QLatin1Char(':')) ? text : QStringLiteral("127.0.0.1:") + text);
    QCOMPARE(int(a.port), port);
}

void TstLive::tokenDatei() {
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("token"));
    QByteArray token;
    QString fehler;
    QVERIFY(!LiesToken(pfad, token, fehler));
    QVERIFY2(fehler.contains(QStringLiteral("kann nicht gelesen werden")), qPrintable(fehler));
    // German to its end, not the system's English.
    QVERIFY2(fehler.endsWith(QStringLiteral("Die Datei gibt es nicht.")), qPrintable(fehler));
    QVERIFY(!LiesToken(dir.path(), token, fehler));
    QVERIFY2(fehler.endsWith(QStringLiteral("Das ist keine gewöhnliche Datei.")), qPrintable(fehler));

    const QFileDevice::Permissions nurIch = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    auto schreibe = [&](const QByteArray& b) {
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
        QVERIFY(f.setPermissions(nurIch));
    };
    schreibe("\n");
    QVERIFY(!LiesToken(pfad, token, fehler));
    QVERIFY(fehler.contains(QStringLiteral("leer")));
    schreibe("geheim mit blank\n");
    QVERIFY(!LiesToken(pfad, token, fehler));
    schreibe("  s3cr3t-Token_01\r\nzweite Zeile\n");
    QVERIFY(LiesToken(pfad, token, fehler));
    QCOMPARE(token, QByteArray("s3cr3t-Token_01"));

    // Readable by the group (a service group): taken. By every user: refused, with the mend.
    QVERIFY(QFile::setPermissions(pfad, nurIch | QFileDevice::ReadGroup));
    QVERIFY2(LiesToken(pfad, token, fehler), qPrintable(fehler));
    QVERIFY(QFile::setPermissions(pfad, nurIch | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    token.clear();
    QVERIFY(!LiesToken(pfad, token, fehler));
    QVERIFY(token.isEmpty());
    QVERIFY2(fehler.contains(QStringLiteral("darf jeder Benutzer dieses Rechners lesen")), qPrintable(fehler));
    QVERIFY2(fehler.endsWith(QStringLiteral("chmod o-r \"%1\"").arg(pfad)), qPrintable(fehler));
    // The owner alone may not read it: the system's refusal, in German.
    if (::geteuid() != 0) {
        QVERIFY(QFile::setPermissions(pfad, QFileDevice::WriteOwner));
        QVERIFY(!LiesToken(pfad, token, fehler));
        QVERIFY2(fehler.endsWith(QStringLiteral("Das Leserecht fehlt.")), qPrintable(fehler));
    }
    QVERIFY(QFile::setPermissions(pfad, nurIch));

    LiveEinstellung e;
    QVERIFY(!LiesLiveEinstellung(QString(), pfad, e, fehler));   // a token for nothing
    QVERIFY(LiesLiveEinstellung(QStringLiteral("8080"), pfad, e, fehler));
    QVERIFY(e.an);
    QCOMPARE(e.token, QByteArray("s3cr3t-Token_01"));
    QVERIFY(LiesLiveEinstellung(QString(), QString(), e, fehler));
    QVERIFY(!e.an);
}

void TstLive::tokenVergleich() {
    QVERIFY(TokenGleich("abc", "abc"));
    QVERIFY(!TokenGleich("abd", "abc"));
    QVERIFY(!TokenGleich("ab", "abc"));
    QVERIFY(!TokenGleich("abcabc", "abc"));   // the same bytes repeated
    QVERIFY(!TokenGleich("", "abc"));
    QVERIFY(!TokenGleich("", ""));            // no token never matches
}

void TstLive::metrikenFolgenDemStand() {
    V v;
    LiveStand s(v);
    const QDateTime jetzt = zeit("2026-12-16T10:00:03.750+01:00");
    QByteArray m = metrikText(s, jetzt);
    // No reading yet: the temperature series are absent, never 0.
    QVERIFY(!m.contains("tkv_temperature_celsius{"));
    QVERIFY(m.contains("# TYPE tkv_temperature_celsius gauge\n"));
    QVERIFY(m.contains("\ntkv_instrument_connected 0\n"));
    QVERIFY(m.contains("\ntkv_run_active 0\n"));

    s.reading(lesung(0, 212, false));   // °F
    s.reading(lesung(1, 20.5));
    m = metrikText(s, jetzt);
    QVERIFY2(m.contains("\ntkv_temperature_celsius{channel=\"1\"} 100\n"), m.constData());
    QVERIFY(m.contains("\ntkv_temperature_celsius{channel=\"2\"} 20.5\n"));
    QVERIFY(m.contains("\ntkv_reading_age_seconds{channel=\"1\"} 2.5\n"));
    QVERIFY(m.contains("\ntkv_records_total 2\n"));
    QVERIFY(m.contains("\ntkv_records_invalid_total 0\n"));
    s.invalidRecord();
    QVERIFY(metrikText(s, jetzt).contains("\ntkv_records_invalid_total 1\n"));
    QVERIFY(m.contains("\ntkv_instrument_connected 1\n"));

    s.runStateChanged(laufend());
    s.valueRecorded(wert(1, "2026-12-16T10:00:01.250+01:00", 20, 21));
    s.valueRecorded(wert(2, "2026-12-16T10:00:11.250+01:00", 22.5, 23));
    ConditionHit t;
    t.art = ConditionKind::Ueberwachung;
    s.conditionMet(t);
    m = metrikText(s, jetzt);
    QVERIFY(m.contains("\ntkv_run_active 1\n"));
    QVERIFY(m.contains("\ntkv_run_values 2\n"));
    QVERIFY(m.contains("\ntkv_run_values_planned 100\n"));
    QVERIFY(m.contains("\ntkv_run_interval_seconds 10\n"));
    QVERIFY(m.contains("\ntkv_run_start_time_seconds 1797411601.25\n"));
    QVERIFY(m.contains("\ntkv_run_last_value_time_seconds 1797411611.25\n"));
    QVERIFY(m.contains("\ntkv_run_value_celsius{channel=\"1\"} 22.5\n"));
    QVERIFY(m.contains("\ntkv_condition_met{condition=\"watch\"} 1\n"));
    QVERIFY(m.contains("\ntkv_condition_met{condition=\"stop\"} 0\n"));
    // No end while the run goes: every reason 0.
    for (const char* grund : {"count_reached", "stop_condition", "stopped", "error"})
        QVERIFY2(m.contains("\ntkv_run_end_reason{reason=\"" + QByteArray(grund) + "\"} 0\n"), grund);

    // Silent instrument: "(kein)", so no temperature; the age stays.
    s.instrumentSilent(true, jetzt);
    m = metrikText(s, jetzt);
    QVERIFY(!m.contains("tkv_temperature_celsius{"));
    QVERIFY(m.contains("tkv_reading_age_seconds{channel=\"2\"}"));
    QVERIFY(m.contains("\ntkv_instrument_connected 0\n"));

    // A new run forgets the conditions and values of the last.
    RunStatus ende = laufend(2);
    ende.zustand = RunState::Beendet;
    ende.ende = RunEnd::Stop;
    s.runStateChanged(ende);
    m = metrikText(s, jetzt);
    QVERIFY(m.contains("\ntkv_run_active 0\n"));
    QVERIFY(m.contains("\ntkv_run_end_reason{reason=\"stopped\"} 1\n"));
    QVERIFY(m.contains("\ntkv_run_end_reason{reason=\"count_reached\"} 0\n"));
    s.runStateChanged(laufend());
    m = metrikText(s, jetzt);
    QVERIFY(m.contains("\ntkv_run_end_reason{reason=\"stopped\"} 0\n"));
    QVERIFY(m.contains("\ntkv_condition_met{condition=\"watch\"} 0\n"));
    QVERIFY(m.contains("\ntkv_run_values 0\n"));
    QVERIFY(!m.contains("\ntkv_run_last_value_time_seconds "));   // no value in the new run yet
}

void TstLive::conditionsOnlyInARun() {
    V v;
    LiveStand s(v);
    const QDateTime jetzt = zeit("2026-12-16T10:00:03.750+01:00");
    ConditionHit watch;
    watch.art = ConditionKind::Ueberwachung;
    auto met = [&](const char* name) {
        const QByteArray m = metrikText(s, jetzt);
        const bool metrik = m.contains("\ntkv_condition_met{condition=\"" + QByteArray(name) + "\"} 1\n");
        const bool state = json(zustandJson(s, jetzt)).value("conditions").toObject().value(QLatin1String(name)).toBool();
        // The page's "erfüllt" and the metric say the same.
        if (metrik != state) return -1;
        return metrik ? 1 : 0;
    };
    // The watch condition is checked on every record, also without a run: nothing is met.
    s.conditionMet(watch);
    QCOMPARE(met("watch"), 0);

    RunStatus armed = laufend();
    armed.zustand = RunState::WarteAufTrigger;
    s.runStateChanged(armed);
    s.conditionMet(watch);
    QCOMPARE(met("watch"), 1);
    QCOMPARE(met("start"), 0);

    // An ended run keeps what it met, and nothing after its end is added to it.
    RunStatus ende = laufend(5);
    ende.zustand = RunState::Beendet;
    ende.ende = RunEnd::AnzahlErreicht;
    s.runStateChanged(ende);
    ConditionHit stop;
    stop.art = ConditionKind::Stop;
    s.conditionMet(stop);
    QCOMPARE(met("watch"), 1);
    QCOMPARE(met("stop"), 0);
}

void TstLive::metrikenBestehenPromtool() {
    const QString promtool = QStandardPaths::findExecutable(QStringLiteral("promtool"));
    if (promtool.isEmpty()) QSKIP("promtool fehlt (scripts/setup installiert es)");
    V v;
    LiveStand s(v);
    const QDateTime jetzt = QDateTime::currentDateTime();
    const QList<QByteArray> texte = {metrikText(s, jetzt), [&] {
                                         s.reading(lesung(0, 71.6, false));
                                         s.runStateChanged(laufend());
                                         s.valueRecorded(wert(1, "2026-12-16T10:00:01.250+01:00", 71.6, 0, false));
                                         return metrikText(s, jetzt);
                                     }()};
    for (const QByteArray& text : texte) {
        QProcess p;
        p.start(promtool, {QStringLiteral("check"), QStringLiteral("metrics")});
        QVERIFY(p.waitForStarted());
        p.write(text);
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(30000));
        QVERIFY2(p.exitCode() == 0, (p.readAllStandardOutput() + p.readAllStandardError() + text).constData());
    }
}

// The shipped alerting rules name only metric families the service writes, label values
// included: a renamed metric would leave an alert that never fires.
void TstLive::alarmRegelnNennenDieMetriken() {
    QFile f(QStringLiteral(TKV_TEST_DATA "/../../docs/prometheus/tkv-alerts.yml"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString regeln = QString::fromUtf8(f.readAll());
    V v;
    const QByteArray text = metrikText(LiveStand(v), QDateTime::currentDateTime());
    QStringList namen;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("\\b(tkv_[a-z_]+)")).globalMatch(regeln);
    while (it.hasNext()) namen << it.next().captured(1);
    namen.removeDuplicates();
    QVERIFY2(namen.size() >= 6, qPrintable(namen.join(QLatin1Char(' '))));
    for (const QString& n : namen)
        QVERIFY2(text.contains("# TYPE " + n.toLatin1() + ' '), qPrintable(n));
    for (const char* label : {"condition=\"watch\"", "reason=\"error\"", "reason=\"stopped\"", "reason=\"stop_condition\""})
        QVERIFY2(text.contains(label), label);
}

void TstLive::laufJsonJeZustand_data() {
    QTest::addColumn<int>("zustand");
    QTest::addColumn<int>("ende");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("grund");
    QTest::newRow("kein Lauf") << int(RunState::KeinLauf) << int(RunEnd::Keins) << "none" << "";
    QTest::newRow("Startzeit") << int(RunState::WarteAufStartZeit) << int(RunEnd::Keins) << "waiting_for_start_time" << "";
    QTest::newRow("Startbedingung") << int(RunState::WarteAufTrigger) << int(RunEnd::Keins) << "waiting_for_condition" << "";
    QTest::newRow("laeuft") << int(RunState::Laeuft) << int(RunEnd::Keins) << "running" << "";
    QTest::newRow("Anzahl") << int(RunState::Beendet) << int(RunEnd::AnzahlErreicht) << "ended" << "count_reached";
    QTest::newRow("Stopbedingung") << int(RunState::Beendet) << int(RunEnd::StopBedingung) << "ended" << "stop_condition";
    QTest::newRow("Stop") << int(RunState::Beendet) << int(RunEnd::Stop) << "ended" << "stopped";
    QTest::newRow("Fehler") << int(RunState::Beendet) << int(RunEnd::Fehler) << "ended" << "error";
}

void TstLive::laufJsonJeZustand() {
    QFETCH(int, zustand);
    QFETCH(int, ende);
    QFETCH(QString, state);
    QFETCH(QString, grund);
    RunStatus s = laufend(17);
    s.zustand = RunState(zustand);
    s.ende = RunEnd(ende);
    const QJsonObject o = json(laufJson(s, zeit("2026-12-16T10:03:01.250+01:00")));
    QCOMPARE(o.value("state").toString(), state);
    QCOMPARE(o.value("end_reason").toString(), grund);
    QCOMPARE(o.value("end_reason").isNull(), grund.isEmpty());
    QCOMPARE(o.value("values").toInt(), 17);
    if (state == QLatin1String("none")) {
        // No run: nothing of a series.
        for (const char* k : {"series", "description", "planned", "interval"})
            QVERIFY2(o.value(QLatin1String(k)).isNull(), k);
    } else {
        QCOMPARE(o.value("series").toString(), QStringLiteral("ofen1"));
        QCOMPARE(o.value("description").toString(), s.beschreibung);
        QCOMPARE(o.value("planned").toInt(), 100);
        QCOMPARE(o.value("interval").toDouble(), 10.0);
    }
    QCOMPARE(o.value("start").toString(), QStringLiteral("2026-12-16T10:00:01.250+01:00"));
    QCOMPARE(o.value("next").toString(), QStringLiteral("2026-12-16T10:03:01.250+01:00"));
}

void TstLive::csvWieDerExport() {
    V v;
    v.KanalModus = 2;
    LiveStand s(v);
    s.runStateChanged(laufend());
    QCOMPARE(s.csv(), QByteArray("Zeit,Nr,Kanal 1 (\xc2\xb0""C),Kanal 2 (\xc2\xb0""C)\r\n"));
    s.valueRecorded(wert(1, "2026-12-16T10:00:01.250+01:00", 20.5, 21));
    s.valueRecorded(wert(2, "2026-12-16T10:00:11.251+01:00", -0.25, 0, false));
    s.valueRecorded(wert(3, "2026-12-16T10:00:21.249+01:00", 1150, -200));
    QCOMPARE(s.csv(), QByteArray("Zeit,Nr,Kanal 1 (\xc2\xb0""C),Kanal 2 (\xc2\xb0""C)\r\n"
                                 "2026-12-16T10:00:01.250+01:00,1,20.5,21\r\n"
                                 "2026-12-16T10:00:11.251+01:00,2,-0.25,\r\n"
                                 "2026-12-16T10:00:21.249+01:00,3,1150,-200\r\n"));
    const QJsonObject z = json(zustandJson(s, zeit("2026-12-16T10:00:22+01:00")));
    const QJsonObject st = z.value("statistics").toArray().at(0).toObject();
    QCOMPARE(st.value("min").toDouble(), -0.25);
    QCOMPARE(st.value("max").toDouble(), 1150.0);
    QCOMPARE(st.value("mean").toDouble(), (20.5 - 0.25 + 1150) / 3);
    QCOMPARE(z.value("run").toObject().value("values").toInt(), 3);
    QCOMPARE(z.value("run").toObject().value("next").toString(), QStringLiteral("2026-12-16T10:00:31.249+01:00"));
    // The recorder's offset from UTC as its times carry it, in seconds east.
    QCOMPARE(z.value("utc_offset").toInt(), 3600);
    QCOMPARE(json(zustandJson(s, zeit("2026-12-16T14:30:22+05:30"))).value("utc_offset").toInt(), 19800);
    QCOMPARE(json(zustandJson(s, zeit("2026-12-16T04:00:22-05:00"))).value("utc_offset").toInt(), -18000);
    // The run object inside the state is the one MQTT sends, byte for byte.
    QVERIFY(zustandJson(s, zeit("2026-12-16T10:00:22+01:00"))
                .contains("\"run\":" + laufJson(s.lauf(), s.naechsterWert(), s.laufWerte()) + '}'));
}


void TstLive::anfragen_data() {
    QTest::addColumn<QByteArray>("methode");
    QTest::addColumn<QByteArray>("pfad");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("typ");
    QTest::addColumn<QByteArray>("enthaelt");
    QTest::newRow("Seite") << QByteArray("GET") << QByteArray("/") << 200 << QByteArray("text/html; charset=utf-8")
                           << QByteArray("<title>TKV \xe2\x80\x93 ofen1</title>");
    QTest::newRow("Metriken") << QByteArray("GET") << QByteArray("/metrics") << 200
                              << QByteArray("text/plain; version=0.0.4; charset=utf-8") << QByteArray("\ntkv_run_values 1\n");
    QTest::newRow("Zustand") << QByteArray("GET") << QByteArray("/api/state") << 200 << QByteArray("application/json")
                             << QByteArray("\"instrument\":\"TM 917\"");
    QTest::newRow("CSV") << QByteArray("GET") << QByteArray("/api/values.csv") << 200
                         << QByteArray("text/csv; charset=utf-8") << QByteArray("\r\n2026-12-16T10:00:01.250+01:00,1,20.5,21\r\n");
    QTest::newRow("Bibliothek") << QByteArray("GET") << QByteArray("/dygraph.min.js") << 200
                                << QByteArray("text/javascript; charset=utf-8") << QByteArray("Dygraph");
    // The page takes the program's curve colours.
    QTest::newRow("Farben") << QByteArray("GET") << QByteArray("/seite.css") << 200 << QByteArray("text/css; charset=utf-8")
                            << KurvenFarbe::Kanal1.name().toLatin1() + ';';
    QTest::newRow("Farbe 2") << QByteArray("GET") << QByteArray("/seite.css") << 200 << QByteArray("text/css; charset=utf-8")
                             << KurvenFarbe::Kanal2.name().toLatin1() + ';';
    QTest::newRow("HEAD") << QByteArray("HEAD") << QByteArray("/api/state") << 200 << QByteArray("application/json") << QByteArray();
    QTest::newRow("POST") << QByteArray("POST") << QByteArray("/api/state") << 405 << QByteArray() << QByteArray();
    QTest::newRow("PUT") << QByteArray("PUT") << QByteArray("/") << 405 << QByteArray() << QByteArray();
    QTest::newRow("DELETE") << QByteArray("DELETE") << QByteArray("/metrics") << 405 << QByteArray() << QByteArray();
    QTest::newRow("unbekannt") << QByteArray("GET") << QByteArray("/api/stat") << 404 << QByteArray() << QByteArray();
    QTest::newRow("Datei") << QByteArray("GET") << QByteArray("/../../etc/passwd") << 404 << QByteArray() << QByteArray();
    QTest::newRow("kodiert") << QByteArray("GET") << QByteArray("/%2e%2e/%2e%2e/etc/passwd") << 404 << QByteArray() << QByteArray();
    QTest::newRow("Quelle") << QByteArray("GET") << QByteArray("/live/seite.js") << 404 << QByteArray() << QByteArray();
}

void TstLive::anfragen() {
    QFETCH(QByteArray, methode);
    QFETCH(QByteArray, pfad);
    QFETCH(int, status);
    QFETCH(QByteArray, typ);
    QFETCH(QByteArray, enthaelt);
    Dienst d;
    QVERIFY(d.ok);
    d.d->runStateChanged(laufend());
    d.d->valueRecorded(wert(1, "2026-12-16T10:00:01.250+01:00", 20.5, 21));
    const HttpAntwort a = holen(d.port, methode, pfad, methode == "POST" ? "Content-Type: text/plain\r\nContent-Length: 0\r\n" : "");
    QCOMPARE(a.status, status);
    if (status == 405) QCOMPARE(a.kopfWert("Allow"), QByteArray("GET, HEAD"));
    if (status != 200) {
        QVERIFY(!a.inhalt.contains("root:"));
        return;
    }
    QCOMPARE(a.kopfWert("Content-Type"), typ);
    if (methode == "HEAD") {
        QVERIFY(a.inhalt.isEmpty());
        QVERIFY(a.kopfWert("Content-Length").toInt() > 100);
        return;
    }
    QCOMPARE(a.kopfWert("Content-Length").toInt(), a.inhalt.size());
    QVERIFY2(a.inhalt.contains(enthaelt), a.inhalt.left(400).constData());
}

void TstLive::schluessel_data() {
    QTest::addColumn<QByteArray>("pfad");
    QTest::addColumn<QByteArray>("kopf");
    QTest::addColumn<int>("status");
    QTest::newRow("ohne") << QByteArray("/api/state") << QByteArray() << 401;
    QTest::newRow("falsch") << QByteArray("/api/state") << QByteArray("Authorization: Bearer geheiM\r\n") << 401;
    QTest::newRow("falsch in der Adresse") << QByteArray("/metrics?token=geheim2") << QByteArray() << 401;
    QTest::newRow("Basic") << QByteArray("/api/state") << QByteArray("Authorization: Basic geheim\r\n") << 401;
    QTest::newRow("Strom ohne") << QByteArray("/api/events") << QByteArray() << 401;
    QTest::newRow("Bearer") << QByteArray("/api/state") << QByteArray("Authorization: Bearer geheim\r\n") << 200;
    QTest::newRow("bearer klein") << QByteArray("/metrics") << QByteArray("authorization: bearer geheim\r\n") << 200;
    QTest::newRow("in der Adresse") << QByteArray("/?token=geheim") << QByteArray() << 200;
}

void TstLive::schluessel() {
    QFETCH(QByteArray, pfad);
    QFETCH(QByteArray, kopf);
    QFETCH(int, status);
    Dienst d("geheim");
    QVERIFY(d.ok);
    const HttpAntwort a = holen(d.port, "GET", pfad, kopf);
    QCOMPARE(a.status, status);
    if (status == 401) {
        QVERIFY(a.kopfWert("WWW-Authenticate").startsWith("Bearer"));
        QVERIFY(!a.inhalt.contains("tkv_") && !a.inhalt.contains('{'));
    }
    // The page hands the token on to its own parts.
    if (pfad.startsWith("/?")) QVERIFY(a.inhalt.contains("/seite.js?token=geheim"));
}

void TstLive::ereignisstrom() {
    Dienst d;
    QVERIFY(d.ok);
    d.d->runStateChanged(laufend());
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, d.port);
    QVERIFY(s.waitForConnected(3000));
    s.write("GET /api/events HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray gelesen;
    auto warte = [&](const QByteArray& was) {
        QTRY_VERIFY_WITH_TIMEOUT((gelesen += s.readAll()).contains(was), 3000);
    };
    warte("\r\n\r\n");
    QVERIFY(gelesen.startsWith("HTTP/1.1 200"));
    QVERIFY(gelesen.contains("Content-Type: text/event-stream"));
    // The state first, the run in it.
    warte("event: state\ndata: {");
    QVERIFY(gelesen.contains("\"state\":\"running\""));
    QCOMPARE(d.d->stroeme(), 1);

    gelesen.clear();
    d.d->reading(lesung(1, 23.5));
    warte("event: reading\ndata: {\"channel\":2,");
    d.d->valueRecorded(wert(1, "2026-12-16T10:00:01.250+01:00", 20.5, 21));
    warte("event: value\ndata: {\"channel1\":20.5,\"channel2\":21,\"n\":1,\"time\":\"2026-12-16T10:00:01.250+01:00\"}\n\n");
    warte("\"values\":1");   // a state follows the value
    s.disconnectFromHost();
    QTRY_COMPARE(d.d->stroeme(), 0);
}

void TstLive::zuLangerKopf() {
    Dienst d;
    QVERIFY(d.ok);
    const QByteArray anfang = "GET /api/state HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Fuellung: ";
    // A head just inside 8 KiB is served, in one piece and in small pieces.
    const QByteArray knapp = anfang + QByteArray(8192 - anfang.size() - 25, 'a') + "\r\nConnection: close\r\n\r\n";
    QVERIFY(knapp.size() <= 8192);
    QCOMPARE(roh(d.port, knapp).status, 200);
    // A request to switch to a WebSocket is not served: the connection goes.
    const HttpAntwort ws = roh(d.port, "GET /api/ws HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                       "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    QVERIFY(ws.zu);
    QVERIFY(ws.status != 101);
    QTRY_COMPARE(d.d->verbindungen()->offen(), 0);
    const HttpAntwort gross = roh(d.port, anfang + QByteArray(9 * 1024, 'a') + "\r\n\r\n");
    QCOMPARE(gross.status, 431);
    QVERIFY(gross.zu);
    // Sent slowly the head is still counted as a whole.
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, d.port);
    QVERIFY(s.waitForConnected(3000));
    s.write(anfang);
    QByteArray gelesen;
    for (int i = 0; i < 10 && s.state() == QAbstractSocket::ConnectedState; ++i) {
        s.write(QByteArray(1000, 'b'));
        QTest::qWait(20);
        gelesen += s.readAll();
    }
    QTRY_VERIFY((gelesen += s.readAll()).startsWith("HTTP/1.1 431"));
}

void TstLive::hoechstensVierundsechzigVerbindungen() {
    Dienst d;
    QVERIFY(d.ok);
    std::vector<std::unique_ptr<QTcpSocket>> alle;
    for (int i = 0; i < 100; ++i) {
        alle.push_back(std::make_unique<QTcpSocket>());
        alle.back()->connectToHost(QHostAddress::LocalHost, d.port);
    }
    QTRY_COMPARE_WITH_TIMEOUT(d.d->verbindungen()->offen() + d.d->verbindungen()->abgewiesen(), 100, 5000);
    QCOMPARE(d.d->verbindungen()->offen(), 64);
    // The 36 beyond the limit are closed at once.
    QTRY_COMPARE_WITH_TIMEOUT(int(std::count_if(alle.begin(), alle.end(),
                                                 [](const auto& s) { return s->state() == QAbstractSocket::UnconnectedState; })),
                              36, 5000);
    // The others are served.
    int bedient = 0;
    for (auto& s : alle) {
        if (s->state() != QAbstractSocket::ConnectedState) continue;
        s->write("GET /metrics HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    }
    QTRY_VERIFY_WITH_TIMEOUT(
        (bedient = int(std::count_if(alle.begin(), alle.end(), [](const auto& s) {
             return s->bytesAvailable() > 0 && s->peek(12) == "HTTP/1.1 200";
         }))) == 64,
        5000);
    alle.clear();
    QTRY_COMPARE(d.d->verbindungen()->offen(), 0);
    // Room again afterwards.
    QCOMPARE(holen(d.port, "GET", "/api/state").status, 200);
}

void TstLive::leerlaufUndNichtLesenderStrom() {
    LiveGrenzen g;
    g.leerlaufMs = 300;
    g.rueckstauMax = 64 * 1024;
    Dienst d({}, g);
    QVERIFY(d.ok);
    // Idle: closed after the idle time (on the service's clock), not a moment before.
    QTcpSocket still;
    still.connectToHost(QHostAddress::LocalHost, d.port);
    QVERIFY(still.waitForConnected(3000));
    QTRY_COMPARE(d.d->verbindungen()->offen(), 1);
    d.uhr.advance(299);
    QCOMPARE(d.d->verbindungen()->offen(), 1);
    d.uhr.advance(1);
    QTRY_COMPARE_WITH_TIMEOUT(still.state(), QAbstractSocket::UnconnectedState, 10000);

    // A stream client that never reads (small receive buffer, nothing read) beside one
    // that reads.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    int klein = 4096;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &klein, sizeof klein);
    sockaddr_in an{};
    an.sin_family = AF_INET;
    an.sin_port = htons(d.port);
    an.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QVERIFY(::connect(fd, reinterpret_cast<sockaddr*>(&an), sizeof an) == 0);
    const char anfrage[] = "GET /api/events HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    QVERIFY(::send(fd, anfrage, sizeof anfrage - 1, 0) > 0);
    QTcpSocket leser;
    leser.connectToHost(QHostAddress::LocalHost, d.port);
    QVERIFY(leser.waitForConnected(3000));
    leser.write("GET /api/events HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QTRY_COMPARE(d.d->stroeme(), 2);
    d.d->runStateChanged(laufend());
    qint64 gelesen = 0;
    for (int n = 1; n <= 20000 && d.d->stroeme() == 2; ++n) {
        d.d->valueRecorded(wert(n, "2026-12-16T10:00:01.250+01:00", 20.5 + n, 21));
        if (n % 50 == 0) {
            QTest::qWait(5);
            gelesen += leser.readAll().size();
        }
    }
    QCOMPARE(d.d->stroeme(), 1);   // only the one that does not read went
    QVERIFY(leser.state() == QAbstractSocket::ConnectedState);
    d.d->valueRecorded(wert(20001, "2026-12-16T10:00:02.250+01:00", 1, 2));
    QTRY_VERIFY((gelesen += leser.readAll().size(), leser.bytesAvailable() == 0 && gelesen > 100000));
    ::close(fd);
}

void TstLive::adresseBelegt() {
    Dienst erster;
    QVERIFY(erster.ok);
    V v;
    LiveEinstellung e;
    e.an = true;
    e.wo.port = erster.port;
    LiveService zweiter(v, erster.uhr, e);
    QString fehler;
    QVERIFY(!zweiter.starten(fehler));
    QCOMPARE(fehler, QStringLiteral("Adresse belegt: 127.0.0.1:%1").arg(erster.port));
}

QTEST_GUILESS_MAIN(TstLive)
#include "tst_live.moc"

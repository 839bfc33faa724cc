#include "MqttEinstellungen.h"

#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QSysInfo>

namespace {

constexpr int kStandardPort = 1883;
constexpr int kStandardPortTls = 8883;
// A password file is a line, not a document.
constexpr qint64 kPasswortDateiMax = 4096;

bool namensAufloesung(const QString& host) {
    const QHostInfo info = QHostInfo::fromName(host);
    return info.error() == QHostInfo::NoError && !info.addresses().isEmpty();
}

bool themaGueltig(const QString& t) {
    return !t.isEmpty() && !t.contains(QLatin1Char('+')) && !t.contains(QLatin1Char('#')) &&
           !t.contains(QChar(0)) && t.toUtf8().size() <= 200;
}

// Splits HOST[:PORT] ("[v6]:PORT" for IPv6; a bare IPv6 address has no port). portText
// stays empty when no port is given.
bool zerlegeBroker(const QString& s, QString& host, QString& portText) {
    if (s.startsWith(QLatin1Char('['))) {
        const int zu = s.indexOf(QLatin1Char(']'));
        if (zu < 0) return false;
        host = s.mid(1, zu - 1);
        const QString rest = s.mid(zu + 1);
        if (rest.isEmpty()) return true;
        if (!rest.startsWith(QLatin1Char(':'))) return false;
        portText = rest.mid(1);
        return !portText.isEmpty();
    }
    if (s.count(QLatin1Char(':')) == 1) {
        const int dp = s.indexOf(QLatin1Char(':'));
        host = s.left(dp);
        portText = s.mid(dp + 1);
        return !portText.isEmpty();
    }
    host = s;
    return true;
}

QString lesbar(const QString& pfad, QByteArray* inhalt, qint64 max) {
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) return f.errorString();
    if (inhalt) {
        *inhalt = f.read(max + 1);
        if (inhalt->size() > max) return QStringLiteral("zu groß");
    }
    return {};
}

}  // namespace

QString MqttEinstellungen::ziel() const {
    const QString h = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return h + QLatin1Char(':') + QString::number(port);
}

QString mqttStandardPraefix() {
    QString name = QSysInfo::machineHostName();
    for (QChar& c : name) {
        if (c == QLatin1Char('+') || c == QLatin1Char('#') || c == QLatin1Char('/') || c.isSpace()) {
            c = QLatin1Char('_');
        }
    }
    if (name.isEmpty()) name = QStringLiteral("localhost");
    return QStringLiteral("tkv/") + name;
}

MqttPruefung pruefeMqtt(const MqttAngaben& a, const MqttNamenspruefung& aufloesen) {
    MqttPruefung r;
    MqttEinstellungen& e = r.einstellungen;
    const QString broker = a.broker.trimmed();
    if (broker.isEmpty()) {
        if (!a.praefix.isEmpty() || !a.benutzer.isEmpty() || !a.passwortDatei.isEmpty() || !a.cafile.isEmpty()) {
            r.fehler = QStringLiteral("Die MQTT-Angaben gelten nur mit --mqtt HOST[:PORT]");
        }
        return r;
    }

    QString host, portText;
    if (!zerlegeBroker(broker, host, portText) || host.isEmpty()) {
        r.fehler = QStringLiteral("MQTT-Broker ungültig: \"%1\" (erwartet HOST oder HOST:PORT, "
                                  "IPv6-Adressen in eckigen Klammern)").arg(broker);
        return r;
    }
    int port = a.cafile.isEmpty() ? kStandardPort : kStandardPortTls;
    if (!portText.isEmpty()) {
        bool zahl = false;
        const qlonglong p = portText.toLongLong(&zahl);
        if (!zahl) {
            r.fehler = QStringLiteral("MQTT-Port ist keine Zahl: \"%1\"").arg(portText);
            return r;
        }
        if (p < 1 || p > 65535) {
            r.fehler = QStringLiteral("MQTT-Port außerhalb des Bereichs 1 bis 65535: %1").arg(portText);
            return r;
        }
        port = static_cast<int>(p);
    }

    const QString praefix = a.praefix.isEmpty() ? mqttStandardPraefix() : a.praefix;
    QString ohneSchraeg = praefix;
    while (ohneSchraeg.endsWith(QLatin1Char('/'))) ohneSchraeg.chop(1);
    if (!themaGueltig(ohneSchraeg)) {
        r.fehler = QStringLiteral("MQTT-Thema ungültig: \"%1\" (nicht leer, ohne + und #)").arg(praefix);
        return r;
    }

    QByteArray passwort;
    if (!a.passwortDatei.isEmpty()) {
        if (a.benutzer.isEmpty()) {
            r.fehler = QStringLiteral("Eine MQTT-Passwortdatei braucht einen Benutzer (--mqtt-user)");
            return r;
        }
        QByteArray inhalt;
        const QString grund = lesbar(a.passwortDatei, &inhalt, kPasswortDateiMax);
        if (!grund.isEmpty()) {
            r.fehler = QStringLiteral("MQTT-Passwortdatei nicht lesbar: %1 (%2)").arg(a.passwortDatei, grund);
            return r;
        }
        const int ende = inhalt.indexOf('\n');
        passwort = ende < 0 ? inhalt : inhalt.left(ende);
        if (passwort.endsWith('\r')) passwort.chop(1);
        if (passwort.isEmpty()) {
            r.fehler = QStringLiteral("MQTT-Passwortdatei ist leer: %1").arg(a.passwortDatei);
            return r;
        }
    }
    if (!a.cafile.isEmpty()) {
        const QString grund = lesbar(a.cafile, nullptr, 0);
        if (!grund.isEmpty()) {
            r.fehler = QStringLiteral("MQTT-Zertifikatsdatei nicht lesbar: %1 (%2)").arg(a.cafile, grund);
            return r;
        }
    }

    // An address needs no lookup; a name must resolve now, not in the middle of a run.
    if (QHostAddress(host).isNull()) {
        const bool gefunden = aufloesen ? aufloesen(host) : namensAufloesung(host);
        if (!gefunden) {
            r.fehler = QStringLiteral("MQTT-Broker nicht gefunden: %1").arg(host);
            return r;
        }
    }

    e.host = host;
    e.port = port;
    e.praefix = ohneSchraeg;
    e.benutzer = a.benutzer;
    e.passwort = passwort;
    e.cafile = a.cafile;
    return r;
}

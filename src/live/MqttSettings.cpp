#include "MqttSettings.h"

#include "live/SecretFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QSysInfo>

namespace {

constexpr int kStandardPort = 1883;
constexpr int kStandardPortTls = 8883;
// A password file is a line, not a document.
constexpr qint64 kPasswordFileMax = 4096;

bool nameResolution(const QString& host) {
    const QHostInfo info = QHostInfo::fromName(host);
    return info.error() == QHostInfo::NoError && !info.addresses().isEmpty();
}

bool topicValid(const QString& t) {
    return !t.isEmpty() && !t.contains(QLatin1Char('+')) && !t.contains(QLatin1Char('#')) &&
           !t.contains(QChar(0)) && t.toUtf8().size() <= 200;
}

// Splits HOST[:PORT] ("[v6]:PORT" for IPv6; a bare IPv6 address has no port). portText
// stays empty when no port is given.
bool splitBroker(const QString& s, QString& host, QString& portText) {
    if (s.startsWith(QLatin1Char('['))) {
        const int to = s.indexOf(QLatin1Char(']'));
        if (to < 0) return false;
        host = s.mid(1, to - 1);
        const QString rest = s.mid(to + 1);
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

// Empty when the file can be read (its first max + 1 bytes into content), else why not.
QString readable(const QString& path, QByteArray* content, qint64 max) {
    SecretFile f;
    if (const int fault = OpenSecretFile(path, f))
        return fault == NotRegularFile ? QCoreApplication::translate("MqttSettings", "keine gewöhnliche Datei") : OpenFaultText(fault);
    if (content) {
        *content = f.file.read(max + 1);
        if (content->size() > max) return QCoreApplication::translate("MqttSettings", "zu groß");
    }
    return {};
}

}  // namespace

QString MqttSettings::target() const {
    const QString h = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return h + QLatin1Char(':') + QString::number(port);
}

QString mqttStandardPrefix() {
    QString name = QSysInfo::machineHostName();
    for (QChar& c : name) {
        if (c == QLatin1Char('+') || c == QLatin1Char('#') || c == QLatin1Char('/') || c.isSpace()) {
            c = QLatin1Char('_');
        }
    }
    if (name.isEmpty()) name = QStringLiteral("localhost");
    return QStringLiteral("tkv/") + name;
}

MqttCheck checkMqtt(const MqttDetails& a, const MqttNameCheck& resolve) {
    MqttCheck r;
    MqttSettings& e = r.settings;
    const QString broker = a.broker.trimmed();
    if (broker.isEmpty()) {
        if (!a.prefix.isEmpty() || !a.user.isEmpty() || !a.passwordFile.isEmpty() || !a.cafile.isEmpty()) {
            r.error = QCoreApplication::translate("MqttSettings", "Die MQTT-Angaben gelten nur mit --mqtt HOST[:PORT]");
        }
        return r;
    }

    QString host, portText;
    if (!splitBroker(broker, host, portText) || host.isEmpty()) {
        r.error = QCoreApplication::translate("MqttSettings", "MQTT-Broker ungültig: \"%1\" (erwartet HOST oder HOST:PORT, "
                                  "IPv6-Adressen in eckigen Klammern)").arg(broker);
        return r;
    }
    int port = a.cafile.isEmpty() ? kStandardPort : kStandardPortTls;
    if (!portText.isEmpty()) {
        bool number = false;
        const qlonglong p = portText.toLongLong(&number);
        if (!number) {
            r.error = QCoreApplication::translate("MqttSettings", "MQTT-Port ist keine Zahl: \"%1\"").arg(portText);
            return r;
        }
        if (p < 1 || p > 65535) {
            r.error = QCoreApplication::translate("MqttSettings", "MQTT-Port außerhalb des Bereichs 1 bis 65535: %1").arg(portText);
            return r;
        }
        port = static_cast<int>(p);
    }

    const QString prefix = a.prefix.isEmpty() ? mqttStandardPrefix() : a.prefix;
    QString withoutSlash = prefix;
    while (withoutSlash.endsWith(QLatin1Char('/'))) withoutSlash.chop(1);
    if (!topicValid(withoutSlash)) {
        r.error = QCoreApplication::translate("MqttSettings", "MQTT-Thema ungültig: \"%1\" (nicht leer, ohne + und #)").arg(prefix);
        return r;
    }

    QByteArray password;
    if (!a.passwordFile.isEmpty()) {
        if (a.user.isEmpty()) {
            r.error = QCoreApplication::translate("MqttSettings", "Eine MQTT-Passwortdatei braucht einen Benutzer (--mqtt-user)");
            return r;
        }
        QByteArray content;
        const QString reason = readable(a.passwordFile, &content, kPasswordFileMax);
        if (!reason.isEmpty()) {
            r.error = QCoreApplication::translate("MqttSettings", "MQTT-Passwortdatei nicht lesbar: %1 (%2)").arg(a.passwordFile, reason);
            return r;
        }
        const int end = content.indexOf('\n');
        password = end < 0 ? content : content.left(end);
        if (password.endsWith('\r')) password.chop(1);
        if (password.isEmpty()) {
            r.error = QCoreApplication::translate("MqttSettings", "MQTT-Passwortdatei ist leer: %1").arg(a.passwordFile);
            return r;
        }
    }
    if (!a.cafile.isEmpty()) {
        const QString reason = readable(a.cafile, nullptr, 0);
        if (!reason.isEmpty()) {
            r.error = QCoreApplication::translate("MqttSettings", "MQTT-Zertifikatsdatei nicht lesbar: %1 (%2)").arg(a.cafile, reason);
            return r;
        }
    }

    // An address needs no lookup; a name must resolve now, not in the middle of a run.
    if (QHostAddress(host).isNull()) {
        const bool found = resolve ? resolve(host) : nameResolution(host);
        if (!found) {
            r.error = QCoreApplication::translate("MqttSettings", "MQTT-Broker nicht gefunden: %1").arg(host);
            return r;
        }
    }

    e.host = host;
    e.port = port;
    e.prefix = withoutSlash;
    e.user = a.user;
    e.password = password;
    e.cafile = a.cafile;
    return r;
}

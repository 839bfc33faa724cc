#include "live/LiveOptions.h"

#include "live/SecretFile.h"

#include <QCoreApplication>
#include <QFile>

namespace {

bool readPort(const QString& text, quint16& port) {
    if (text.isEmpty() || text.size() > 5) return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    }
    const int p = text.toInt();
    if (p > 65535) return false;
    port = quint16(p);
    return true;
}

}  // namespace

bool ReadListen(const QString& raw, LiveAddress& off, QString& error) {
    const QString text = raw.trimmed();
    QString address;
    QString port = text;
    if (text.startsWith(QLatin1Char('['))) {
        const int to = text.indexOf(QStringLiteral("]:"));
        if (to < 0) {
            error = QCoreApplication::translate("LiveOptions", "--listen: \"%1\" ist keine Angabe der Form [ADRESSE]:PORT.").arg(raw);
            return false;
        }
        address = text.mid(1, to - 1);
        port = text.mid(to + 2);
        QHostAddress a;
        if (!a.setAddress(address) || a.protocol() != QAbstractSocket::IPv6Protocol) {
            error = QCoreApplication::translate("LiveOptions", "--listen: \"%1\" ist keine IPv6-Adresse.").arg(address);
            return false;
        }
        // "[::]" serves every address, IPv4 included.
        off.address = a == QHostAddress(QHostAddress::AnyIPv6) ? QHostAddress(QHostAddress::Any) : a;
    } else {
        const int colon = text.lastIndexOf(QLatin1Char(':'));
        if (colon >= 0) {
            address = text.left(colon);
            port = text.mid(colon + 1);
            QHostAddress a;
            if (address.contains(QLatin1Char(':'))) {
                error = QCoreApplication::translate("LiveOptions", "--listen: eine IPv6-Adresse steht in eckigen Klammern, zum Beispiel [::1]:8080.");
                return false;
            }
            if (!a.setAddress(address) || a.protocol() != QAbstractSocket::IPv4Protocol) {
                error = QCoreApplication::translate("LiveOptions", "--listen: \"%1\" ist keine IP-Adresse.").arg(address);
                return false;
            }
            off.address = a;
        } else {
            off.address = QHostAddress(QHostAddress::LocalHost);
        }
    }
    if (!readPort(port, off.port)) {
        error = QCoreApplication::translate("LiveOptions", "--listen: der Port \"%1\" liegt nicht zwischen 0 und 65535.").arg(port);
        return false;
    }
    return true;
}

QString AddressText(const QHostAddress& address, quint16 port) {
    if (address == QHostAddress(QHostAddress::Any)) return QStringLiteral("[::]:%1").arg(port);
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        return QStringLiteral("[%1]:%2").arg(address.toString()).arg(port);
    }
    return QStringLiteral("%1:%2").arg(address.toString()).arg(port);
}

bool ReadToken(const QString& path, QByteArray& token, QString& error) {
    const QString cannotRead = QCoreApplication::translate("LiveOptions", "Die Schlüsseldatei \"%1\" kann nicht gelesen werden: ").arg(path);
    SecretFile f;
    if (const int fault = OpenSecretFile(path, f)) {
        error = cannotRead + (fault == NotRegularFile ? QCoreApplication::translate("LiveOptions", "Das ist keine gewöhnliche Datei.")
                                                      : OpenFaultSentence(fault));
        return false;
    }
    const struct stat& st = f.status;
    // Like ssh with its keys: a key every user may read protects nothing, and one every user
    // may change lets anyone put in a key of his own. The group stays allowed either way:
    // a service group that may read the key can use it already, and an administrators'
    // group keeping it (0660) takes nothing from that.
    if (st.st_mode & S_IWOTH) {
        error = QCoreApplication::translate("LiveOptions", "Die Schlüsseldatei \"%1\" darf jeder Benutzer dieses Rechners %2; so kann jeder "
                                "seinen eigenen Schlüssel hineinschreiben, und er wird nicht genommen. "
                                "Abhilfe: chmod o-rw \"%1\"")
                     .arg(path, (st.st_mode & S_IROTH) ? QCoreApplication::translate("LiveOptions", "lesen und ändern") : QCoreApplication::translate("LiveOptions", "ändern"));
        return false;
    }
    if (st.st_mode & S_IROTH) {
        error = QCoreApplication::translate("LiveOptions", "Die Schlüsseldatei \"%1\" darf jeder Benutzer dieses Rechners lesen; so schützt "
                                "der Schlüssel nichts, und er wird nicht genommen. Abhilfe: chmod o-r \"%1\"")
                     .arg(path);
        return false;
    }
    const QByteArray content = f.file.read(4098);
    QByteArray line = content;
    const int end = line.indexOf('\n');
    if (end >= 0) line.truncate(end);
    line = line.trimmed();
    if (line.isEmpty()) {
        error = QCoreApplication::translate("LiveOptions", "Die Schlüsseldatei \"%1\" ist leer.").arg(path);
        return false;
    }
    bool printable = line.size() <= 4096;
    for (const char c : line) printable = printable && c > ' ' && c < 127;
    if (!printable) {
        error = QCoreApplication::translate("LiveOptions", "Die Schlüsseldatei \"%1\" enthält keinen brauchbaren Schlüssel "
                                "(eine Zeile aus höchstens 4096 druckbaren ASCII-Zeichen ohne Leerzeichen).")
                     .arg(path);
        return false;
    }
    token = line;
    return true;
}

bool TokenEqual(const QByteArray& given, const QByteArray& expected) {
    // Every byte of erwartet is looked at, whatever gegeben holds.
    unsigned diff = unsigned(given.size() ^ expected.size());
    const qsizetype n = given.size();
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const unsigned char g = n > 0 ? static_cast<unsigned char>(given[i % n]) : 0;
        diff |= unsigned(g ^ static_cast<unsigned char>(expected[i]));
    }
    return diff == 0 && !expected.isEmpty();
}

bool HostAllowed(const QByteArray& raw, const QHostAddress& listen, const QHostAddress& local) {
    const QByteArray host = raw.trimmed().toLower();
    QByteArray name = host;
    QByteArray port;
    if (host.startsWith('[')) {
        const qsizetype bracket = host.indexOf(']');
        if (bracket < 0) return false;
        name = host.mid(1, bracket - 1);
        const QByteArray rest = host.mid(bracket + 1);
        if (!rest.isEmpty() && !rest.startsWith(':')) return false;
        port = rest.isEmpty() ? QByteArray("0") : rest.mid(1);
    } else {
        if (host.count(':') > 1) return false;
        const qsizetype colon = host.indexOf(':');
        if (colon >= 0) {
            name = host.left(colon);
            port = host.mid(colon + 1);
        } else {
            port = "0";
        }
    }
    quint16 p = 0;
    if (!readPort(QString::fromLatin1(port), p) || name.isEmpty()) return false;
    if (name == "localhost" || (name.endsWith(".localhost") && name.size() > 10 && !name.startsWith('.'))) return true;
    QHostAddress a;
    if (!a.setAddress(QString::fromLatin1(name))) return false;
    // An IPv6 address needs its brackets, an IPv4 address has none.
    if ((a.protocol() == QAbstractSocket::IPv6Protocol) != host.startsWith('[')) return false;
    if (a.isLoopback()) return true;
    const bool anyAddress = listen == QHostAddress(QHostAddress::Any) || listen == QHostAddress(QHostAddress::AnyIPv4) ||
                            listen == QHostAddress(QHostAddress::AnyIPv6);
    return (!anyAddress && a.isEqual(listen, QHostAddress::TolerantConversion)) ||
           (!local.isNull() && a.isEqual(local, QHostAddress::TolerantConversion));
}

QString NetworkWarning(const LiveSetting& e, const QString& where) {
    if (!e.enabled || !e.token.isEmpty() || e.where.address.isLoopback()) return {};
    return QCoreApplication::translate("LiveOptions", "Warnung: Die Fernanzeige auf %1 ist ohne Schlüssel aus dem Netz erreichbar; jeder, der "
                          "diesen Rechner erreicht, kann Messreihe und Messwerte mitlesen. Abhilfe: ein Schlüssel "
                          "(--listen-token-file DATEI) oder nur dieser Rechner (--listen PORT).")
        .arg(where);
}

bool ReadLiveSetting(const QString& listen, const QString& tokenFile, LiveSetting& off, QString& error) {
    off = LiveSetting{};
    if (listen.trimmed().isEmpty()) {
        if (!tokenFile.isEmpty()) {
            error = QCoreApplication::translate("LiveOptions", "--listen-token-file gilt nur zusammen mit --listen.");
            return false;
        }
        return true;
    }
    if (!ReadListen(listen, off.where, error)) return false;
    if (!tokenFile.isEmpty() && !ReadToken(tokenFile, off.token, error)) return false;
    off.enabled = true;
    return true;
}

#include "live/LiveOptionen.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool liesPort(const QString& text, quint16& port) {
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

bool LiesListen(const QString& roh, LiveAdresse& aus, QString& fehler) {
    const QString text = roh.trimmed();
    QString adresse;
    QString port = text;
    if (text.startsWith(QLatin1Char('['))) {
        const int zu = text.indexOf(QStringLiteral("]:"));
        if (zu < 0) {
            fehler = QStringLiteral("--listen: \"%1\" ist keine Angabe der Form [ADRESSE]:PORT.").arg(roh);
            return false;
        }
        adresse = text.mid(1, zu - 1);
        port = text.mid(zu + 2);
        QHostAddress a;
        if (!a.setAddress(adresse) || a.protocol() != QAbstractSocket::IPv6Protocol) {
            fehler = QStringLiteral("--listen: \"%1\" ist keine IPv6-Adresse.").arg(adresse);
            return false;
        }
        // "[::]" serves every address, IPv4 included.
        aus.adresse = a == QHostAddress(QHostAddress::AnyIPv6) ? QHostAddress(QHostAddress::Any) : a;
    } else {
        const int doppelpunkt = text.lastIndexOf(QLatin1Char(':'));
        if (doppelpunkt >= 0) {
            adresse = text.left(doppelpunkt);
            port = text.mid(doppelpunkt + 1);
            QHostAddress a;
            if (adresse.contains(QLatin1Char(':'))) {
                fehler = QStringLiteral("--listen: eine IPv6-Adresse steht in eckigen Klammern, zum Beispiel [::1]:8080.");
                return false;
            }
            if (!a.setAddress(adresse) || a.protocol() != QAbstractSocket::IPv4Protocol) {
                fehler = QStringLiteral("--listen: \"%1\" ist keine IP-Adresse.").arg(adresse);
                return false;
            }
            aus.adresse = a;
        } else {
            aus.adresse = QHostAddress(QHostAddress::LocalHost);
        }
    }
    if (!liesPort(port, aus.port)) {
        fehler = QStringLiteral("--listen: der Port \"%1\" liegt nicht zwischen 0 und 65535.").arg(port);
        return false;
    }
    return true;
}

QString AdresseText(const QHostAddress& adresse, quint16 port) {
    if (adresse == QHostAddress(QHostAddress::Any)) return QStringLiteral("[::]:%1").arg(port);
    if (adresse.protocol() == QAbstractSocket::IPv6Protocol) {
        return QStringLiteral("[%1]:%2").arg(adresse.toString()).arg(port);
    }
    return QStringLiteral("%1:%2").arg(adresse.toString()).arg(port);
}

namespace {

// Why the token file cannot be opened or is not taken, in German to the end.
QString openFault(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR: return QStringLiteral("Die Datei gibt es nicht.");
    case EACCES:
    case EPERM: return QStringLiteral("Das Leserecht fehlt.");
    case ELOOP: return QStringLiteral("Zu viele symbolische Verweise.");
    case ENAMETOOLONG: return QStringLiteral("Der Name ist zu lang.");
    default: return QStringLiteral("Systemfehler %1.").arg(error);
    }
}

}  // namespace

bool LiesToken(const QString& pfad, QByteArray& token, QString& fehler) {
    const QString cannotRead = QStringLiteral("Die Schlüsseldatei \"%1\" kann nicht gelesen werden: ").arg(pfad);
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        fehler = cannotRead + openFault(errno);
        return false;
    }
    // What is checked is the file that was opened, not one put in its place since.
    struct stat st {};
    const int statError = ::fstat(fd, &st) == 0 ? 0 : errno;
    QFile f;
    if (statError != 0 || !S_ISREG(st.st_mode) || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        fehler = cannotRead + (statError != 0 ? openFault(statError) : QStringLiteral("Das ist keine gewöhnliche Datei."));
        return false;
    }
    if (st.st_mode & S_IROTH) {
        fehler = QStringLiteral("Die Schlüsseldatei \"%1\" darf jeder Benutzer dieses Rechners lesen; so schützt "
                                "der Schlüssel nichts, und er wird nicht genommen. Abhilfe: chmod o-r \"%1\"")
                     .arg(pfad);
        return false;
    }
    const QByteArray inhalt = f.read(4098);
    QByteArray zeile = inhalt;
    const int ende = zeile.indexOf('\n');
    if (ende >= 0) zeile.truncate(ende);
    zeile = zeile.trimmed();
    if (zeile.isEmpty()) {
        fehler = QStringLiteral("Die Schlüsseldatei \"%1\" ist leer.").arg(pfad);
        return false;
    }
    bool druckbar = zeile.size() <= 4096;
    for (const char c : zeile) druckbar = druckbar && c > ' ' && c < 127;
    if (!druckbar) {
        fehler = QStringLiteral("Die Schlüsseldatei \"%1\" enthält keinen brauchbaren Schlüssel "
                                "(eine Zeile aus höchstens 4096 druckbaren ASCII-Zeichen ohne Leerzeichen).")
                     .arg(pfad);
        return false;
    }
    token = zeile;
    return true;
}

bool TokenGleich(const QByteArray& gegeben, const QByteArray& erwartet) {
    // Every byte of erwartet is looked at, whatever gegeben holds.
    unsigned diff = unsigned(gegeben.size() ^ erwartet.size());
    const qsizetype n = gegeben.size();
    for (qsizetype i = 0; i < erwartet.size(); ++i) {
        const unsigned char g = n > 0 ? static_cast<unsigned char>(gegeben[i % n]) : 0;
        diff |= unsigned(g ^ static_cast<unsigned char>(erwartet[i]));
    }
    return diff == 0 && !erwartet.isEmpty();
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
    if (!liesPort(QString::fromLatin1(port), p) || name.isEmpty()) return false;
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

QString NetworkWarning(const LiveEinstellung& e, const QString& where) {
    if (!e.an || !e.token.isEmpty() || e.wo.adresse.isLoopback()) return {};
    return QStringLiteral("Warnung: Die Fernanzeige auf %1 ist ohne Schlüssel aus dem Netz erreichbar; jeder, der "
                          "diesen Rechner erreicht, kann Messreihe und Messwerte mitlesen. Abhilfe: ein Schlüssel "
                          "(--listen-token-file DATEI) oder nur dieser Rechner (--listen PORT).")
        .arg(where);
}

bool LiesLiveEinstellung(const QString& listen, const QString& tokenDatei, LiveEinstellung& aus, QString& fehler) {
    aus = LiveEinstellung{};
    if (listen.trimmed().isEmpty()) {
        if (!tokenDatei.isEmpty()) {
            fehler = QStringLiteral("--listen-token-file gilt nur zusammen mit --listen.");
            return false;
        }
        return true;
    }
    if (!LiesListen(listen, aus.wo, fehler)) return false;
    if (!tokenDatei.isEmpty() && !LiesToken(tokenDatei, aus.token, fehler)) return false;
    aus.an = true;
    return true;
}

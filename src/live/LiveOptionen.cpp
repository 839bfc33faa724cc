#include "live/LiveOptionen.h"

#include <QFile>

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

bool LiesToken(const QString& pfad, QByteArray& token, QString& fehler) {
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) {
        fehler = QStringLiteral("Die Schlüsseldatei \"%1\" kann nicht gelesen werden: %2").arg(pfad, f.errorString());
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

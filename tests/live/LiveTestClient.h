#pragma once
// A small HTTP client for the live service's tests: it talks to a server on loopback in
// the same thread, so it never blocks; it turns the event loop until the server closes
// the connection or the time is up.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTest>

struct HttpAntwort {
    int status = 0;
    QByteArray kopf;
    QByteArray inhalt;
    bool zu = false;   // the server closed the connection
    QByteArray kopfWert(const QByteArray& name) const {
        for (const QByteArray& z : kopf.split('\n')) {
            const int d = z.indexOf(':');
            if (d > 0 && z.left(d).trimmed().compare(name, Qt::CaseInsensitive) == 0) return z.mid(d + 1).trimmed();
        }
        return {};
    }
};

inline HttpAntwort zerlegen(const QByteArray& roh) {
    HttpAntwort a;
    const int ende = roh.indexOf("\r\n\r\n");
    a.kopf = ende >= 0 ? roh.left(ende) : roh;
    a.inhalt = ende >= 0 ? roh.mid(ende + 4) : QByteArray();
    const QList<QByteArray> erste = a.kopf.left(a.kopf.indexOf('\r')).split(' ');
    if (erste.size() >= 2) a.status = erste[1].toInt();
    return a;
}

// Sends roh as it stands and collects until the server closes (or ms pass).
inline HttpAntwort roh(quint16 port, const QByteArray& anfrage, int ms = 3000) {
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    QByteArray gelesen;
    QElapsedTimer t;
    t.start();
    bool gesendet = false;
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!gesendet && s.state() == QAbstractSocket::ConnectedState) {
            s.write(anfrage);
            gesendet = true;
        }
        gelesen += s.readAll();
        if (gesendet && s.state() == QAbstractSocket::UnconnectedState) break;
    }
    gelesen += s.readAll();
    HttpAntwort a = zerlegen(gelesen);
    a.zu = s.state() == QAbstractSocket::UnconnectedState;
    return a;
}

inline HttpAntwort holen(quint16 port, const QByteArray& methode, const QByteArray& pfad,
                         const QByteArray& zusatz = {}) {
    return roh(port, methode + ' ' + pfad + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + zusatz + "Connection: close\r\n\r\n");
}

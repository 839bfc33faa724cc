#pragma once
// A small HTTP client for the live service's tests: it talks to a server on loopback in
// the same thread, so it never blocks; it turns the event loop until the server closes
// the connection or the time is up.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTest>

struct HttpResponse {
    int status = 0;
    QByteArray header;
    QByteArray content;
    bool to = false;   // the server closed the connection
    QByteArray headerValue(const QByteArray& name) const {
        for (const QByteArray& z : header.split('\n')) {
            const int d = z.indexOf(':');
            if (d > 0 && z.left(d).trimmed().compare(name, Qt::CaseInsensitive) == 0) return z.mid(d + 1).trimmed();
        }
        return {};
    }
};

inline HttpResponse split(const QByteArray& raw) {
    HttpResponse a;
    const int end = raw.indexOf("\r\n\r\n");
    a.header = end >= 0 ? raw.left(end) : raw;
    a.content = end >= 0 ? raw.mid(end + 4) : QByteArray();
    const QList<QByteArray> first = a.header.left(a.header.indexOf('\r')).split(' ');
    if (first.size() >= 2) a.status = first[1].toInt();
    return a;
}

// Sends roh as it stands and collects until the server closes (or ms pass).
inline HttpResponse raw(quint16 port, const QByteArray& request, int ms = 3000) {
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    QByteArray readBack;
    QElapsedTimer t;
    t.start();
    bool sent = false;
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!sent && s.state() == QAbstractSocket::ConnectedState) {
            s.write(request);
            sent = true;
        }
        readBack += s.readAll();
        if (sent && s.state() == QAbstractSocket::UnconnectedState) break;
    }
    readBack += s.readAll();
    HttpResponse a = split(readBack);
    a.to = s.state() == QAbstractSocket::UnconnectedState;
    return a;
}

inline HttpResponse fetch(quint16 port, const QByteArray& method, const QByteArray& path,
                         const QByteArray& extra = {}) {
    return raw(port, method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra + "Connection: close\r\n\r\n");
}

#include "live/LiveConnections.h"

#include "live/LiveLanguage.h"

#include <QPointer>
#include <QTcpSocket>

#include <memory>

#include <unistd.h>

// What the guard keeps per connection; a child of the socket, so it goes with it (also
// when another part took the socket over and cut its signals, as the WebSocket upgrade does).
class LiveConnections::ConnectionGuard final : public QObject {
public:
    ConnectionGuard(QTcpSocket* s, LiveConnections* v, Clock& clock)
        : QObject(s), connections(v), idle(clock.timer()), headClock(clock.timer()) {}
    ~ConnectionGuard() override {
        if (connections) connections->to(this);
    }
    QPointer<LiveConnections> connections;
    std::unique_ptr<ClockTimer> idle;
    std::unique_ptr<ClockTimer> headClock;   // runs from the first byte of a request head to its end
    qint64 headerBytes = 0;  // bytes of the request head so far
    int endHit = 0;         // how much of "\r\n\r\n" the last bytes matched
    AcceptLanguageScanner language;   // the language of an answer before the head is whole
    bool dropped = false;
    bool counted = true;
};

namespace {

QByteArray answer(const char* status, const QByteArray& text) {
    return QByteArray("HTTP/1.1 ") + status + "\r\n"
           "Content-Type: text/plain; charset=utf-8\r\n"
           "Content-Length: " + QByteArray::number(text.size()) + "\r\n"
           "Connection: close\r\n\r\n" + text;
}

QByteArray tooLarge(bool english) {
    return answer("431 Request Header Fields Too Large",
                  AnswerText(english, QT_TRANSLATE_NOOP("LiveService", "Anfragekopf zu groß (8 KiB).")) + '\n');
}

QByteArray tooSlow(bool english, int ms) {
    const QByteArray limit = ms % 1000 == 0 ? QByteArray::number(ms / 1000) + " s" : QByteArray::number(ms) + " ms";
    const QByteArray text = AnswerText(english, QT_TRANSLATE_NOOP("LiveService", "Anfragekopf nicht in %1 vollständig."));
    return answer("408 Request Timeout", QString::fromUtf8(text).arg(QLatin1String(limit)).toUtf8() + '\n');
}

}  // namespace

LiveConnections::LiveConnections(const LiveLimits& limits, Clock& clock, QObject* parent)
    : QTcpServer(parent), limits_(limits), clock_(clock) {}

LiveConnections::~LiveConnections() {
    // The connections go while the guard is still whole.
    qDeleteAll(findChildren<QTcpSocket*>(QString(), Qt::FindDirectChildrenOnly));
}

void LiveConnections::incomingConnection(qintptr handle) {
    if (openCount_ >= limits_.connectionsMax) {
        ++refused_;
        ::close(int(handle));
        return;
    }
    auto* s = new QTcpSocket(this);
    if (!s->setSocketDescriptor(handle)) {
        delete s;
        ::close(int(handle));
        return;
    }
    ++openCount_;
    auto* w = new ConnectionGuard(s, this, clock_);
    // The timers belong to the guard, a child of the socket: they go with it.
    w->idle->expired = [s] { s->abort(); };
    w->idle->start(limits_.idleMs);
    // However slowly a head trickles in, it ends here: a byte now and then does not keep
    // a connection (and its place among the few) open.
    w->headClock->expired = [this, s, w] { reject(s, w, tooSlow(w->language.english(), limits_.headTimeMs)); };
    // Connected before the HTTP server's own handler, so the head is measured before it
    // is parsed.
    connect(s, &QTcpSocket::readyRead, s, [this, s, w] {
        if (w->dropped) {
            s->readAll();
            return;
        }
        const QByteArray fresh = s->peek(s->bytesAvailable());
        static const char end[] = "\r\n\r\n";
        for (const char c : fresh) {
            if (w->headerBytes == 0) w->headClock->start(limits_.headTimeMs);
            ++w->headerBytes;
            ++headerBytesTotal_;
            w->language.add(c);
            w->endHit = c == end[w->endHit] ? w->endHit + 1 : (c == '\r' ? 1 : 0);
            if (w->endHit == 4) {
                // A whole request: the connection is in use, not idle.
                w->headerBytes = 0;
                w->endHit = 0;
                w->language.reset();
                w->headClock->stop();
                w->idle->start(limits_.idleMs);
            } else if (w->headerBytes > limits_.headerMax) {
                reject(s, w, tooLarge(w->language.english()));
                return;
            }
        }
    });
    connect(s, &QTcpSocket::bytesWritten, s, [this, w] { w->idle->start(limits_.idleMs); });
    connect(s, &QTcpSocket::disconnected, this, [this, s, w] {
        to(w);
        s->deleteLater();
    });
    addPendingConnection(s);
}

void LiveConnections::reject(QTcpSocket* s, ConnectionGuard* w, const QByteArray& answer) {
    w->dropped = true;
    w->headClock->stop();
    s->readAll();
    s->write(answer);
    s->disconnectFromHost();
}

void LiveConnections::to(ConnectionGuard* w) {
    if (w->counted) {
        w->counted = false;
        --openCount_;
    }
}

#include "live/LiveConnections.h"

#include <QPointer>
#include <QTcpSocket>

#include <memory>

#include <unistd.h>

// What the guard keeps per connection; a child of the socket, so it goes with it (also
// when another part took the socket over and cut its signals, as the WebSocket upgrade does).
class LiveConnections::Wache final : public QObject {
public:
    Wache(QTcpSocket* s, LiveConnections* v, Clock& clock)
        : QObject(s), verbindungen(v), leerlauf(clock.timer()), headClock(clock.timer()) {}
    ~Wache() override {
        if (verbindungen) verbindungen->zu(this);
    }
    QPointer<LiveConnections> verbindungen;
    std::unique_ptr<ClockTimer> leerlauf;
    std::unique_ptr<ClockTimer> headClock;   // runs from the first byte of a request head to its end
    qint64 kopfBytes = 0;   // bytes of the request head so far
    int endeTreffer = 0;    // how much of "\r\n\r\n" the last bytes matched
    bool verworfen = false;
    bool gezaehlt = true;
};

namespace {

const char kZuGross[] =
    "HTTP/1.1 431 Request Header Fields Too Large\r\n"
    "Content-Type: text/plain; charset=utf-8\r\n"
    "Content-Length: 30\r\n"
    "Connection: close\r\n\r\n"
    "Anfragekopf zu gro\xc3\x9f (8 KiB).\n";

QByteArray tooSlow(int ms) {
    const QByteArray limit = ms % 1000 == 0 ? QByteArray::number(ms / 1000) + " s" : QByteArray::number(ms) + " ms";
    const QByteArray text = "Anfragekopf nicht in " + limit + " vollst\xc3\xa4ndig.\n";
    return "HTTP/1.1 408 Request Timeout\r\n"
           "Content-Type: text/plain; charset=utf-8\r\n"
           "Content-Length: " + QByteArray::number(text.size()) + "\r\n"
           "Connection: close\r\n\r\n" + text;
}

}  // namespace

LiveConnections::LiveConnections(const LiveGrenzen& grenzen, Clock& clock, QObject* parent)
    : QTcpServer(parent), grenzen_(grenzen), clock_(clock) {}

LiveConnections::~LiveConnections() {
    // The connections go while the guard is still whole.
    qDeleteAll(findChildren<QTcpSocket*>(QString(), Qt::FindDirectChildrenOnly));
}

void LiveConnections::incomingConnection(qintptr handle) {
    if (offen_ >= grenzen_.verbindungenMax) {
        ++abgewiesen_;
        ::close(int(handle));
        return;
    }
    auto* s = new QTcpSocket(this);
    if (!s->setSocketDescriptor(handle)) {
        delete s;
        ::close(int(handle));
        return;
    }
    ++offen_;
    auto* w = new Wache(s, this, clock_);
    // The timers belong to the guard, a child of the socket: they go with it.
    w->leerlauf->expired = [s] { s->abort(); };
    w->leerlauf->start(grenzen_.leerlaufMs);
    // However slowly a head trickles in, it ends here: a byte now and then does not keep
    // a connection (and its place among the few) open.
    w->headClock->expired = [this, s, w] { reject(s, w, tooSlow(grenzen_.headTimeMs)); };
    // Connected before the HTTP server's own handler, so the head is measured before it
    // is parsed.
    connect(s, &QTcpSocket::readyRead, s, [this, s, w] {
        if (w->verworfen) {
            s->readAll();
            return;
        }
        const QByteArray neu = s->peek(s->bytesAvailable());
        static const char ende[] = "\r\n\r\n";
        for (const char c : neu) {
            if (w->kopfBytes == 0) w->headClock->start(grenzen_.headTimeMs);
            ++w->kopfBytes;
            ++kopfBytesGesamt_;
            w->endeTreffer = c == ende[w->endeTreffer] ? w->endeTreffer + 1 : (c == '\r' ? 1 : 0);
            if (w->endeTreffer == 4) {
                // A whole request: the connection is in use, not idle.
                w->kopfBytes = 0;
                w->endeTreffer = 0;
                w->headClock->stop();
                w->leerlauf->start(grenzen_.leerlaufMs);
            } else if (w->kopfBytes > grenzen_.kopfMax) {
                reject(s, w, QByteArray(kZuGross, qsizetype(sizeof kZuGross - 1)));
                return;
            }
        }
    });
    connect(s, &QTcpSocket::bytesWritten, s, [this, w] { w->leerlauf->start(grenzen_.leerlaufMs); });
    connect(s, &QTcpSocket::disconnected, this, [this, s, w] {
        zu(w);
        s->deleteLater();
    });
    addPendingConnection(s);
}

void LiveConnections::reject(QTcpSocket* s, Wache* w, const QByteArray& answer) {
    w->verworfen = true;
    w->headClock->stop();
    s->readAll();
    s->write(answer);
    s->disconnectFromHost();
}

void LiveConnections::zu(Wache* w) {
    if (w->gezaehlt) {
        w->gezaehlt = false;
        --offen_;
    }
}

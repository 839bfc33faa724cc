#pragma once
// The listening socket of the live service, guarding its connections before HTTP is
// spoken on them: at most `connectionsMax` open at once (one more is closed at once,
// the others go on), a request head longer than `headerMax` bytes answered with 431 and
// the connection closed, a request head not complete `headTimeMs` after its first byte
// answered with 408 and the connection closed (however slowly the bytes trickle in), a
// connection on which no request head is completed and nothing is sent for `idleMs`
// closed. What a client has not yet read is watched by the service (LiveService) on its
// event streams. The deadlines run on the clock it is handed.

#include "platform/Clock.h"

#include <QTcpServer>

struct LiveLimits {
    int headerMax = 8 * 1024;
    int connectionsMax = 64;
    qint64 backlogMax = 256 * 1024;     // bytes waiting for a client of the event stream
    int idleMs = 60 * 1000;
    int headTimeMs = 10 * 1000;         // from a request head's first byte to its end
    int heartbeatMs = 15 * 1000;        // a comment on every event stream this often
};

class LiveConnections final : public QTcpServer {
    Q_OBJECT
public:
    LiveConnections(const LiveLimits& limits, Clock& clock, QObject* parent = nullptr);
    ~LiveConnections() override;

    int openCount() const { return openCount_; }
    // Connections closed because the limit was reached (for the tests and the benchmark).
    int refused() const { return refused_; }
    // Bytes of request heads taken in so far, on all connections (for the tests: what the
    // guard has seen).
    qint64 headerBytesTotal() const { return headerBytesTotal_; }

protected:
    void incomingConnection(qintptr handle) override;

private:
    class ConnectionGuard;
    void to(ConnectionGuard* w);
    // Answers a request that is not taken (431, 408), drops what else comes, closes.
    void reject(QTcpSocket* s, ConnectionGuard* w, const QByteArray& answer);

    LiveLimits limits_;
    Clock& clock_;
    qint64 headerBytesTotal_ = 0;
    int openCount_ = 0;
    int refused_ = 0;
};

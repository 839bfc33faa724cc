#pragma once
// The listening socket of the live service, guarding its connections before HTTP is
// spoken on them: at most `verbindungenMax` open at once (one more is closed at once,
// the others go on), a request head longer than `kopfMax` bytes answered with 431 and
// the connection closed, a request head not complete `headTimeMs` after its first byte
// answered with 408 and the connection closed (however slowly the bytes trickle in), a
// connection on which no request head is completed and nothing is sent for `leerlaufMs`
// closed. What a client has not yet read is watched by the service (LiveService) on its
// event streams. The deadlines run on the clock it is handed.

#include "platform/Clock.h"

#include <QTcpServer>

struct LiveGrenzen {
    int kopfMax = 8 * 1024;
    int verbindungenMax = 64;
    qint64 rueckstauMax = 256 * 1024;   // bytes waiting for a client of the event stream
    int leerlaufMs = 60 * 1000;
    int headTimeMs = 10 * 1000;         // from a request head's first byte to its end
    int herzschlagMs = 15 * 1000;       // a comment on every event stream this often
};

class LiveConnections final : public QTcpServer {
    Q_OBJECT
public:
    LiveConnections(const LiveGrenzen& grenzen, Clock& clock, QObject* parent = nullptr);
    ~LiveConnections() override;

    int offen() const { return offen_; }
    // Connections closed because the limit was reached (for the tests and the benchmark).
    int abgewiesen() const { return abgewiesen_; }
    // Bytes of request heads taken in so far, on all connections (for the tests: what the
    // guard has seen).
    qint64 kopfBytesGesamt() const { return kopfBytesGesamt_; }

protected:
    void incomingConnection(qintptr handle) override;

private:
    class Wache;
    void zu(Wache* w);
    // Answers a request that is not taken (431, 408), drops what else comes, closes.
    void reject(QTcpSocket* s, Wache* w, const QByteArray& answer);

    LiveGrenzen grenzen_;
    Clock& clock_;
    qint64 kopfBytesGesamt_ = 0;
    int offen_ = 0;
    int abgewiesen_ = 0;
};

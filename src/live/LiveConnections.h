#pragma once
// The listening socket of the live service, guarding its connections before HTTP is
// spoken on them: at most `verbindungenMax` open at once (one more is closed at once,
// the others go on), a request head longer than `kopfMax` bytes answered with 431 and
// the connection closed, a connection that sends and receives nothing for `leerlaufMs`
// closed. What a client has not yet read is watched by the service (LiveService) on its
// event streams.

#include <QTcpServer>

struct LiveGrenzen {
    int kopfMax = 8 * 1024;
    int verbindungenMax = 64;
    qint64 rueckstauMax = 256 * 1024;   // bytes waiting for a client of the event stream
    int leerlaufMs = 60 * 1000;
    int herzschlagMs = 15 * 1000;       // a comment on every event stream this often
};

class LiveConnections final : public QTcpServer {
    Q_OBJECT
public:
    explicit LiveConnections(const LiveGrenzen& grenzen, QObject* parent = nullptr);
    ~LiveConnections() override;

    int offen() const { return offen_; }
    // Connections closed because the limit was reached (for the tests and the benchmark).
    int abgewiesen() const { return abgewiesen_; }

protected:
    void incomingConnection(qintptr handle) override;

private:
    class Wache;
    void zu(Wache* w);

    LiveGrenzen grenzen_;
    int offen_ = 0;
    int abgewiesen_ = 0;
};

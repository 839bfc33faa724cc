#pragma once
// The live service: a watcher (Watcher) that keeps what it is told in a LiveState and
// serves it read-only over HTTP on the program's event loop:
//
//     /                 the live page (German), with its script, style and chart library
//     /metrics          Prometheus text format 0.0.4
//     /api/state        the state as JSON (LiveJson.h)
//     /api/values.csv   the run's values as "Export als CSV" writes them
//     /api/events       Server-Sent Events: state (first, and on every change), reading, value
//
// GET and HEAD only (405 otherwise); with a token every request carries it
// ("Authorization: Bearer TOKEN" or "?token=TOKEN"), else 401; without a token a request
// must name this computer in its Host header (HostAllowed), else 403. The watcher calls return
// at once: an event is put into the sockets' buffers, the state event of a burst of
// changes is built once on the next turn of the event loop. A client of the event stream
// that lets more than LiveLimits::backlogMax bytes wait is dropped.

#include "base/core/Watcher.h"
#include "live/LiveOptions.h"
#include "live/LiveState.h"
#include "live/LiveConnections.h"

#include <QPointer>
#include <QTimer>
#include <QtHttpServer/QAbstractHttpServer>
#include <QtHttpServer/QHttpServerResponder>

#include <vector>

class QTcpSocket;

class LiveService final : public QAbstractHttpServer, public Watcher {
    Q_OBJECT
public:
    // clock: the heart beat of the event streams and the connections' deadlines.
    LiveService(const V& v, Clock& clock, const LiveSetting& setting, const LiveLimits& limits = {},
                QObject* parent = nullptr);
    ~LiveService() override;

    // Opens the listening socket. False with a German message ("Adresse belegt:
    // 127.0.0.1:8080") when it cannot.
    bool start(QString& error);
    // Where it listens, the port the system chose included ("127.0.0.1:8080").
    QString address() const;
    quint16 port() const;

    LiveState& state() { return state_; }
    int streams() const;
    const LiveConnections* connections() const { return tcp_; }

    // Watcher
    void reading(const Reading& a) override;
    void instrumentSilent(bool silent, const QDateTime& since) override;
    void portChanged(bool open, const QString& text) override;
    void invalidRecord() override { state_.invalidRecord(); }
    void runStateChanged(const RunStatus& state) override;
    void valueRecorded(const RecordedValue& w) override;
    void conditionMet(const ConditionHit& t) override;

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Response;
    void answer(const QHttpServerRequest& request, QTcpSocket* socket, Response& a);
    bool allowed(const QHttpServerRequest& request) const;
    // Without a token: the request names this computer (HostAllowed).
    bool hostAllowed(const QHttpServerRequest& request, const QTcpSocket* socket) const;
    QByteArray page() const;
    void openStream(QHttpServerResponder& r, QTcpSocket* socket);
    void send(const QByteArray& note);
    void stateSoon();

    LiveState state_;
    LiveSetting setting_;
    LiveLimits limits_;
    Clock& clock_;
    LiveConnections* tcp_ = nullptr;
    std::vector<QPointer<QTcpSocket>> streams_;
    std::unique_ptr<ClockTimer> heartbeat_;
    bool stateDue_ = false;
};

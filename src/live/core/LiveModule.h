#pragma once
// The live service (HTTP page, metrics, event stream) and the MQTT publisher are a module of
// their own, loaded only when a program is asked to serve or to publish (LiveModuleLoader.h):
// without --listen and --mqtt no network library comes into the process. This is all the
// program and tkv-record see of it: the checks of the options, and the parts it makes,
// each a watcher the program adds to its watcher list.

#include "base/core/Watcher.h"
#include "live/core/MqttDetails.h"
#include "live/MqttSettings.h"

#include <QString>
#include <QtPlugin>

#include <functional>
#include <memory>

class Clock;
struct V;

// True when --listen or --listen-token-file is given (even the token file alone, which is
// an error the module names).
inline bool listenGiven(const QString& listen, const QString& tokenFile) {
    return !listen.trimmed().isEmpty() || !tokenFile.isEmpty();
}

// The live service, listening.
class LiveServer {
public:
    virtual ~LiveServer() = default;
    virtual Watcher& watcher() = 0;
    // Where it listens, the port the system chose included ("127.0.0.1:8080").
    virtual QString address() const = 0;
    virtual quint16 port() const = 0;
    // The German warning when every computer of the network may read it (beyond loopback
    // and without a token); empty otherwise.
    virtual QString warning() const = 0;
};

// The MQTT publisher (MqttSender.h).
class MqttPublisher {
public:
    virtual ~MqttPublisher() = default;
    virtual Watcher& watcher() = 0;
    // Connects (and keeps connecting) from the event loop.
    virtual void start() = 0;
    // Sends what waits, then "offline"; done runs when that is over or after waitMs.
    virtual void finish(int waitMs, std::function<void()> done) = 0;
};

class LiveModule {
public:
    using Log = std::function<void(const QString&)>;

    virtual ~LiveModule() = default;
    // --listen and --listen-token-file as typed: false with a German message; on says
    // whether a service is asked for.
    virtual bool checkListen(const QString& listen, const QString& tokenFile, bool& on, QString& error) = 0;
    // The service on the shared state v, listening, its deadlines (a request head's, the idle
    // time, the streams' heart beat) on clock; null with a German message
    // ("Adresse belegt: 127.0.0.1:8080"). v and clock outlive the service.
    virtual std::unique_ptr<LiveServer> startServer(const V& v, Clock& clock, const QString& listen,
                                                    const QString& tokenFile, QString& error) = 0;
    // The MQTT options checked (checkMqtt).
    virtual MqttCheck checkMqtt(const MqttDetails& given) = 0;
    // The publisher, its keep-alive, attempts and end wait on clock (which outlives it); log
    // receives the lines for the log (German, beginning with "MQTT: ").
    virtual std::unique_ptr<MqttPublisher> makePublisher(const MqttSettings& e, Clock& clock, Log log) = 0;
};

#define TKV_LIVE_MODULE_IID "de.tkv.LiveModule/2"
Q_DECLARE_INTERFACE(LiveModule, TKV_LIVE_MODULE_IID)

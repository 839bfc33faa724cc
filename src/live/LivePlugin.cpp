// The network module (libtkvlive.so): the live service and the MQTT publisher behind the
// small interface of live/core/LiveModule.h, for the program and tkv-record to load on demand.
#include "live/core/LiveModule.h"
#include "live/LiveOptionen.h"
#include "live/LiveService.h"
#include "live/MqttSenderPart.h"

#include <QObject>

namespace {

class ServerPart final : public LiveServer {
public:
    ServerPart(const V& v, Clock& clock, const LiveEinstellung& e) : service_(v, clock, e) {}
    bool start(const LiveEinstellung& e, QString& error) {
        if (!service_.starten(error)) return false;
        warning_ = NetworkWarning(e, service_.adresse());
        return true;
    }
    Watcher& watcher() override { return service_; }
    QString address() const override { return service_.adresse(); }
    quint16 port() const override { return service_.port(); }
    QString warning() const override { return warning_; }

private:
    LiveService service_;
    QString warning_;
};

}  // namespace

class LivePlugin final : public QObject, public LiveModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TKV_LIVE_MODULE_IID)
    Q_INTERFACES(LiveModule)
public:
    bool checkListen(const QString& listen, const QString& tokenFile, bool& on, QString& error) override {
        LiveEinstellung e;
        const bool ok = LiesLiveEinstellung(listen, tokenFile, e, error);
        on = ok && e.an;
        return ok;
    }

    std::unique_ptr<LiveServer> startServer(const V& v, Clock& clock, const QString& listen,
                                            const QString& tokenFile, QString& error) override {
        LiveEinstellung e;
        if (!LiesLiveEinstellung(listen, tokenFile, e, error)) return nullptr;
        if (!e.an) {
            error = QStringLiteral("--listen fehlt.");
            return nullptr;
        }
        auto part = std::make_unique<ServerPart>(v, clock, e);
        if (!part->start(e, error)) return nullptr;
        return part;
    }

    MqttPruefung checkMqtt(const MqttAngaben& given) override { return pruefeMqtt(given); }

    std::unique_ptr<MqttPublisher> makePublisher(const MqttEinstellungen& e, Clock& clock, Log log) override {
        return std::make_unique<MqttSenderPart>(e, clock, std::move(log));
    }
};

#include "LivePlugin.moc"

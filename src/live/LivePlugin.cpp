// The network module (libtkvlive.so): the live service and the MQTT publisher behind the
// small interface of live/core/LiveModule.h, for the program and tkv-record to load on demand.
#include "live/core/LiveModule.h"
#include "live/LiveOptions.h"
#include "live/LiveService.h"
#include "live/MqttSenderPart.h"

#include <QObject>

namespace {

class ServerPart final : public LiveServer {
public:
    ServerPart(const V& v, Clock& clock, const LiveSetting& e) : service_(v, clock, e) {}
    bool start(const LiveSetting& e, QString& error) {
        if (!service_.start(error)) return false;
        warning_ = NetworkWarning(e, service_.address());
        return true;
    }
    Watcher& watcher() override { return service_; }
    QString address() const override { return service_.address(); }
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
        LiveSetting e;
        const bool ok = ReadLiveSetting(listen, tokenFile, e, error);
        on = ok && e.enabled;
        return ok;
    }

    std::unique_ptr<LiveServer> startServer(const V& v, Clock& clock, const QString& listen,
                                            const QString& tokenFile, QString& error) override {
        LiveSetting e;
        if (!ReadLiveSetting(listen, tokenFile, e, error)) return nullptr;
        if (!e.enabled) {
            error = QStringLiteral("--listen fehlt.");
            return nullptr;
        }
        auto part = std::make_unique<ServerPart>(v, clock, e);
        if (!part->start(e, error)) return nullptr;
        return part;
    }

    MqttCheck checkMqtt(const MqttDetails& given) override { return ::checkMqtt(given); }

    std::unique_ptr<MqttPublisher> makePublisher(const MqttSettings& e, Clock& clock, Log log) override {
        return std::make_unique<MqttSenderPart>(e, clock, std::move(log));
    }
};

#include "LivePlugin.moc"

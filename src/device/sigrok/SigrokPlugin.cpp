// The sigrok module (libtkvsigrok.so): libsigrok's instruments behind the small interface of
// device/core/SigrokModule.h, for the program and tkv-record to load on demand. The
// session thread's measurements are posted to the event loop of the thread that started
// the instrument, each as a value.
#include "device/core/SigrokModule.h"
#include "device/sigrok/SigrokSession.h"

#include <QMetaObject>
#include <QObject>

namespace {

QString fromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

SigrokMeasurement convert(const SessionMeasurement& m) {
    SigrokMeasurement q;
    q.channel = fromUtf8(m.channel);
    q.quantity = fromUtf8(m.quantity);
    q.unit = m.unit == 0 ? SigrokUnit::Celsius
             : m.unit == 1 ? SigrokUnit::Fahrenheit
             : m.unit == 2 ? SigrokUnit::Kelvin
                           : SigrokUnit::Other;
    q.value = m.value;
    q.digits = m.digits;
    q.flags = m.flags;
    return q;
}

class Instrument final : public SigrokInstrument {
public:
    explicit Instrument(std::unique_ptr<SigrokSession> s) : session_(std::move(s)) {}
    ~Instrument() override { stop(); }

    QStringList channels() const override {
        QStringList l;
        for (const std::string& c : session_->channels()) l << fromUtf8(c);
        return l;
    }

    bool start(std::function<void(const SigrokMeasurement&)> take, std::function<void(const QString&)> ended,
               QString& error) override {
        // Lives on the calling thread: what is posted to it runs there, and what is still
        // posted when it goes is dropped with it.
        relay_ = std::make_unique<QObject>();
        QObject* relay = relay_.get();
        std::string sigrokError;
        const bool ok = session_->start(
            [relay, take](const SessionMeasurement& m) {
                QMetaObject::invokeMethod(relay, [take, q = convert(m)] { take(q); }, Qt::QueuedConnection);
            },
            [relay, ended](const std::string& text) {
                QMetaObject::invokeMethod(relay, [ended, t = fromUtf8(text)] { ended(t); }, Qt::QueuedConnection);
            },
            sigrokError);
        if (!ok) {
            error = fromUtf8(sigrokError);
            relay_.reset();
        }
        return ok;
    }

    void stop() override {
        session_->stop();   // the session thread has ended: nothing more is posted
        relay_.reset();
    }

private:
    std::unique_ptr<SigrokSession> session_;
    std::unique_ptr<QObject> relay_;
};

}  // namespace

class SigrokPlugin final : public QObject, public SigrokModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TKV_SIGROK_MODULE_IID)
    Q_INTERFACES(SigrokModule)
public:
    QStringList drivers() override {
        QStringList l;
        for (const std::string& d : SigrokSession::drivers()) l << fromUtf8(d);
        return l;
    }

    std::unique_ptr<SigrokInstrument> open(const QString& driver, const QString& conn, const QString& serialcomm,
                                           SigrokFailure& failure, QString& error) override {
        SigrokSession::Failure f = SigrokSession::None;
        std::string sigrokError;
        std::unique_ptr<SigrokSession> s = SigrokSession::open(driver.toStdString(), conn.toStdString(),
                                                               serialcomm.toStdString(), f, sigrokError);
        failure = f == SigrokSession::Driver ? SigrokFailure::Driver
                  : f == SigrokSession::Port ? SigrokFailure::Port
                  : f == SigrokSession::Instrument ? SigrokFailure::Instrument
                                                   : SigrokFailure::None;
        if (!s) {
            error = fromUtf8(sigrokError);
            return nullptr;
        }
        return std::make_unique<Instrument>(std::move(s));
    }
};

#include "SigrokPlugin.moc"

#include "MqttSender.h"

#include "MqttJson.h"
#include "live/LiveJson.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <mosquitto.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr int kKeepaliveS = 30;
constexpr int kMaxPending = 16;       // values and states handed over, not yet acknowledged
constexpr int kAttemptDeadlineMs = 10000;
constexpr int kMiscMs = 1000;         // the library's keep-alive and retries are looked at this often

void libraryReady() {
    static const bool ready = [] {
        mosquitto_lib_init();
        return true;
    }();
    (void)ready;
}

QString reasonText(int rc, int errorNo) {
    if (rc == MOSQ_ERR_ERRNO) {
        switch (errorNo) {
        case ECONNREFUSED: return QCoreApplication::translate("MqttSender", "Verbindung abgelehnt");
        case ETIMEDOUT: return QCoreApplication::translate("MqttSender", "Zeitüberschreitung");
        case EHOSTUNREACH:
        case ENETUNREACH: return QCoreApplication::translate("MqttSender", "Netz nicht erreichbar");
        case ECONNRESET:
        case EPIPE: return QCoreApplication::translate("MqttSender", "Verbindung getrennt");
        default: return QString::fromLocal8Bit(std::strerror(errorNo));
        }
    }
    switch (rc) {
    case MOSQ_ERR_CONN_LOST:
    case MOSQ_ERR_NO_CONN: return QCoreApplication::translate("MqttSender", "Verbindung getrennt");
    case MOSQ_ERR_TLS: return QCoreApplication::translate("MqttSender", "TLS-Fehler");
    case MOSQ_ERR_PROTOCOL: return QCoreApplication::translate("MqttSender", "Protokollfehler");
    case MOSQ_ERR_KEEPALIVE: return QCoreApplication::translate("MqttSender", "keine Antwort");
    default: return QString::fromUtf8(mosquitto_strerror(rc));
    }
}

QString connackText(int rc) {
    switch (rc) {
    case 4: return QCoreApplication::translate("MqttSender", "Anmeldung abgelehnt: Benutzer oder Passwort falsch");
    case 5: return QCoreApplication::translate("MqttSender", "Anmeldung abgelehnt: nicht berechtigt");
    default: return QCoreApplication::translate("MqttSender", "Verbindung abgelehnt (Code %1)").arg(rc);
    }
}

}  // namespace

MqttSender::MqttSender(const MqttSettings& e, Clock& clock, Message message, QObject* parent)
    : QObject(parent),
      e_(e),
      message_(std::move(message)),
      misc_(clock.timer()),
      again_(clock.timer()),
      attemptDeadline_(clock.timer()),
      endDeadline_(clock.timer()) {
    const QByteArray p = e_.prefix.toUtf8();
    topicStatus_ = p + "/status";
    topicChannel_[0] = p + "/channel/1";
    topicChannel_[1] = p + "/channel/2";
    topicState_ = p + "/run/state";
    topicValue_ = p + "/run/value";

    misc_->expired = [this] {
        if (!m_) return;
        misc_->start(kMiscMs);
        const int rc = mosquitto_loop_misc(m_);
        afterLoop(rc, errno);
    };
    again_->expired = [this] { attempt(); };
    attemptDeadline_->expired = [this] { lost(QCoreApplication::translate("MqttSender", "keine Antwort")); };
    endDeadline_->expired = [this] {
        if (q_.values() > 0) {
            report(QCoreApplication::translate("MqttSender", "MQTT: %1 Messwerte nicht gesendet (Broker %2 nicht erreichbar)")
                      .arg(q_.values())
                      .arg(e_.target()));
        }
        finish();
    };
}

MqttSender::~MqttSender() {
    if (search_ >= 0) QHostInfo::abortHostLookup(search_);
    tearDown();
}

bool MqttSender::retryPending() const { return phase_ == Phase::Searching && again_->isActive(); }

bool MqttSender::networkBusy() const {
    switch (phase_) {
    case Phase::Searching: return !again_->isActive();
    case Phase::Connecting: return true;
    case Phase::Connected:
        return pumpScheduled_ || !q_.empty() || (offlineMid_ != 0 && !offlineAcknowledged_) || (m_ && mosquitto_want_write(m_));
    default: return false;
    }
}

void MqttSender::report(const QString& text) const {
    if (message_) message_(text);
}

void MqttSender::start() {
    if (phase_ != Phase::Off || !e_.active()) return;
    libraryReady();
    attempt();
}

void MqttSender::attempt() {
    if (phase_ == Phase::Ended) return;
    phase_ = Phase::Searching;
    // An address is taken as it stands; a name is looked up away from the event loop, so
    // a slow name server cannot hold up a run.
    if (!QHostAddress(e_.host).isNull()) {
        connectTo(e_.host);
        return;
    }
    search_ = QHostInfo::lookupHost(e_.host, this, [this](const QHostInfo& info) {
        search_ = -1;
        if (phase_ != Phase::Searching) return;
        if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
            lost(QCoreApplication::translate("MqttSender", "Name nicht gefunden"));
            return;
        }
        // A name with several addresses (localhost: ::1 and 127.0.0.1): each attempt
        // takes the next one. TLS checks the broker's certificate against its name, so
        // there the library is given the name and looks it up once more itself (an
        // address or a name from the hosts file costs no wait).
        const QList<QHostAddress> addresses = info.addresses();
        const QString address = addresses.at(attempts_++ % addresses.size()).toString();
        connectTo(e_.cafile.isEmpty() ? address : e_.host);
    });
}

void MqttSender::connectTo(const QString& address) {
    m_ = mosquitto_new(nullptr, true, this);
    if (!m_) {
        lost(QCoreApplication::translate("MqttSender", "kein Speicher"));
        return;
    }
    mosquitto_int_option(m_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_will_set(m_, topicStatus_.constData(), 7, "offline", 1, true);
    if (!e_.user.isEmpty()) {
        mosquitto_username_pw_set(m_, e_.user.toUtf8().constData(),
                                  e_.password.isEmpty() ? nullptr : e_.password.constData());
    }
    if (!e_.cafile.isEmpty()) {
        const int rc = mosquitto_tls_set(m_, QFile::encodeName(e_.cafile).constData(), nullptr, nullptr, nullptr, nullptr);
        if (rc != MOSQ_ERR_SUCCESS) {
            lost(reasonText(rc, errno));
            return;
        }
    }
    mosquitto_connect_callback_set(m_, &MqttSender::onConnect);
    mosquitto_publish_callback_set(m_, &MqttSender::onPublish);

    errno = 0;
    const int rc = mosquitto_connect_async(m_, address.toUtf8().constData(), e_.port, kKeepaliveS);
    const int errorNo = errno;
    const int sock = mosquitto_socket(m_);
    if (rc != MOSQ_ERR_SUCCESS || sock < 0) {
        lost(reasonText(rc == MOSQ_ERR_SUCCESS ? MOSQ_ERR_NO_CONN : rc, errorNo));
        return;
    }
    phase_ = Phase::Connecting;
    read_ = new QSocketNotifier(sock, QSocketNotifier::Read, this);
    connect(read_, &QSocketNotifier::activated, this, [this] {
        if (!m_) return;
        const int rc = tlsHandshake() ? mosquitto_loop(m_, 0, 1) : mosquitto_loop_read(m_, 1);
        afterLoop(rc, errno);
    });
    write_ = new QSocketNotifier(sock, QSocketNotifier::Write, this);
    connect(write_, &QSocketNotifier::activated, this, [this] {
        if (!m_) return;
        const int rc = tlsHandshake() ? mosquitto_loop(m_, 0, 1) : mosquitto_loop_write(m_, 1);
        afterLoop(rc, errno);
    });
    misc_->start(kMiscMs);
    attemptDeadline_->start(kAttemptDeadlineMs);
    writeRequest();
}

bool MqttSender::tlsHandshake() const {
    // The library goes on with a TLS handshake only inside its own complete loop step
    // (which looks at the socket once, without waiting); the single read and write steps
    // would leave it half done.
    return !e_.cafile.isEmpty() && phase_ == Phase::Connecting;
}

void MqttSender::onConnect(mosquitto*, void* self, int rc) {
    static_cast<MqttSender*>(self)->connack_ = rc;
}

void MqttSender::onPublish(mosquitto*, void* self, int mid) {
    static_cast<MqttSender*>(self)->acks_.push_back(mid);
}

void MqttSender::afterLoop(int rc, int errorNo) {
    for (const int mid : acks_) {
        if (offlineMid_ != 0 && mid == offlineMid_) offlineAcknowledged_ = true;
        else q_.acknowledged(mid);
    }
    acks_.clear();
    if (connack_ >= 0) {
        const int c = connack_;
        connack_ = -1;
        if (c != 0) {
            lost(connackText(c));
            return;
        }
        registered();
    }
    if (rc != MOSQ_ERR_SUCCESS || !m_ || mosquitto_socket(m_) < 0) {
        lost(reasonText(rc == MOSQ_ERR_SUCCESS ? MOSQ_ERR_CONN_LOST : rc, errorNo));
        return;
    }
    pump();
    checkEnd();
}

void MqttSender::registered() {
    phase_ = Phase::Connected;
    attemptDeadline_->stop();
    if (!wasConnected_) {
        report(QCoreApplication::translate("MqttSender", "MQTT: verbunden mit %1, Themen unter %2/").arg(e_.target(), e_.prefix));
    } else if (goneReported_) {
        report(QCoreApplication::translate("MqttSender", "MQTT: wieder verbunden mit %1 (%2 Messwerte warten)").arg(e_.target()).arg(q_.values()));
    }
    wasConnected_ = true;
    goneReported_ = false;
    fullReported_ = false;
    mosquitto_publish(m_, nullptr, topicStatus_.constData(), 6, "online", 1, true);
}

void MqttSender::lost(const QString& reason) {
    tearDown();
    q_.reset();
    offlineMid_ = 0;
    offlineAcknowledged_ = false;
    if (phase_ == Phase::Ended) return;
    if (!goneReported_) {
        const int s = kRepeatMs / 1000;
        report(wasConnected_
                  ? QCoreApplication::translate("MqttSender", "MQTT: Verbindung zu %1 verloren (%2); neuer Versuch alle %3 s").arg(e_.target(), reason).arg(s)
                  : QCoreApplication::translate("MqttSender", "MQTT: Broker %1 nicht erreichbar (%2); neuer Versuch alle %3 s").arg(e_.target(), reason).arg(s));
        goneReported_ = true;
    }
    phase_ = Phase::Searching;
    again_->start(kRepeatMs);
    checkEnd();
}

void MqttSender::tearDown() {
    misc_->stop();
    attemptDeadline_->stop();
    // The notifiers may be the ones calling: they go quietly and are deleted later.
    for (QSocketNotifier** n : {&read_, &write_}) {
        if (*n) {
            (*n)->setEnabled(false);
            (*n)->deleteLater();
            *n = nullptr;
        }
    }
    if (m_) {
        mosquitto_destroy(m_);
        m_ = nullptr;
    }
    connack_ = -1;
    acks_.clear();
}

void MqttSender::pump() {
    if (phase_ != Phase::Connected || !m_) return;
    for (int k = 0; k < 2; ++k) {
        if (readingOpen_[k].isEmpty() || mosquitto_want_write(m_)) continue;
        mosquitto_publish(m_, nullptr, topicChannel_[k].constData(), static_cast<int>(readingOpen_[k].size()),
                          readingOpen_[k].constData(), 0, true);
        readingOpen_[k].clear();
    }
    while (const MqttQueue::Entry* e = q_.next(kMaxPending)) {
        const bool state = e->kind == MqttQueue::Kind::State;
        int mid = 0;
        const int rc = mosquitto_publish(m_, &mid, state ? topicState_.constData() : topicValue_.constData(),
                                         static_cast<int>(e->payload.size()), e->payload.constData(), 1, state);
        if (rc != MOSQ_ERR_SUCCESS) break;
        q_.handOver(mid);
    }
    if (ends_ && q_.empty() && offlineMid_ == 0) {
        mosquitto_publish(m_, &offlineMid_, topicStatus_.constData(), 7, "offline", 1, true);
    }
    writeRequest();
}

void MqttSender::pumpSoon() {
    if (pumpScheduled_ || phase_ != Phase::Connected) return;
    pumpScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        pumpScheduled_ = false;
        pump();
    });
}

void MqttSender::writeRequest() {
    if (write_ && m_) write_->setEnabled(mosquitto_want_write(m_));
}

void MqttSender::end(int waitTimeMs, std::function<void()> done) {
    done_ = std::move(done);
    if (phase_ == Phase::Off || phase_ == Phase::Ended) {
        finish();
        return;
    }
    ends_ = true;
    endDeadline_->start(waitTimeMs);
    pump();
    checkEnd();
}

void MqttSender::checkEnd() {
    if (!ends_ || phase_ == Phase::Ended) return;
    if (offlineAcknowledged_ && m_) {
        // A goodbye, so the broker keeps "offline" instead of publishing the last will.
        mosquitto_disconnect(m_);
        finish();
        return;
    }
    // Away, and nothing waits: the broker has said "offline" for us already.
    if (phase_ != Phase::Connected && q_.empty()) finish();
}

void MqttSender::finish() {
    endDeadline_->stop();
    again_->stop();
    if (search_ >= 0) {
        QHostInfo::abortHostLookup(search_);
        search_ = -1;
    }
    tearDown();
    phase_ = Phase::Ended;
    // Told from the event loop, so done may end the program or delete this sender.
    if (done_) {
        QTimer::singleShot(0, this, [f = std::move(done_)] { f(); });
        done_ = nullptr;
    }
}

void MqttSender::reading(const Reading& a) {
    if (phase_ != Phase::Connected || a.kanal < 0 || a.kanal > 1) return;
    readingOpen_[a.kanal] = MqttJson::reading(a);
    pumpSoon();
}

void MqttSender::runStateChanged(const RunStatus& s) {
    // A new run: its next value is reckoned from its own start.
    if (newRun(state_, s)) last_ = RecordedValue{};
    state_ = s;
    // With its offset fixed, the start is written with each value without asking the time
    // zone again.
    if (s.start.isValid()) state_.start = s.start.toOffsetFromUtc(s.start.offsetFromUtc());
    hasState_ = true;
    q_.state(runJson(state_, nextValue(state_, last_, state_.values)));
    pumpSoon();
}

void MqttSender::valueRecorded(const RecordedValue& w) {
    if (q_.wert(MqttJson::wert(w)) && !fullReported_) {
        report(QCoreApplication::translate("MqttSender", "MQTT: Warteschlange voll (%1 Messwerte); die ältesten werden verworfen").arg(q_.limit()));
        fullReported_ = true;
    }
    last_ = w;
    if (hasState_) {
        state_.values = w.no;
        q_.state(runJson(state_, nextValue(state_, last_, state_.values)));
    }
    pumpSoon();
}

#include "MqttSender.h"

#include "MqttJson.h"
#include "live/LiveJson.h"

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
constexpr int kMaxUnterwegs = 16;     // values and states handed over, not yet acknowledged
constexpr int kVersuchFristMs = 10000;
constexpr int kMiscMs = 1000;         // the library's keep-alive and retries are looked at this often

void bibliothekBereit() {
    static const bool bereit = [] {
        mosquitto_lib_init();
        return true;
    }();
    (void)bereit;
}

QString grundText(int rc, int fehlerNr) {
    if (rc == MOSQ_ERR_ERRNO) {
        switch (fehlerNr) {
        case ECONNREFUSED: return QStringLiteral("Verbindung abgelehnt");
        case ETIMEDOUT: return QStringLiteral("Zeitüberschreitung");
        case EHOSTUNREACH:
        case ENETUNREACH: return QStringLiteral("Netz nicht erreichbar");
        case ECONNRESET:
        case EPIPE: return QStringLiteral("Verbindung getrennt");
        default: return QString::fromLocal8Bit(std::strerror(fehlerNr));
        }
    }
    switch (rc) {
    case MOSQ_ERR_CONN_LOST:
    case MOSQ_ERR_NO_CONN: return QStringLiteral("Verbindung getrennt");
    case MOSQ_ERR_TLS: return QStringLiteral("TLS-Fehler");
    case MOSQ_ERR_PROTOCOL: return QStringLiteral("Protokollfehler");
    case MOSQ_ERR_KEEPALIVE: return QStringLiteral("keine Antwort");
    default: return QString::fromUtf8(mosquitto_strerror(rc));
    }
}

QString connackText(int rc) {
    switch (rc) {
    case 4: return QStringLiteral("Anmeldung abgelehnt: Benutzer oder Passwort falsch");
    case 5: return QStringLiteral("Anmeldung abgelehnt: nicht berechtigt");
    default: return QStringLiteral("Verbindung abgelehnt (Code %1)").arg(rc);
    }
}

}  // namespace

MqttSender::MqttSender(const MqttEinstellungen& e, Clock& clock, Meldung meldung, QObject* parent)
    : QObject(parent),
      e_(e),
      meldung_(std::move(meldung)),
      misc_(clock.timer()),
      wieder_(clock.timer()),
      versuchFrist_(clock.timer()),
      endeFrist_(clock.timer()) {
    const QByteArray p = e_.praefix.toUtf8();
    themaStatus_ = p + "/status";
    themaKanal_[0] = p + "/channel/1";
    themaKanal_[1] = p + "/channel/2";
    themaStand_ = p + "/run/state";
    themaWert_ = p + "/run/value";

    misc_->expired = [this] {
        if (!m_) return;
        misc_->start(kMiscMs);
        const int rc = mosquitto_loop_misc(m_);
        nachSchleife(rc, errno);
    };
    wieder_->expired = [this] { versuchen(); };
    versuchFrist_->expired = [this] { verloren(QStringLiteral("keine Antwort")); };
    endeFrist_->expired = [this] {
        if (q_.werte() > 0) {
            melde(QStringLiteral("MQTT: %1 Messwerte nicht gesendet (Broker %2 nicht erreichbar)")
                      .arg(q_.werte())
                      .arg(e_.ziel()));
        }
        abschliessen();
    };
}

MqttSender::~MqttSender() {
    if (suche_ >= 0) QHostInfo::abortHostLookup(suche_);
    abbauen();
}

bool MqttSender::retryPending() const { return phase_ == Phase::Sucht && wieder_->isActive(); }

bool MqttSender::networkBusy() const {
    switch (phase_) {
    case Phase::Sucht: return !wieder_->isActive();
    case Phase::Verbindet: return true;
    case Phase::Verbunden:
        return pumpGeplant_ || !q_.leer() || (offlineMid_ != 0 && !offlineQuittiert_) || (m_ && mosquitto_want_write(m_));
    default: return false;
    }
}

void MqttSender::melde(const QString& text) const {
    if (meldung_) meldung_(text);
}

void MqttSender::starten() {
    if (phase_ != Phase::Aus || !e_.aktiv()) return;
    bibliothekBereit();
    versuchen();
}

void MqttSender::versuchen() {
    if (phase_ == Phase::Beendet) return;
    phase_ = Phase::Sucht;
    // An address is taken as it stands; a name is looked up away from the event loop, so
    // a slow name server cannot hold up a run.
    if (!QHostAddress(e_.host).isNull()) {
        verbinden(e_.host);
        return;
    }
    suche_ = QHostInfo::lookupHost(e_.host, this, [this](const QHostInfo& info) {
        suche_ = -1;
        if (phase_ != Phase::Sucht) return;
        if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
            verloren(QStringLiteral("Name nicht gefunden"));
            return;
        }
        // A name with several addresses (localhost: ::1 and 127.0.0.1): each attempt
        // takes the next one. TLS checks the broker's certificate against its name, so
        // there the library is given the name and looks it up once more itself (an
        // address or a name from the hosts file costs no wait).
        const QList<QHostAddress> adressen = info.addresses();
        const QString adresse = adressen.at(versuche_++ % adressen.size()).toString();
        verbinden(e_.cafile.isEmpty() ? adresse : e_.host);
    });
}

void MqttSender::verbinden(const QString& adresse) {
    m_ = mosquitto_new(nullptr, true, this);
    if (!m_) {
        verloren(QStringLiteral("kein Speicher"));
        return;
    }
    mosquitto_int_option(m_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_will_set(m_, themaStatus_.constData(), 7, "offline", 1, true);
    if (!e_.benutzer.isEmpty()) {
        mosquitto_username_pw_set(m_, e_.benutzer.toUtf8().constData(),
                                  e_.passwort.isEmpty() ? nullptr : e_.passwort.constData());
    }
    if (!e_.cafile.isEmpty()) {
        const int rc = mosquitto_tls_set(m_, QFile::encodeName(e_.cafile).constData(), nullptr, nullptr, nullptr, nullptr);
        if (rc != MOSQ_ERR_SUCCESS) {
            verloren(grundText(rc, errno));
            return;
        }
    }
    mosquitto_connect_callback_set(m_, &MqttSender::beiConnect);
    mosquitto_publish_callback_set(m_, &MqttSender::beiPublish);

    errno = 0;
    const int rc = mosquitto_connect_async(m_, adresse.toUtf8().constData(), e_.port, kKeepaliveS);
    const int fehlerNr = errno;
    const int sock = mosquitto_socket(m_);
    if (rc != MOSQ_ERR_SUCCESS || sock < 0) {
        verloren(grundText(rc == MOSQ_ERR_SUCCESS ? MOSQ_ERR_NO_CONN : rc, fehlerNr));
        return;
    }
    phase_ = Phase::Verbindet;
    lesen_ = new QSocketNotifier(sock, QSocketNotifier::Read, this);
    connect(lesen_, &QSocketNotifier::activated, this, [this] {
        if (!m_) return;
        const int rc = tlsHandschlag() ? mosquitto_loop(m_, 0, 1) : mosquitto_loop_read(m_, 1);
        nachSchleife(rc, errno);
    });
    schreiben_ = new QSocketNotifier(sock, QSocketNotifier::Write, this);
    connect(schreiben_, &QSocketNotifier::activated, this, [this] {
        if (!m_) return;
        const int rc = tlsHandschlag() ? mosquitto_loop(m_, 0, 1) : mosquitto_loop_write(m_, 1);
        nachSchleife(rc, errno);
    });
    misc_->start(kMiscMs);
    versuchFrist_->start(kVersuchFristMs);
    schreibwunsch();
}

bool MqttSender::tlsHandschlag() const {
    // The library goes on with a TLS handshake only inside its own complete loop step
    // (which looks at the socket once, without waiting); the single read and write steps
    // would leave it half done.
    return !e_.cafile.isEmpty() && phase_ == Phase::Verbindet;
}

void MqttSender::beiConnect(mosquitto*, void* self, int rc) {
    static_cast<MqttSender*>(self)->connack_ = rc;
}

void MqttSender::beiPublish(mosquitto*, void* self, int mid) {
    static_cast<MqttSender*>(self)->quittungen_.push_back(mid);
}

void MqttSender::nachSchleife(int rc, int fehlerNr) {
    for (const int mid : quittungen_) {
        if (offlineMid_ != 0 && mid == offlineMid_) offlineQuittiert_ = true;
        else q_.quittiert(mid);
    }
    quittungen_.clear();
    if (connack_ >= 0) {
        const int c = connack_;
        connack_ = -1;
        if (c != 0) {
            verloren(connackText(c));
            return;
        }
        angemeldet();
    }
    if (rc != MOSQ_ERR_SUCCESS || !m_ || mosquitto_socket(m_) < 0) {
        verloren(grundText(rc == MOSQ_ERR_SUCCESS ? MOSQ_ERR_CONN_LOST : rc, fehlerNr));
        return;
    }
    pumpen();
    pruefeEnde();
}

void MqttSender::angemeldet() {
    phase_ = Phase::Verbunden;
    versuchFrist_->stop();
    if (!warVerbunden_) {
        melde(QStringLiteral("MQTT: verbunden mit %1, Themen unter %2/").arg(e_.ziel(), e_.praefix));
    } else if (wegGemeldet_) {
        melde(QStringLiteral("MQTT: wieder verbunden mit %1 (%2 Messwerte warten)").arg(e_.ziel()).arg(q_.werte()));
    }
    warVerbunden_ = true;
    wegGemeldet_ = false;
    vollGemeldet_ = false;
    mosquitto_publish(m_, nullptr, themaStatus_.constData(), 6, "online", 1, true);
}

void MqttSender::verloren(const QString& grund) {
    abbauen();
    q_.zurueckstellen();
    offlineMid_ = 0;
    offlineQuittiert_ = false;
    if (phase_ == Phase::Beendet) return;
    if (!wegGemeldet_) {
        const int s = kWiederholungMs / 1000;
        melde(warVerbunden_
                  ? QStringLiteral("MQTT: Verbindung zu %1 verloren (%2); neuer Versuch alle %3 s").arg(e_.ziel(), grund).arg(s)
                  : QStringLiteral("MQTT: Broker %1 nicht erreichbar (%2); neuer Versuch alle %3 s").arg(e_.ziel(), grund).arg(s));
        wegGemeldet_ = true;
    }
    phase_ = Phase::Sucht;
    wieder_->start(kWiederholungMs);
    pruefeEnde();
}

void MqttSender::abbauen() {
    misc_->stop();
    versuchFrist_->stop();
    // The notifiers may be the ones calling: they go quietly and are deleted later.
    for (QSocketNotifier** n : {&lesen_, &schreiben_}) {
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
    quittungen_.clear();
}

void MqttSender::pumpen() {
    if (phase_ != Phase::Verbunden || !m_) return;
    for (int k = 0; k < 2; ++k) {
        if (ablesungOffen_[k].isEmpty() || mosquitto_want_write(m_)) continue;
        mosquitto_publish(m_, nullptr, themaKanal_[k].constData(), static_cast<int>(ablesungOffen_[k].size()),
                          ablesungOffen_[k].constData(), 0, true);
        ablesungOffen_[k].clear();
    }
    while (const MqttQueue::Eintrag* e = q_.naechster(kMaxUnterwegs)) {
        const bool stand = e->art == MqttQueue::Art::Stand;
        int mid = 0;
        const int rc = mosquitto_publish(m_, &mid, stand ? themaStand_.constData() : themaWert_.constData(),
                                         static_cast<int>(e->nutzlast.size()), e->nutzlast.constData(), 1, stand);
        if (rc != MOSQ_ERR_SUCCESS) break;
        q_.uebergeben(mid);
    }
    if (endet_ && q_.leer() && offlineMid_ == 0) {
        mosquitto_publish(m_, &offlineMid_, themaStatus_.constData(), 7, "offline", 1, true);
    }
    schreibwunsch();
}

void MqttSender::pumpenBald() {
    if (pumpGeplant_ || phase_ != Phase::Verbunden) return;
    pumpGeplant_ = true;
    QTimer::singleShot(0, this, [this] {
        pumpGeplant_ = false;
        pumpen();
    });
}

void MqttSender::schreibwunsch() {
    if (schreiben_ && m_) schreiben_->setEnabled(mosquitto_want_write(m_));
}

void MqttSender::beenden(int wartezeitMs, std::function<void()> fertig) {
    fertig_ = std::move(fertig);
    if (phase_ == Phase::Aus || phase_ == Phase::Beendet) {
        abschliessen();
        return;
    }
    endet_ = true;
    endeFrist_->start(wartezeitMs);
    pumpen();
    pruefeEnde();
}

void MqttSender::pruefeEnde() {
    if (!endet_ || phase_ == Phase::Beendet) return;
    if (offlineQuittiert_ && m_) {
        // A goodbye, so the broker keeps "offline" instead of publishing the last will.
        mosquitto_disconnect(m_);
        abschliessen();
        return;
    }
    // Away, and nothing waits: the broker has said "offline" for us already.
    if (phase_ != Phase::Verbunden && q_.leer()) abschliessen();
}

void MqttSender::abschliessen() {
    endeFrist_->stop();
    wieder_->stop();
    if (suche_ >= 0) {
        QHostInfo::abortHostLookup(suche_);
        suche_ = -1;
    }
    abbauen();
    phase_ = Phase::Beendet;
    // Told from the event loop, so fertig may end the program or delete this sender.
    if (fertig_) {
        QTimer::singleShot(0, this, [f = std::move(fertig_)] { f(); });
        fertig_ = nullptr;
    }
}

void MqttSender::reading(const Reading& a) {
    if (phase_ != Phase::Verbunden || a.kanal < 0 || a.kanal > 1) return;
    ablesungOffen_[a.kanal] = MqttJson::ablesung(a);
    pumpenBald();
}

void MqttSender::runStateChanged(const RunStatus& s) {
    // A new run: its next value is reckoned from its own start.
    if (neuerLauf(stand_, s)) letzter_ = RecordedValue{};
    stand_ = s;
    // With its offset fixed, the start is written with each value without asking the time
    // zone again.
    if (s.start.isValid()) stand_.start = s.start.toOffsetFromUtc(s.start.offsetFromUtc());
    hatStand_ = true;
    q_.stand(laufJson(stand_, naechsterWert(stand_, letzter_, stand_.werte)));
    pumpenBald();
}

void MqttSender::valueRecorded(const RecordedValue& w) {
    if (q_.wert(MqttJson::wert(w)) && !vollGemeldet_) {
        melde(QStringLiteral("MQTT: Warteschlange voll (%1 Messwerte); die ältesten werden verworfen").arg(q_.grenze()));
        vollGemeldet_ = true;
    }
    letzter_ = w;
    if (hatStand_) {
        stand_.werte = w.nr;
        q_.stand(laufJson(stand_, naechsterWert(stand_, letzter_, stand_.werte)));
    }
    pumpenBald();
}

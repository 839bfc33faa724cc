#pragma once
// Publishes what happens on the instrument link and in a run to an MQTT broker:
//
//   PREFIX/status       "online" (retained; the broker's last will says "offline")
//   PREFIX/channel/1|2  each reading, retained, QoS 0
//   PREFIX/run/state    the run's state, retained, QoS 1
//   PREFIX/run/value    each recorded value, QoS 1
//
// (payloads: MqttJson.h). It runs on the event loop of the thread that made it, through
// the connection's socket (socket notifiers for reading and writing, a timer on the handed
// clock for the keep-alive), with no thread of its own. As a watcher it only notes what it heard and
// sends it a moment later, so a slow or absent broker never holds up a run.
//
// While the broker cannot be reached (not at the start, or lost in the middle), the run
// values and the run's state wait in the queue (MqttQueue.h) and go out in order
// once it is back; readings are dropped. A new attempt follows every few seconds; the log
// hears one line when the broker is lost and one when it is back.

#include "MqttEinstellungen.h"
#include "MqttQueue.h"
#include "base/core/Watcher.h"
#include "platform/Clock.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

struct mosquitto;
class QSocketNotifier;

class MqttSender final : public QObject, public Watcher {
    Q_OBJECT
public:
    using Meldung = std::function<void(const QString&)>;

    // meldung receives the lines for the log (German, beginning with "MQTT: "). The
    // keep-alive, the attempts, their time-out and the wait at the end run on clock.
    MqttSender(const MqttEinstellungen& e, Clock& clock, Meldung meldung = {}, QObject* parent = nullptr);
    // Closes the connection without goodbye: the broker publishes the last will.
    ~MqttSender() override;

    // Connects (and keeps connecting) from the event loop.
    void starten();
    // Sends what waits, then "offline", and disconnects; calls fertig when that is done,
    // or after wartezeitMs with a line naming the values that could not be sent.
    void beenden(int wartezeitMs, std::function<void()> fertig);

    bool verbunden() const { return phase_ == Phase::Verbunden; }
    const MqttQueue& warteschlange() const { return q_; }
    // The next attempt waits for its time on the clock.
    bool retryPending() const;
    // Something is under way that the network, not the clock, finishes: an attempt (a name
    // lookup, a connection being made), or messages handed over and not yet acknowledged.
    bool networkBusy() const;
    // Milliseconds between two attempts to reach the broker.
    static constexpr int kWiederholungMs = 3000;

    void reading(const Reading& a) override;
    void instrumentSilent(bool, const QDateTime&) override {}
    void portChanged(bool, const QString&) override {}
    void invalidRecord() override {}
    void runStateChanged(const RunStatus& s) override;
    void valueRecorded(const RecordedValue& w) override;
    void conditionMet(const ConditionHit&) override {}

private:
    enum class Phase { Aus, Sucht, Verbindet, Verbunden, Beendet };

    void versuchen();
    void verbinden(const QString& adresse);
    void verloren(const QString& grund);
    void abbauen();
    void nachSchleife(int rc, int fehlerNr);
    void angemeldet();
    void pumpen();
    void pumpenBald();
    void schreibwunsch();
    bool tlsHandschlag() const;
    void pruefeEnde();
    void abschliessen();
    void melde(const QString& text) const;

    static void beiConnect(mosquitto* m, void* self, int rc);
    static void beiPublish(mosquitto* m, void* self, int mid);

    MqttEinstellungen e_;
    Meldung meldung_;
    QByteArray themaStatus_, themaKanal_[2], themaStand_, themaWert_;

    mosquitto* m_ = nullptr;
    QSocketNotifier* lesen_ = nullptr;
    QSocketNotifier* schreiben_ = nullptr;
    std::unique_ptr<ClockTimer> misc_;          // keep-alive and retries inside the connection
    std::unique_ptr<ClockTimer> wieder_;        // the next attempt
    std::unique_ptr<ClockTimer> versuchFrist_;  // an attempt that hangs is given up
    std::unique_ptr<ClockTimer> endeFrist_;
    Phase phase_ = Phase::Aus;
    int suche_ = -1;       // the pending name lookup
    int versuche_ = 0;

    MqttQueue q_;
    QByteArray ablesungOffen_[2];   // the newest reading per channel not yet sent
    RunStatus stand_;
    RecordedValue letzter_;              // the last value of this run (nr 0 before the first)
    bool hatStand_ = false;

    // What the connection's callbacks reported, handled after the library returned.
    int connack_ = -1;
    std::vector<int> quittungen_;

    bool warVerbunden_ = false;
    bool wegGemeldet_ = false;
    bool vollGemeldet_ = false;
    bool pumpGeplant_ = false;
    bool endet_ = false;
    int offlineMid_ = 0;
    bool offlineQuittiert_ = false;
    std::function<void()> fertig_;
};

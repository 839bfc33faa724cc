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

#include "MqttSettings.h"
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
    using Message = std::function<void(const QString&)>;

    // message receives the lines for the log (German, beginning with "MQTT: "). The
    // keep-alive, the attempts, their time-out and the wait at the end run on clock.
    MqttSender(const MqttSettings& e, Clock& clock, Message message = {}, QObject* parent = nullptr);
    // Closes the connection without goodbye: the broker publishes the last will.
    ~MqttSender() override;

    // Connects (and keeps connecting) from the event loop.
    void start();
    // Sends what waits, then "offline", and disconnects; calls done when that is done,
    // or after waitTimeMs with a line naming the values that could not be sent.
    void end(int waitTimeMs, std::function<void()> done);

    bool connected() const { return phase_ == Phase::Connected; }
    const MqttQueue& queue() const { return q_; }
    // The next attempt waits for its time on the clock.
    bool retryPending() const;
    // Something is under way that the network, not the clock, finishes: an attempt (a name
    // lookup, a connection being made), or messages handed over and not yet acknowledged.
    bool networkBusy() const;
    // Milliseconds between two attempts to reach the broker.
    static constexpr int kRepeatMs = 3000;

    void reading(const Reading& a) override;
    void instrumentSilent(bool, const QDateTime&) override {}
    void portChanged(bool, const QString&) override {}
    void invalidRecord() override {}
    void runStateChanged(const RunStatus& s) override;
    void valueRecorded(const RecordedValue& w) override;
    void conditionMet(const ConditionHit&) override {}

private:
    enum class Phase { Off, Searching, Connecting, Connected, Ended };

    void attempt();
    void connectTo(const QString& address);
    void lost(const QString& reason);
    void tearDown();
    void afterLoop(int rc, int errorNo);
    void registered();
    void pump();
    void pumpSoon();
    void writeRequest();
    bool tlsHandshake() const;
    void checkEnd();
    void finish();
    void report(const QString& text) const;

    static void onConnect(mosquitto* m, void* self, int rc);
    static void onPublish(mosquitto* m, void* self, int mid);

    MqttSettings e_;
    Message message_;
    QByteArray topicStatus_, topicChannel_[2], topicState_, topicValue_;

    mosquitto* m_ = nullptr;
    QSocketNotifier* read_ = nullptr;
    QSocketNotifier* write_ = nullptr;
    std::unique_ptr<ClockTimer> misc_;          // keep-alive and retries inside the connection
    std::unique_ptr<ClockTimer> again_;         // the next attempt
    std::unique_ptr<ClockTimer> attemptDeadline_;  // an attempt that hangs is given up
    std::unique_ptr<ClockTimer> endDeadline_;
    Phase phase_ = Phase::Off;
    int search_ = -1;      // the pending name lookup
    int attempts_ = 0;

    MqttQueue q_;
    QByteArray readingOpen_[2];     // the newest reading per channel not yet sent
    RunStatus state_;
    RecordedValue last_;                 // the last value of this run (nr 0 before the first)
    bool hasState_ = false;

    // What the connection's callbacks reported, handled after the library returned.
    int connack_ = -1;
    std::vector<int> acks_;

    bool wasConnected_ = false;
    bool goneReported_ = false;
    bool fullReported_ = false;
    bool pumpScheduled_ = false;
    bool ends_ = false;
    int offlineMid_ = 0;
    bool offlineAcknowledged_ = false;
    std::function<void()> done_;
};

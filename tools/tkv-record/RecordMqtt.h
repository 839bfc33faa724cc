#pragma once
// tkv-record's link to an MQTT broker: a publisher (from the network module, LiveModule.h)
// on the recorder's watcher list. Its lines go to the log with the time of day on the
// recorder's clock (logTo). When the recorder is over, the broker is given up to
// kEndWaitMs for what still waits for it.

#include "live/core/LiveModule.h"

#include <cstdio>
#include <functional>
#include <memory>

class Clock;
class Recorder;

class RecordMqtt {
public:
    static constexpr int kEndWaitMs = 10000;

    // The publisher's lines for log (stderr in tkv-record), each after the time of day on clock.
    static LiveModule::Log logTo(Clock& clock, std::FILE* log);

    // publisher made on the recorder's clock with logTo's lines (makePublisher).
    RecordMqtt(std::unique_ptr<MqttPublisher> publisher, Recorder& recorder);
    // Off the watcher list: the publisher goes before the recorder that tells it.
    ~RecordMqtt();
    RecordMqtt(const RecordMqtt&) = delete;
    RecordMqtt& operator=(const RecordMqtt&) = delete;

    // Connects (and keeps connecting) from the event loop.
    void start() { publisher_->start(); }
    // Sends what waits, then says goodbye; done follows when that is done or the wait is over.
    void end(std::function<void()> done) { publisher_->finish(kEndWaitMs, std::move(done)); }

private:
    Recorder& recorder_;
    std::unique_ptr<MqttPublisher> publisher_;
};

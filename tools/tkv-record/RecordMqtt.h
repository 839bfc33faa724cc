#pragma once
// tkv-record's link to an MQTT broker: a sender on the recorder's watcher list, on the
// recorder's clock, whose lines go to `log` (stderr in tkv-record) with the time of day.
// When the recorder is over, the broker is given up to kEndeWartezeitMs for what still
// waits for it.

#include "live/MqttSender.h"

#include <cstdio>
#include <functional>

class Recorder;

class RecordMqtt {
public:
    static constexpr int kEndeWartezeitMs = 10000;

    RecordMqtt(const MqttEinstellungen& e, Recorder& recorder, Clock& clock, std::FILE* log);
    // Off the watcher list: the sender goes before the recorder that tells it.
    ~RecordMqtt();
    RecordMqtt(const RecordMqtt&) = delete;
    RecordMqtt& operator=(const RecordMqtt&) = delete;

    // Connects (and keeps connecting) from the event loop.
    void starten() { sender_.starten(); }
    // Sends what waits, then says goodbye; fertig follows when that is done or the wait is over.
    void beenden(std::function<void()> fertig) { sender_.beenden(kEndeWartezeitMs, std::move(fertig)); }

    const MqttSender& sender() const { return sender_; }

private:
    Recorder& recorder_;
    MqttSender sender_;
};

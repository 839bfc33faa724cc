#pragma once
// The MQTT sender as the network module hands it out (LiveModule.h: MqttPublisher). Tests
// that link the sender directly make one themselves, to look at the sender behind it.

#include "live/MqttSender.h"
#include "live/core/LiveModule.h"

class MqttSenderPart final : public MqttPublisher {
public:
    MqttSenderPart(const MqttSettings& e, Clock& clock, LiveModule::Log log) : sender_(e, clock, std::move(log)) {}
    Watcher& watcher() override { return sender_; }
    void start() override { sender_.start(); }
    void finish(int waitMs, std::function<void()> done) override { sender_.end(waitMs, std::move(done)); }

    const MqttSender& sender() const { return sender_; }

private:
    MqttSender sender_;
};

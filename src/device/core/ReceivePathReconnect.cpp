#include "device/core/ReceivePathReconnect.h"

#include "base/core/Watcher.h"
#include "platform/SerialPort.h"

ReceivePathReconnect::ReceivePathReconnect(Clock& clock, SerialPort& port, Watcher& watchers,
                                           std::function<void()> onLost, int retryMs)
    : port_(port), watchers_(watchers), onLost_(std::move(onLost)), timer_(clock.timer()), retryMs_(retryMs) {
    timer_->expired = [this] { retry(); };
}

void ReceivePathReconnect::portFailed(const QString&) {
    // The device is gone; a port left open would only repeat the failure.
    if (port_.isOpen()) port_.close();
    if (onLost_) onLost_();
    watchers_.portChanged(false, port_.deviceName(port_.portNumber()));
    attempts_ = 0;
    if (port_.portNumber() != 0) timer_->start(retryMs_);
}

void ReceivePathReconnect::openLater() {
    if (port_.isOpen() || port_.portNumber() == 0) return;
    attempts_ = 0;
    timer_->start(retryMs_);
}

void ReceivePathReconnect::retry() {
    if (port_.isOpen() || port_.portNumber() == 0) {
        // Opened again meanwhile (new port settings) or no port chosen any more.
        return;
    }
    ++attempts_;
    if (port_.open()) watchers_.portChanged(true, port_.deviceName(port_.portNumber()));
    else timer_->start(retryMs_);
}

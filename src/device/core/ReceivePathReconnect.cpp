#include "device/core/ReceivePathReconnect.h"

#include "base/core/Watcher.h"
#include "platform/SerialPort.h"

ReceivePathReconnect::ReceivePathReconnect(SerialPort& port, Watcher& watchers, std::function<void()> onLost,
                                           int retryMs)
    : port_(port), watchers_(watchers), onLost_(std::move(onLost)) {
    timer_.setInterval(retryMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { retry(); });
}

void ReceivePathReconnect::portFailed(const QString&) {
    // The device is gone; a port left open would only repeat the failure.
    if (port_.isOpen()) port_.close();
    if (onLost_) onLost_();
    watchers_.portChanged(false, port_.deviceName(port_.portNumber()));
    attempts_ = 0;
    if (port_.portNumber() != 0) timer_.start();
}

void ReceivePathReconnect::openLater() {
    if (port_.isOpen() || port_.portNumber() == 0) return;
    attempts_ = 0;
    timer_.start();
}

void ReceivePathReconnect::retry() {
    if (port_.isOpen() || port_.portNumber() == 0) {
        // Opened again meanwhile (new port settings) or no port chosen any more.
        timer_.stop();
        return;
    }
    ++attempts_;
    if (port_.open()) {
        timer_.stop();
        watchers_.portChanged(true, port_.deviceName(port_.portNumber()));
    }
}

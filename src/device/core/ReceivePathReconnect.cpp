#include "device/core/ReceivePathReconnect.h"

#include "platform/SerialPort.h"

ReceivePathReconnect::ReceivePathReconnect(SerialPort& port, std::function<void()> onLost, int retryMs)
    : port_(port), onLost_(std::move(onLost)) {
    timer_.setInterval(retryMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { retry(); });
}

void ReceivePathReconnect::portFailed(const QString&) {
    // The device is gone; a port left open would only repeat the failure.
    if (port_.isOpen()) port_.close();
    if (onLost_) onLost_();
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
    if (port_.open()) timer_.stop();
}

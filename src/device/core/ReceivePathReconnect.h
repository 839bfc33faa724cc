#pragma once
// Keeps the instrument link alive: when the port reports that its device went away
// (the adapter was unplugged; the port has closed itself), the readings are marked as
// absent and the same port is opened again every few seconds until it is back. A port
// that start-up could not open (the adapter is not plugged in yet) is tried the same way.
// Nothing is shown to the user but the absent readings; between attempts nothing runs.
// The watchers hear when the port is lost and when it is open again.

#include "platform/Clock.h"

#include <QString>
#include <functional>
#include <memory>

class Watcher;
class SerialPort;

class ReceivePathReconnect {
public:
    static constexpr int kRetryMs = 2000;

    // clock: the attempts are retryMs apart on it.
    ReceivePathReconnect(Clock& clock, SerialPort& port, Watcher& watchers, std::function<void()> onLost,
                         int retryMs = kRetryMs);

    // The port's fatal-error event.
    void portFailed(const QString& text);

    // The port could not be opened (start-up): tries it again every few seconds until it
    // opens. Does nothing while the port is open or no port is chosen.
    void openLater();

    bool retrying() const { return timer_->isActive(); }
    int attempts() const { return attempts_; }

private:
    void retry();

    SerialPort& port_;
    Watcher& watchers_;
    std::function<void()> onLost_;
    std::unique_ptr<ClockTimer> timer_;
    int retryMs_;
    int attempts_ = 0;
};

#pragma once
// The receive side on the main window: the receive path showing its readings in the
// reading fields and unit labels, the watchdog Timer2 (restarted by every character; when
// it runs out the reading fields show "(kein)"), and reopening the port after its device
// went away.

#include "base/core/Watcher.h"
#include "device/core/ReceivePath.h"
#include "device/core/ReceivePathReconnect.h"
#include "platform/Clock.h"

#include <QObject>
#include <QPointer>
#include <memory>

struct Context;
class FrmMain;
class Conditions;

// The window is one of the watchers: its reading fields show each reading.
class ReceiveController : public QObject, public ReceivePath::Display, public WatcherBase {
    Q_OBJECT
public:
    // watchers: the program's watchers; the controller joins them for its reading fields.
    ReceiveController(Context& ctx, FrmMain& w, Conditions& conditions, WatcherList& watchers);
    ~ReceiveController() override;

    ReceivePath& path() { return path_; }
    ReceivePathReconnect& reconnect() { return reconnect_; }

    // Start-up could not open the port: it is tried again until the adapter is there.
    void openLater() { reconnect_.openLater(); }

    // ReceivePath::Display
    void setReading(int kanal, const QString& text) override;
    void setUnitLabels(const QString& caption) override;
    // Timer2 on the program's clock, with the interval start-up gave it (none before).
    void restartWatchdog() override;
    const ClockTimer& watchdog() const { return *watchdog_; }

    // Watcher
    void reading(const Reading& a) override { setReading(a.kanal, a.text); }

    // The instrument's link went away: the record being received is dropped and the
    // reading fields show "(kein)".
    void showLost();

private:

    WatcherList& watchers_;
    Context& ctx_;
    FrmMain& w_;
    QPointer<FrmMain> win_;   // the window may go before the port's last event
    std::unique_ptr<ClockTimer> watchdog_;
    ReceivePath path_;
    ReceivePathReconnect reconnect_;
};

#pragma once
// The receive side on the main window: the receive path showing its readings in the
// reading fields and unit labels, restarting the watchdog Timer2, and reopening the port
// after its device went away.

#include "device/core/ReceivePath.h"
#include "device/core/ReceivePathReconnect.h"

#include <QObject>
#include <QPointer>

struct Context;
class FrmMain;
class Bedingungen;

class ReceiveController : public QObject, public ReceivePath::Display {
    Q_OBJECT
public:
    ReceiveController(Context& ctx, FrmMain& w, Bedingungen& bedingungen, Beobachter& beobachter);
    ~ReceiveController() override;

    ReceivePath& path() { return path_; }
    ReceivePathReconnect& reconnect() { return reconnect_; }

    // Start-up could not open the port: it is tried again until the adapter is there.
    void openLater() { reconnect_.openLater(); }

    // ReceivePath::Display
    void setMessWert(int kanal, const QString& text) override;
    void setUnitLabels(const QString& caption) override;
    void restartWatchdog() override;

private:
    void lost();

    Context& ctx_;
    FrmMain& w_;
    QPointer<FrmMain> win_;   // the window may go before the port's last event
    ReceivePath path_;
    ReceivePathReconnect reconnect_;
};

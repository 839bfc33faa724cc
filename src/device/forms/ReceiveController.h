#pragma once
// The receive side on the main window: the receive path showing its readings in the
// reading fields and unit labels, restarting the watchdog Timer2, and reopening the port
// after its device went away.

#include "device/core/ReceivePath.h"
#include "device/core/ReceivePathReconnect.h"

#include <QObject>

struct Context;
class FrmMain;
class Bedingungen;

class ReceiveController : public QObject {
    Q_OBJECT
public:
    ReceiveController(Context& ctx, FrmMain& w, Bedingungen& bedingungen);
    ~ReceiveController() override;

    ReceivePath& path() { return path_; }
    ReceivePathReconnect& reconnect() { return reconnect_; }

    // Start-up could not open the port: it is tried again until the adapter is there.
    void openLater() { reconnect_.openLater(); }

private:
    static ReceivePath::Display display(FrmMain& w);
    void lost();

    Context& ctx_;
    FrmMain& w_;
    ReceivePath path_;
    ReceivePathReconnect reconnect_;
};

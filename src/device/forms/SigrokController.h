#pragma once
// The sigrok type on the main window: the instrument libsigrok decodes, found on its port
// and started when the type is chosen (start-up, the device-type dialog), its readings
// handed to the receive path as the family's records are. The module is loaded only then.
// While a sigrok type is active the memory download is disabled, with a hint why.

#include "device/core/SigrokModule.h"
#include "device/core/SigrokType.h"

#include <QObject>
#include <memory>

struct Context;
class FrmMain;
class ReceiveController;
class WatcherList;

class SigrokController : public QObject {
    Q_OBJECT
public:
    SigrokController(Context& ctx, FrmMain& w, ReceiveController& receive, WatcherList& watchers);
    ~SigrokController() override;

    // The type in force: the stored sigrok type when GerTyp is the sigrok type, else none
    // (a running instrument is stopped). Failures go to the status line.
    void follow();
    // Starts t's instrument; false with a German message (the status line shows it too).
    bool activate(const SigrokType& t, QString& error);
    void deactivate();
    bool active() const { return active_; }
    bool measuring() const { return instrument_ != nullptr; }

    static const QString DownloadHint;

private:
    void setDownloadBlocked(bool blocked);

    Context& ctx_;
    FrmMain& w_;
    ReceiveController& receive_;
    WatcherList& watchers_;
    SigrokFeed feed_;
    SigrokType type_;
    std::unique_ptr<SigrokInstrument> instrument_;
    bool active_ = false;
};

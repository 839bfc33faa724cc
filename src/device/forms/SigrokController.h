#pragma once
// The sigrok type on the main window: the instrument libsigrok decodes, found on its port
// and started when the type is chosen (start-up, the device-type dialog), its readings
// handed to the receive path as the family's records are. The module is loaded only then.
// While a sigrok type is active the memory download is disabled, with a hint why.
// Each look for the instrument runs on a thread of its own (SigrokScan.h), so that the
// window never waits. An instrument whose port went away (an adapter pulled), or that was
// not there at start-up, is looked for again every 2 s on the program's clock; the status line says when it is
// lost and when it is back, and a run lets its intervals pass meanwhile.

#include "device/core/SigrokModule.h"
#include "device/core/SigrokScan.h"
#include "device/core/SigrokType.h"
#include "platform/Clock.h"

#include <QObject>
#include <memory>

struct Context;
class FrmMain;
class ReceiveController;
class WatcherList;

class SigrokController : public QObject {
    Q_OBJECT
public:
    static constexpr int kRetryMs = 2000;

    SigrokController(Context& ctx, FrmMain& w, ReceiveController& receive, WatcherList& watchers);
    ~SigrokController() override;

    // The type in force: the stored sigrok type when GerTyp is the sigrok type, else none
    // (a running instrument is stopped). Failures go to the status line.
    void follow();
    // Looks for t's instrument on the scan's thread and starts it when found; false with a
    // German message (the status line shows it too) when it cannot be looked for (no driver,
    // no module). A port that is not there, or no instrument answering on it, is said in
    // the status line and tried again every 2 s.
    bool activate(const SigrokType& t, QString& error);
    void deactivate();
    bool active() const { return active_; }
    bool measuring() const { return instrument_ != nullptr; }
    // Waiting to look for the instrument again, or looking.
    bool reopening() const { return retry_->isActive() || scan_.busy(); }
    // Looking for it now (on the scan's thread).
    bool scanning() const { return scan_.busy(); }
    // The channels of the instrument measuring now, when it is driver's on conn.
    bool channelsOf(const QString& driver, const QString& conn, QStringList& channels) const;

    static QString downloadHint();

private:
    // Checks the channels and starts g; false with a German message.
    bool begin(std::unique_ptr<SigrokInstrument> g, const QStringList& has, QString& error);
    void look();
    void answered(int generation, SigrokScanResult& r);
    QString searchingText() const;
    void lost();
    void retry();
    void setDownloadBlocked(bool blocked);

    Context& ctx_;
    FrmMain& w_;
    ReceiveController& receive_;
    WatcherList& watchers_;
    SigrokFeed feed_;
    SigrokType type_;
    std::unique_ptr<SigrokInstrument> instrument_;
    QStringList has_;   // the measuring instrument's channel names
    std::unique_ptr<ClockTimer> retry_;
    SigrokScan scan_;
    int generation_ = 0;     // a look's result for an older type is dropped
    bool active_ = false;
    bool wasMeasuring_ = false;   // the instrument was there before it went
    bool failureShown_ = false;   // why it is not there was said
};

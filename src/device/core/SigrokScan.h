#pragma once
// Looking for a sigrok instrument on its port takes the driver's time (a logger is polled
// and its answer awaited): the program does it on a thread of its own, so that the window
// never waits. One look at a time; its result comes back on the event loop of the thread
// that owns the scan (queued), as a value. The instrument found is opened but not
// measuring: starting it is the owner's.

#include "device/core/SigrokModule.h"
#include "device/core/SigrokType.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <thread>

struct SigrokScanResult {
    std::unique_ptr<SigrokInstrument> instrument;   // null: none found (failure, error say why)
    QStringList channels;                            // the instrument's channel names
    SigrokFailure failure = SigrokFailure::None;
    QString error;
};

class SigrokScan {
public:
    SigrokScan();
    // Waits for a look under way; its result is dropped.
    ~SigrokScan();
    SigrokScan(const SigrokScan&) = delete;
    SigrokScan& operator=(const SigrokScan&) = delete;

    // Looks for t's instrument (driver, conn, serialcomm); done runs once with the result.
    // False while a look is under way (nothing is started then).
    bool start(SigrokModule& module, const SigrokType& t, std::function<void(SigrokScanResult&)> done);
    bool busy() const { return busy_; }

private:
    std::unique_ptr<QObject> relay_;   // on the owner's thread
    std::thread thread_;
    bool busy_ = false;                // owner's thread only
};

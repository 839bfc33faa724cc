#pragma once
// The receive side of the instrument link: the port's receive event, ReceiveChars,
// ParseRecord, ShowUnit and ClearReceive. Records are assembled by RecordFramer and
// decoded by parseRecord; this class applies each reading to the shared state and hands
// what is to be shown to the display callbacks, so that it needs no widgets.

#include "base/core/DeviceLink.h"
#include "device/core/RecordFramer.h"
#include "device/core/RecordParser.h"

#include <QString>
#include <functional>

struct V;
class Bedingungen;
class SerialPort;

class ReceivePath : public Receiver {
public:
    struct Display {
        std::function<void(int kanal, const QString& text)> setMessWert;   // txtMessWert(kanal)
        std::function<void(const QString& caption)> setUnitLabels;         // lblTemp(0..15)
        std::function<void()> restartWatchdog;                             // Timer2
    };

    // The monitoring condition is checked on every record outside a download.
    ReceivePath(V& v, Bedingungen& bedingungen, SerialPort& port, Display display);

    // The port's receive event: receive events off, read everything that is waiting,
    // receive events back on. Every record whose line feed has arrived is parsed before
    // this returns, also when one chunk of input holds several records.
    void onReceive();

    // Reads waiting characters until a line end or until none are left; a line feed
    // parses the record. The memory download calls this while it polls the port, so it
    // takes at most one record per call.
    void receiveChars();

    // Applies one decoded record to the shared state and the reading fields.
    void applyReading(const Reading& r);

    // Writes the current unit into the unit labels and EinheitText.
    void showUnit();

    // Discards the characters waiting at the port and the record being assembled.
    void clearReceive();

    // Forgets the record being assembled (the port's device went away mid-record).
    void dropRecord();

    // Receiver
    void ShowUnit() override { showUnit(); }
    void ClearReceive() override { clearReceive(); }
    void ReceiveChars() override { receiveChars(); }
    std::int64_t LetzterSatzMs() const override { return letzterSatzMs_; }

private:
    V& v_;
    Bedingungen& bedingungen_;
    SerialPort& port_;
    Display display_;
    RecordFramer framer_;
    std::int64_t letzterSatzMs_ = -1;
};

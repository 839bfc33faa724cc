#pragma once
// The receive side of the instrument link: the port's receive event, ReceiveChars,
// ParseRecord, ShowUnit and ClearReceive. Records are assembled by RecordFramer and
// decoded by parseRecord; this class hands each reading as a value to the download while
// one goes, else to the run and the watchers, checks the monitoring condition, and hands
// what is to be shown to its Display, so that it needs no widgets.

#include "base/core/Conditions.h"
#include "base/core/DeviceLink.h"
#include "device/core/RecordFramer.h"
#include "device/core/RecordParser.h"

#include <QString>

struct V;
class Watcher;
class SerialPort;

class ReceivePath : public Receiver {
public:
    // What the receive path shows. A program without a window implements them as empty
    // operations.
    class Display {
    public:
        virtual ~Display() = default;
        // txtMessWert(kanal): a record of one channel empties the other one's field. The
        // reading itself goes to the watchers (Watcher::reading).
        virtual void setReading(int kanal, const QString& text) = 0;
        virtual void setUnitLabels(const QString& caption) = 0;         // lblTemp(0..15)
        virtual void restartWatchdog() = 0;                             // Timer2: characters came
    };

    // The monitoring condition is checked on every record outside a download; each such
    // reading, and the monitoring condition when it is met, is told to the watchers.
    ReceivePath(V& v, Conditions& conditions, SerialPort& port, Display& display, Watcher& watchers);

    // The port's receive event: receive events off, read everything that is waiting,
    // receive events back on. Every record whose line feed has arrived is parsed before
    // this returns, also when one chunk of input holds several records.
    void onReceive();

    // Restarts the watchdog and reads waiting characters until a line end or until none
    // are left; a line feed parses the record, so it takes at most one record per call.
    void receiveChars();

    // Applies one decoded record: the unit, the reading fields, the taker of the reading.
    void applyReading(const DecodedRecord& r);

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
    void setReadingTaker(ReadingTaker* taker) override { taker_ = taker; }
    void setRun(ReadingTaker* run) override { run_ = run; }

private:
    // receiveChars without the watchdog: one record at most.
    void takeChars();

    V& v_;
    Conditions& conditions_;
    SerialPort& port_;
    Display& display_;
    Watcher& watchers_;
    RecordFramer framer_;
    ReadingTaker* taker_ = nullptr;   // the memory download while it goes
    ReadingTaker* run_ = nullptr;     // the run engine, which takes every reading outside a download
    ChannelValues last_{0, 0};        // the last value of each channel, for the monitoring check
};

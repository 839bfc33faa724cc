// Throughput of the receive path without the line: records per second through the framer
// and parser, and through the whole ReceivePath with its shared state, compared with what
// a 1200-baud line can carry.
#include "base/core/V.h"
#include "device/core/ReceivePath.h"
#include "base/core/Watcher.h"
#include "doubles/FakeSubsystems.h"
#include "device/core/RecordFramer.h"
#include "device/core/RecordParser.h"
#include "doubles/FakeSerialPort.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>


int main(int argc, char** argv) {
    const long records = argc > 1 ? std::atol(argv[1]) : 2000000;
    QByteArray stream;
    stream.reserve(records * 12);
    for (long i = 0; i < records; ++i)
        stream += "TD" + QByteArray::number(1 + i % 2) + QByteArray::number((i % 2000) / 10.0 - 50, 'f', 1).rightJustified(5, ' ') + " C\r\n";
    const double bytesPerRecord = double(stream.size()) / double(records);

    QElapsedTimer t;
    t.start();
    RecordFramer framer;
    long parsed = 0;
    double sum = 0;
    framer.feed(stream.constData(), stream.size(), [&](const QByteArray& r) {
        const DecodedRecord x = parseRecord(r);
        parsed += x.valid();
        sum += x.wert;
    });
    const double framerSecs = t.nsecsElapsed() / 1e9;

    V* v = new V;
    CallLog calls;
    FakeConditions conditions(*v, calls);
    long shown = 0;
    FakeSerialPort port;
    port.load(stream);
    struct CountingDisplay : ReceivePath::Display, WatcherBase {
        explicit CountingDisplay(long& n) : shown(n) {}
        void setReading(int, const QString&) override {}
        void reading(const Reading&) override { ++shown; }
        void setUnitLabels(const QString&) override {}
        void restartWatchdog() override {}
        long& shown;
    } display(shown);
    WatcherList watchers;
    watchers.add(&display);   // the reading fields
    ReceivePath path(*v, conditions, port, display, watchers);
    t.restart();
    path.onReceive();
    const double pathSecs = t.nsecsElapsed() / 1e9;

    // 10 bits per character on the line (start, 8 data, stop).
    const double lineRate = 1200.0 / 10.0 / bytesPerRecord;
    const double framerRate = parsed / framerSecs;
    const double pathRate = shown / pathSecs;
    std::printf("records: %ld (%.1f bytes each), checksum %.1f\n", parsed, bytesPerRecord, sum);
    std::printf("framer + parser:        %12.0f records/s  (%.3f us per record)\n", framerRate, 1e6 / framerRate);
    std::printf("ReceivePath (no window): %11.0f records/s  (%.3f us per record)\n", pathRate, 1e6 / pathRate);
    std::printf("1200-baud line carries:  %11.1f records/s; the instrument sends about 6 records/s\n", lineRate);
    std::printf("margin over the line:    framer+parser x%.0f, ReceivePath x%.0f\n", framerRate / lineRate, pathRate / lineRate);
    delete v;
    return 0;
}

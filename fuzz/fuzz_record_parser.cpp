// Fuzzes the receive path: arbitrary bytes through the record framer, the record parser
// and the whole ReceivePath over an in-memory port. Checks, besides "no crash, no hang,
// no undefined behaviour": the record buffer never passes 21 characters, a value field
// never passes 6, channels stay 0 or 1, and splitting the input anywhere changes nothing.

#include "base/core/V.h"
#include "base/core/Watcher.h"
#include "device/core/ReceivePath.h"
#include "device/core/RecordFramer.h"
#include "device/core/RecordParser.h"
#include "doubles/FakeSerialPort.h"
#include "doubles/FakeSubsystems.h"

#include <QList>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

#define FUZZ_CHECK(cond) \
    do {                 \
        if (!(cond)) std::abort(); \
    } while (0)


void checkReading(const QByteArray& record) {
    FUZZ_CHECK(record.size() <= RecordFramer::kMaxLength);
    const DecodedRecord r = parseRecord(record);
    FUZZ_CHECK(r.wertText.size() <= 6);
    FUZZ_CHECK(std::isfinite(r.wert));
    if (r.valid()) {
        FUZZ_CHECK(r.kanal == 0 || r.kanal == 1);
        FUZZ_CHECK(r.kanalModus == 1 || r.kanalModus == 2);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const qsizetype n = qsizetype(size);

    // Framer and parser, in one piece and split at a position taken from the input.
    RecordFramer whole;
    QList<QByteArray> expected;
    whole.feed(bytes, n, [&](const QByteArray& r) {
        expected << r;
        checkReading(r);
    });
    const qsizetype cut = n ? qsizetype(data[0]) % (n + 1) : 0;
    RecordFramer split;
    QList<QByteArray> got;
    auto sink = [&](const QByteArray& r) { got << r; };
    split.feed(bytes, cut, sink);
    split.feed(bytes + cut, n - cut, sink);
    FUZZ_CHECK(got == expected);
    FUZZ_CHECK(split.buffer() == whole.buffer());

    // The whole input as one record, whatever its length.
    const DecodedRecord r = parseRecord(QByteArray(bytes, n));
    FUZZ_CHECK(std::isfinite(r.wert));

    // The receive path with its shared state, through receive events and polling.
    static V* v = new V;
    static CallLog calls;
    static FakeConditions conditions(*v, calls);
    static FakeSerialPort port;
    static int shown = 0;
    // The fields and the watchers see only channel 1 or 2, and readings of at most 6 characters.
    struct Fields : ReceivePath::Display {
        void setReading(int k, const QString& t) override {
            FUZZ_CHECK(k == 0 || k == 1);
            FUZZ_CHECK(t.size() <= 6);
        }
        void setUnitLabels(const QString&) override {}
        void restartWatchdog() override {}
    };
    struct CountingDisplay : WatcherBase {
        void reading(const Reading& a) override {
            FUZZ_CHECK(a.kanal == 0 || a.kanal == 1);
            FUZZ_CHECK(a.text.size() <= 6);
            FUZZ_CHECK(std::isfinite(a.wert));
            ++shown;
        }
    };
    static Fields fields;
    static CountingDisplay display;
    static WatcherList watchers;
    watchers.add(&display);
    static ReceivePath path(*v, conditions, port, fields, watchers);
    v->DownloadLaeuft = n > 0 && (data[0] & 1);
    v->MessungLaeuft = n > 0 && (data[0] & 2);
    port.load(QByteArray(bytes, n));
    if (n > 0 && (data[0] & 4)) {
        port.setReceiveThreshold(0);
        for (qsizetype guard = 0; port.inBufferCount() > 0; ++guard) {
            FUZZ_CHECK(guard <= n);   // every call reads at least one character
            path.receiveChars();
        }
        port.setReceiveThreshold(1);
    } else {
        path.onReceive();
    }
    FUZZ_CHECK(port.inBufferCount() == 0);
    FUZZ_CHECK(port.receiveThreshold() == 1);
    FUZZ_CHECK(v->EmpfangsSatz.size() <= RecordFramer::kMaxLength);
    FUZZ_CHECK(v->AktKanal == 0 || v->AktKanal == 1);
    if (n > 0 && (data[0] & 8)) path.clearReceive();
    return 0;
}

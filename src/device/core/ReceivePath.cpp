#include "device/core/ReceivePath.h"

#include "base/core/Conditions.h"
#include "base/core/Watcher.h"
#include "base/core/V.h"
#include "platform/SerialPort.h"
#include "platform/TextCodec.h"

ReceivePath::ReceivePath(V& v, Conditions& conditions, SerialPort& port, Display& display, Watcher& watchers)
    : v_(v), conditions_(conditions), port_(port), display_(display), watchers_(watchers) {}

void ReceivePath::onReceive() {
    port_.setReceiveThreshold(0);
    // Characters came: the watchdog starts anew, once for the whole chunk (restarting a
    // timer moves the event loop's next deadline, which is worth doing once a wake-up).
    display_.restartWatchdog();
    // A chunk may hold several records and the reading stops at every line end: go on
    // until nothing is waiting, so that no finished record waits for the next chunk.
    do {
        takeChars();
    } while (port_.inBufferCount() > 0);
    port_.setReceiveThreshold(1);
}

void ReceivePath::receiveChars() {
    display_.restartWatchdog();
    takeChars();
}

void ReceivePath::takeChars() {
    while (port_.inBufferCount() > 0) {
        const int c = port_.readChar();
        if (c < 0) break;
        const RecordFramer::Step step = framer_.push(static_cast<unsigned char>(c));
        if (step == RecordFramer::Step::Pause) break;
        if (step == RecordFramer::Step::Record) {
            applyReading(::parseRecord(framer_.record()));
            dropRecord();
            return;
        }
    }
    // The record being assembled, for whoever looks at the shared state.
    v_.EmpfangsSatz = TextCodec::FromCp1252(framer_.buffer());
}

void ReceivePath::applyReading(const DecodedRecord& r) {
    if (!r.valid()) {
        watchers_.invalidRecord();
        return;
    }
    // While the instrument memory is downloaded the reading fields stay as they are.
    const bool show = !v_.DownloadLaeuft;
    if (show) {
        if (r.kind == RecordKind::TE1) display_.setReading(1, QString());
        if (r.kind == RecordKind::TE2) display_.setReading(0, QString());
    }
    if (!r.hasNumber) {
        // A value field without a number (noise, "----") is no reading: the field shows it
        // as received, nothing is stored, taken or checked, and it counts as invalid.
        if (show) display_.setReading(r.kanal, TextCodec::FromCp1252(r.wertText));
        watchers_.invalidRecord();
        return;
    }
    v_.AktKanal = r.kanal;
    if (r.fahrenheit == v_.Celsius) {
        v_.Celsius = !r.fahrenheit;
        showUnit();
    }
    Reading a;
    a.kanal = r.kanal;
    a.wert = r.wert;
    a.kanalModus = r.kanalModus;
    a.text = TextCodec::FromCp1252(r.wertText);
    a.celsius = v_.Celsius;
    a.time = QDateTime::currentDateTimeUtc();   // no time-zone look-up per record
    if (r.kanal >= 0 && r.kanal < 2) last_[size_t(r.kanal)] = r.wert;
    if (taker_ || !show) {       // the download takes it alone
        if (taker_) taker_->takeReading(a);
        return;
    }
    if (run_) run_->takeReading(a);
    watchers_.reading(a);
    // The check clears the monitoring entries when it fires: what earlier records met is
    // kept here, so the watchers hear which thresholds were crossed.
    const bool before[2] = {v_.BedingungErfuellt[4], v_.BedingungErfuellt[5]};
    if (conditions_.CheckUeberwachung(last_)) {
        conditions_.AlarmUeberwachung();
        ConditionHit t;
        t.kind = ConditionKind::Watch;
        for (int ch = 0; ch < 2; ++ch) {   // the monitoring thresholds (entries 4 and 5)
            const int mode = v_.TriggerModus[4 + ch];
            const double threshold = v_.Schwelle[4 + ch];
            const bool now = ch == r.kanal && ((mode == 2 && r.wert > threshold) || (mode == 1 && r.wert < threshold));
            t.kanal[ch] = mode != 0 && (before[ch] || now);
            t.over[ch] = mode == 2;
            t.threshold[ch] = threshold;
        }
        t.celsius = v_.Celsius;
        t.time = a.time.toLocalTime();
        watchers_.conditionMet(t);
    }
}

void ReceivePath::showUnit() {
    display_.setUnitLabels(v_.Celsius ? QStringLiteral("°C") : QStringLiteral("°F"));
    v_.EinheitText = v_.Celsius ? QStringLiteral(" °C") : QStringLiteral(" °F");
}

void ReceivePath::clearReceive() {
    port_.clearInput();
    dropRecord();
}

void ReceivePath::dropRecord() {
    framer_.clear();
    v_.EmpfangsSatz.clear();
}

#include "device/core/ReceivePath.h"

#include "app/core/Ops.h"
#include "app/core/V.h"
#include "platform/SerialPort.h"
#include "platform/TextCodec.h"

ReceivePath::ReceivePath(V& v, Ops& ops, SerialPort& port, Display display)
    : v_(v), ops_(ops), port_(port), display_(std::move(display)) {}

void ReceivePath::onReceive() {
    port_.setReceiveThreshold(0);
    // A chunk may hold several records and the reading stops at every line end: go on
    // until nothing is waiting, so that no finished record waits for the next chunk.
    do {
        receiveChars();
    } while (port_.inBufferCount() > 0);
    port_.setReceiveThreshold(1);
}

void ReceivePath::receiveChars() {
    callOp(display_.restartWatchdog);
    syncFramerFromState();
    while (port_.inBufferCount() > 0) {
        const int c = port_.readChar();
        if (c < 0) break;
        const RecordFramer::Step step = framer_.push(static_cast<unsigned char>(c));
        if (step == RecordFramer::Step::Pause) break;
        if (step == RecordFramer::Step::Record) {
            v_.EmpfangsSatz = TextCodec::FromCp1252(framer_.record());
            parseRecord();
            v_.EmpfangsSatz.clear();
            mirror_.clear();
            framer_.clear();
            return;
        }
    }
    syncStateFromFramer();
}

void ReceivePath::parseRecord() {
    applyReading(::parseRecord(TextCodec::ToCp1252(v_.EmpfangsSatz)));
}

void ReceivePath::applyReading(const Reading& r) {
    if (!r.valid()) return;
    // While the instrument memory is downloaded the reading fields stay as they are.
    if (!v_.DownloadLaeuft) {
        if (r.kind == RecordKind::TE1) callOp(display_.setMessWert, 1, QString());
        if (r.kind == RecordKind::TE2) callOp(display_.setMessWert, 0, QString());
    }
    v_.AktKanal = r.kanal;
    if (v_.MessungLaeuft) v_.KanalModus = r.kanalModus;
    if (r.fahrenheit == v_.Celsius) {
        v_.Celsius = !r.fahrenheit;
        showUnit();
    }
    v_.WertText = TextCodec::FromCp1252(r.wertText);
    v_.AktWert[r.kanal] = r.wert;
    if (!v_.DownloadLaeuft) {
        callOp(display_.setMessWert, r.kanal, v_.WertText);
        if (ops_.CheckUeberwachung && ops_.CheckUeberwachung()) callOp(ops_.AlarmUeberwachung);
    }
    v_.WertEmpfangen[r.kanal] = true;
}

void ReceivePath::showUnit() {
    callOp(display_.setUnitLabels, v_.Celsius ? QStringLiteral("°C") : QStringLiteral("°F"));
    v_.EinheitText = v_.Celsius ? QStringLiteral(" °C") : QStringLiteral(" °F");
}

void ReceivePath::clearReceive() {
    port_.clearInput();
    dropRecord();
}

void ReceivePath::dropRecord() {
    framer_.clear();
    v_.EmpfangsSatz.clear();
    mirror_.clear();
}

// EmpfangsSatz belongs to the shared state; should anyone have changed it since this
// class last wrote it, the framer continues from what it holds now.
void ReceivePath::syncFramerFromState() {
    if (v_.EmpfangsSatz != mirror_) {
        framer_.setBuffer(TextCodec::ToCp1252(v_.EmpfangsSatz));
        mirror_ = v_.EmpfangsSatz;
    }
}

void ReceivePath::syncStateFromFramer() {
    v_.EmpfangsSatz = TextCodec::FromCp1252(framer_.buffer());
    mirror_ = v_.EmpfangsSatz;
}

#pragma once
// Shared scaffolding of the run benchmarks: a main window with the run on it, stand-ins
// for the platform and for the other subsystems (the values file is a real
// file, written and flushed record by record), and an instrument that puts a reading into
// the shared state at a fixed pace, as the receive path does.

#include "base/core/Context.h"
#include "base/core/NumText.h"
#include "base/forms/FrmMain.h"
#include "measurement/core/RunEngine.h"
#include "measurement/forms/RunController.h"
#include "device/core/SilenceWatch.h"
#include "base/forms/WindowControl.h"
#include "doubles/TestContext.h"

#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

namespace bench {

// Waits on the event loop until the run that a start command began has ended.
inline void waitForEnd(RunEngine& e) {
    if (!e.active()) return;
    QEventLoop loop;
    QObject::connect(&e, &RunEngine::ended, &loop, &QEventLoop::quit);
    loop.exec();
}

// The other subsystems as a run needs them, doing nothing beyond the shared flags, so the
// figures are the run's own.
struct Silence : Parameter, Conditions, CurveDisplay, Receiver, Statistics {
    explicit Silence(V& vv) : v(vv) {}
    void ReadParameter() override {}
    void SetStartJetzt() override {}
    bool CheckStartDatum() override { return false; }
    bool CheckStartZeit() override { return false; }
    bool InitBedingungen() override { return true; }
    bool CheckStartBedingung(const ChannelValues&) override { return false; }
    bool CheckStopBedingung(const ChannelValues&) override { return false; }
    bool CheckUeberwachung(const ChannelValues&) override { return false; }
    void AlarmStart() override {}
    void AlarmStop() override {}
    void AlarmUeberwachung() override {}
    void ClearKurve() override {}
    void DrawAchsen() override {}
    void DrawWert(int, double) override {}
    void DrawKurve() override {}
    void ShowKurve() override {}
    void DrawCurve() override {}
    void ShowCursor() override {}
    void ShowUnit() override {}
    void ClearReceive() override {}
    void ReceiveChars() override {}
    void setReadingTaker(ReadingTaker*) override {}
    void setRun(ReadingTaker* r) override { run = r; }
    ReadingTaker* run = nullptr;   // the run engine, handed each reading of the instrument
    void ResetStatistik() override {}
    void UpdateStatistik(int, double) override {}
    void ShowStatistik(int) override {}
    QString FormatZeit(int32_t t) override { return QString::number(t); }
    V& v;
};

// The values file is a real file, written and flushed record by record.
struct BenchFiles : SeriesFiles {
    explicit BenchFiles(V& vv) : v(vv) {}
    int WriteHedFile() override {
        QFile f(v.BasisName + QStringLiteral("HED"));
        if (!f.open(QIODevice::WriteOnly)) return -1;
        f.write(QByteArray::number(v.AnzMesswerte) + "\r\n");
        return 0;
    }
    int ReadHedFile() override { return -1; }
    int OpenDatFile(int mode) override {
        dat.close();
        dat.setFileName(v.DatName);
        return dat.open(mode == DatAnhaengen ? QIODevice::WriteOnly | QIODevice::Append
                                             : QIODevice::WriteOnly | QIODevice::Truncate)
                   ? 0 : -1;
    }
    int WriteValue(int slot) override { return writeOut(slot, v.AktWert[slot]); }
    int writeOut(int slot, double wert) {
        const QByteArray rec = QByteArray::number(slot) + ',' + NumText::Plain(wert).toLatin1() + "\r\n";
        if (dat.write(rec) != rec.size() || !dat.flush()) return -1;
        ++records;
        if (afterWrite) afterWrite();
        return 0;
    }
    void CloseDatFile() override { dat.close(); }
    WriteError WriteRecordedValue(const RecordedValue& m) override {
        for (int slot = 0; slot < 2; ++slot)
            if (m.has[slot] && writeOut(slot, m.wert[slot]) != 0) return WriteError::Dat;
        return WriteError::NoError;
    }
    void LoadValues() override {}
    void ShowMessreihe() override {}
    void HideMessreihe() override {}
    V& v;
    QFile dat;
    long records = 0;
    std::function<void()> afterWrite;
};

struct Bench {
    Bench() {
        v.BasisName = dir.filePath(QStringLiteral("bench."));
        v.DatName = dir.filePath(QStringLiteral("bench.DAT"));
        v.DateiOffen = true;
        v.ZeitSchritt = 1;
        instrument.setTimerType(Qt::PreciseTimer);
        QObject::connect(&instrument, &QTimer::timeout, [this] {
            Reading a;
            a.wert = 20.0 + (next++ % 50) * 0.1;
            if (silence.run) silence.run->takeReading(a);
            watch.reading(a);
        });
    }
    // The run on the main window: its buttons, MessTimer and the window's own operations.
    void install() {
        run = std::make_unique<RunController>(
            RunEngine::Partner{v, t.msg, window, silence, files, silence, silence, silence, silence, watchers, watch},
            window, w, t.clock);
    }
    RunEngine& engine() { return run->engine(); }

    TestContext t;   // the platform doubles; the instrument is silent on the port
    V& v = t.v;
    Context& ctx = t.ctx;
    QTemporaryDir dir;
    FrmMain w;
    WindowControl window{v, w};
    Silence silence{v};
    BenchFiles files{v};
    WatcherList watchers;   // nobody watches
    SilenceWatch watch{t.clock, v, watchers, 5000};
    std::unique_ptr<RunController> run;
    QTimer instrument;
    long next = 0;
    long& records = files.records;
    std::function<void()>& afterWrite = files.afterWrite;
};

}  // namespace bench

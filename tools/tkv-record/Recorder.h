#pragma once
// tkv-record put together: the second composition root beside the program's Program. It
// builds the run engine, the download, the receive path with its reconnect, the conditions,
// the statistics and the series files from the same core classes, over stand-ins for the
// window (RecordParts.h) and the Qt serial port and settings store. What the user reads
// comes from RecordOutput, a watcher on the recorder's list: stdout (one line per
// measurement, or a progress bar on a terminal) and stderr (status changes, the link,
// messages).

#include "RecordOutput.h"
#include "RecordOptions.h"
#include "RecordParts.h"
#include "RecordSeries.h"

#include "base/core/Watcher.h"
#include "base/core/Context.h"
#include "base/core/Messages.h"
#include "base/core/V.h"
#include "device/core/DownloadEngine.h"
#include "device/core/ReceivePath.h"
#include "device/core/ReceivePathReconnect.h"
#include "device/core/SigrokModule.h"
#include "device/core/SigrokType.h"
#include "device/core/SilenceWatch.h"
#include "measurement/core/ConditionCheck.h"
#include "measurement/core/RunEngine.h"
#include "measurement/core/StatisticsCalculator.h"
#include "platform/Clock.h"
#include "platform/qt/QtSerialPort.h"

#include <QDateTime>
#include <QObject>
#include <cstdio>
#include <memory>
#include <optional>

class Recorder : public QObject {
    Q_OBJECT
public:
    // store: the per-user settings store (read only through an overlay); clock: every
    // timer, wait and time stamp of the recorder (the real QtClock in tkv-record).
    Recorder(const RecordOptions& opt, SettingsStore& store, Clock& clock, QObject* parent = nullptr);
    ~Recorder() override;

    // Begins the recording or download and returns; `done` tells its exit code
    // (RecordExit) when it is over, at once when a check fails.
    void start();
    // SIGINT / SIGTERM: ends a run like "Stop", a download like "Abbrechen", and any
    // waiting before them without writing.
    void end();

signals:
    void done(int code);

public:

    // The shared state, read by watchers such as the live service.
    const V& v() const { return v_; }
    // Who hears of the link and the run besides the recorder's own lines.
    WatcherList& watchers() { return watchers_; }
    // The instrument's port (open while the recorder listens to it).
    const SerialPort& port() const { return port_; }

private:
    int runChecks();            // series and options; RecordExit::Ok or Arguments
    // Opens the port, or waits for it (a try a second, up to --wait-port); then take.
    void openPort();
    void portAttempt();
    // The same for a sigrok type: looks for the instrument on its port and starts it.
    void trySigrok(bool first);
    void waitForPort(bool first, const QString& reason);
    // The instrument's acquisition ended by itself (its port went away): it is opened
    // again every 2 s while the run goes on, with the same channels.
    void sigrokLost(const QString& reason);
    void retrySigrok();
    bool startSigrok(std::unique_ptr<SigrokInstrument> g, QString& error);
    // The series' files are there: the run or the download begins.
    void take();
    void measure();
    void startDownload();
    // The run or the download has ended: its exit code.
    void taken(bool download);
    void endWith(int code);
    // The steps of runChecks in their order: the exit code a step fails with, none when it passes.
    std::optional<int> checkSeries();         // the series' folder and files
    std::optional<int> checkOptionFields();   // interval, count and time-out of the options
    std::optional<int> checkStartTime();      // --start
    std::optional<int> checkInstrument();     // the instrument type and its port
    std::optional<int> checkSigrok();         // --sigrok: the module and the driver
    // `text` into field f and the program's check on it; `check` returns true when it
    // refused the text with a message of its own.
    std::optional<int> checkField(Field f, const QString& text, const std::function<bool()>& check,
                                   const QString& message);

    RecordOptions opt_;
    Clock& clock_;
    std::unique_ptr<V> vHolder_;
    V& v_;
    RecordOutput output_;
    WatcherList watchers_;
    ConsoleDialogs dialogs_;
    Messages msg_;
    ConsoleShell shell_;
    NoClipboard storage_;
    RecordSettings settings_;
    QtSerialPort port_;
    Context ctx_;
    RecordWindow window_;
    HeadlessViews withoutWindow_;
    RecordParameter parameter_;
    StatisticsCalculator statistics_;
    RecordSeries files_;
    ConditionCheck conditions_;
    ReceivePath receive_;
    ReceivePathReconnect reconnect_;
    SilenceWatch silence_;
    HeadlessCurve curve_;
    // MessTimer, Timer1; every 10 s while a timed start waits; a port try a second.
    std::unique_ptr<ClockTimer> messTimer_, timer1_, tmMinute_, portTimer_;
    RunEngine run_;
    DownloadEngine download_;
    // A sigrok type (--sigrok): the module, the type, and the instrument while it measures
    // (last, so that its thread has ended before anything it hands readings to goes).
    SigrokModule* sigrokModule_ = nullptr;
    SigrokType sigrok_;
    SigrokFeed sigrokFeed_;
    std::unique_ptr<SigrokInstrument> device_;
    std::unique_ptr<ClockTimer> retryTimer_;    // the reopening after the port went away

    bool fresh_ = false;        // the series does not exist yet
    bool ended_ = false;        // SIGINT / SIGTERM arrived
    bool done_ = false;         // the exit code is told
    bool waitsForPort_ = false;
    std::int64_t portSinceMs_ = 0;
    int errorBefore_ = 0;       // the critical messages before the run or download

public:
    // For the tests: where the lines go.
    std::FILE*& off = output_.off;
    std::FILE*& error = output_.error;
};

#pragma once
// The other subsystems faked for the run and download tests: each records its call; the
// values file and the header go to a temporary folder, one record per WriteValue, flushed,
// as the real writer does. An "instrument" hands readings to the run the way the receive
// path does, driven by a timer.

#include "base/core/NumText.h"
#include "device/core/DownloadEngine.h"
#include "doubles/FakeSubsystems.h"
#include "doubles/TestContext.h"
#include "device/core/SilenceWatch.h"
#include "measurement/core/RunEngine.h"
#include "platform/Clock.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

struct RunFakes {
    // clock: the run's clock, which the silence watch shares.
    RunFakes(TestContext& t, Clock& clock)
        : tc(t), window(t.v, calls), parameter(calls), files(t.v, calls), conditions(t.v, calls), curve(calls),
          receive(t.v, t.port, calls), statistics(calls), silence(clock, t.v, watchers, 5000) {
        watchers.add(&silence);
    }
    explicit RunFakes(TestContext& t) : RunFakes(t, t.clock) {}

    // The partners of a run engine and of a download engine over these fakes.
    RunEngine::Partner runPartner() {
        return {tc.v, tc.msg, window, parameter, files, conditions, curve, receive, statistics, watchers, silence};
    }
    DownloadEngine::Partner downloadPartner() { return {tc.v, tc.msg, window, parameter, files, receive}; }

    TestContext& tc;
    CallLog calls;
    FakeHauptfenster window;
    FakeParameter parameter;
    FakeSeriesFiles files;
    FakeConditions conditions;
    FakeCurve curve;
    FakeReceiver receive;
    FakeStatistics statistics;
    WatcherList watchers;   // the tests add theirs
    SilenceWatch silence;          // on the list: hears the readings the list is told

    // Short names for what the tests look at and set.
    QStringList& log = calls.log;
    const QString& datPath = files.datPath;
    const QString& hedPath = files.hedPath;
    QList<int>& hedCounts = files.hedCounts;
    int& writesBeforeFailure = files.writesBeforeFailure;
    bool& hedFails = files.hedFails;
    QList<int>& failingOpenModes = files.failingOpenModes;
    bool& startCondition = conditions.startCondition;
    std::function<bool()>& checkStart = conditions.checkStart;
    std::function<bool()>& checkStop = conditions.checkStop;

    QStringList datLines() const { return files.datLines(); }
    int count(const QString& call) const { return calls.count(call); }
};

// An instrument that sends a reading (or a pair of readings) every `ms` through the fake
// receive path, which hands each to the run (or the download); each reading is told to
// `ear` when one is set. Values count up from `start` by 1. On a run's clock it sends on
// that clock, else on real time.
struct FakeInstrument {
    FakeInstrument(FakeReceiver& e, int channels, int ms, double start = 20.0, Clock* clock = nullptr)
        : receive(e), twoChannel(channels == 2), next(start) {
        timer.ms = ms;
        timer.q.setInterval(ms);
        QObject::connect(&timer.q, &QTimer::timeout, [this] { send(); });
        if (clock) {
            timer.w = clock->timer();
            timer.w->expired = [this] {
                timer.w->start(timer.ms);
                send();
            };
        }
    }
    void send() {
        if (silent) return;
        if (twoChannel) {
            record(0, next);
            record(1, next + 100);
        } else {
            record(kanal, next);
        }
        next += 1;
        if (afterSend) afterSend();
    }
    void record(int ch, double value) {
        Reading a;
        a.kanal = ch;
        a.wert = value;
        a.kanalModus = twoChannel ? 2 : 1;
        receive.deliver(a);
        if (ear) ear->reading(a);
    }
    FakeReceiver& receive;
    Watcher* ear = nullptr;
    bool twoChannel;
    int kanal = 0;
    double next;
    bool silent = false;
    std::function<void()> afterSend;
    // Every `ms`, on real time or on the run's clock.
    struct Tick {
        int ms = 0;
        QTimer q;
        std::unique_ptr<ClockTimer> w;
        void start() { w ? w->start(ms) : q.start(); }
        void stop() { w ? w->stop() : q.stop(); }
    } timer;
};

// Timing of the measuring interval over a long run at 0.1 s: how late each MessTimer event
// comes against its place on the grid (median and worst), how far the last one is off
// after all intervals (drift), and the latency from the due event to the value record
// written and flushed on disk.
// Usage: bench_run_timing [intervals]   (default 1000)

#include "bench_run_common.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
double median(std::vector<double> x) {
    if (x.empty()) return 0;
    std::sort(x.begin(), x.end());
    return x[x.size() / 2];
}
double worst(const std::vector<double>& x) {
    double w = 0;
    for (double d : x) w = std::max(w, std::abs(d));
    return w;
}
}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int intervals = argc > 1 ? std::max(2, std::atoi(argv[1])) : 1000;

    bench::Bench b;
    RunEngine* engine = nullptr;
    std::vector<double> errorMs;     // event time minus its grid time
    std::vector<double> latencyMs;   // due event to record flushed
    QElapsedTimer sinceDue;
    // Connected before the run is installed, so this sees each event before the engine
    // moves on to the next grid point.
    QObject::connect(b.w.MessTimer, &QTimer::timeout, [&] {
        if (!engine || !b.v.MessungLaeuft) return;
        errorMs.push_back(engine->runClock().nsecsElapsed() / 1e6 - double(engine->nextDueMs()));
        sinceDue.start();
    });
    b.afterWrite = [&] { latencyMs.push_back(sinceDue.nsecsElapsed() / 1e6); };
    b.install();
    engine = &b.engine();

    b.v.IntervallZeit = 0.1;
    b.v.AnzMesswerte = intervals - 1;
    b.w.cmdMessung_Start->setEnabled(true);
    b.instrument.start(20);           // always a fresh reading when a value falls due
    b.w.cmdMessung_Start->click();
    bench::waitForEnd(b.engine());

    std::printf("run at 0.1 s interval: %zu MessTimer events, %ld values written\n", errorMs.size(), b.records);
    std::printf("event lateness against the grid: median %.3f ms, worst %.3f ms\n", median(errorMs), worst(errorMs));
    if (!errorMs.empty())
        std::printf("drift: event %zu is %.3f ms off its grid time (%.1f s after the start)\n", errorMs.size(),
                    errorMs.back(), (1000.0 + 100.0 * double(errorMs.size() - 1)) / 1000.0);
    std::printf("due event to record on disk: median %.3f ms, worst %.3f ms\n", median(latencyMs), worst(latencyMs));
    return 0;
}

// CPU time of the program during a run at 1 s interval: the run waits on the event loop
// between values, so the process should use next to nothing of a core.
// Usage: bench_run_cpu [--xcb] [seconds]   (default 60; --xcb: on a real X server, Xvfb)

#include "bench_run_common.h"
#include "bench_xcb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
}  // namespace

int main(int argc, char** argv) {
    bench::xcbWennGewuenscht(argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 60;

    bench::Bench b;
    b.install();
    b.v.IntervallZeit = 1;
    b.v.AnzMesswerte = seconds - 1;   // AnzMesswerte + 1 values, the first after 1 s
    b.w.cmdMessung_Start->setEnabled(true);
    b.w.show();                       // the run turns to the page "Grafik"
    b.instrument.start(167);          // an instrument sending six records a second

    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    b.w.cmdMessung_Start->click();    // returns when the run has ended
    const double cpu = cpuSeconds() - cpu0;
    const double secs = wall.nsecsElapsed() / 1e9;

    std::printf("run at 1 s interval (%s, curve page shown): %ld values in %.1f s wall time\n",
                qPrintable(QGuiApplication::platformName()), b.records, secs);
    std::printf("CPU time: %.3f s = %.4f of one core (%.2f %%)\n", cpu, cpu / secs, 100.0 * cpu / secs);
    return 0;
}

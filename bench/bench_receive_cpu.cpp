// CPU time of the receiving process while tkv-sim streams two-channel records into a pty:
// the real serial port, the receive path and the main window (offscreen), for N seconds
// (first argument, default 60; second argument the simulator's interval, default 1 s;
// 0.333 gives the 6 records a second of a real instrument). "--xcb" first measures on a
// real X server (Xvfb) instead of offscreen. Then, for comparison, the same process with two
// plain line edits changed as often by a timer (the floor), and the same window woken by
// that timer without a change (what the event loop and the window system cost by
// themselves). Each figure also says how much of it the kernel spent.
#include "bench_receive_rig.h"
#include "bench_xcb.h"
#include "platform/qt/X11Updates.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <sys/resource.h>

namespace {
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
double sysSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}
// The times the main thread went to sleep and was woken: each wake-up costs the caches and
// the scheduler as much again as the little work the program then does.
long wakeUps() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_nvcsw;
}
void printWakeUps(long n, double cpu, double elapsed) {
    std::printf("  main thread woken %.2f times a second, %.0f us of CPU time per wake-up\n", n / elapsed,
                n ? cpu * 1e6 / n : 0.0);
}
}  // namespace

int main(int argc, char** argv) {
    bench::xcbIfWanted(argc, argv);
    SmallScreenUpdates();   // as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    const QString interval = argc > 2 ? QString::fromLatin1(argv[2]) : QStringLiteral("1");

    QProcess sim;
    sim.start(QStringLiteral(TKV_BIN_DIR "/tkv-sim"),
              {"--kind", "TD", "--interval", interval, "--wave", "sine", "--noise", "0.1"});
    if (!sim.waitForReadyRead(5000)) {
        std::fprintf(stderr, "tkv-sim did not start (%s)\n", TKV_BIN_DIR "/tkv-sim");
        return 1;
    }
    const QString device = QString::fromLatin1(sim.readLine().trimmed());
    BenchReceiveRig rig;
    if (!rig.open(device)) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(device), qPrintable(rig.port.errorText()));
        return 1;
    }
    rig.w.show();

    // The first two seconds (the window's first paint, fonts, the port's first bytes) are
    // not counted: the figure is the steady cost of receiving.
    double cpu0 = 0, sys0 = 0;
    long records0 = 0, wake0 = 0;
    QElapsedTimer wall;
    QTimer::singleShot(2000, Qt::PreciseTimer, &app, [&] {
        cpu0 = cpuSeconds();
        sys0 = sysSeconds();
        records0 = rig.records;
        wake0 = wakeUps();
        wall.start();
        QTimer::singleShot(int(seconds * 1000), Qt::PreciseTimer, &app, &QCoreApplication::quit);
    });
    app.exec();
    const double cpu = cpuSeconds() - cpu0;
    const double sys = sysSeconds() - sys0;
    const double elapsed = wall.nsecsElapsed() / 1e9;
    const long wakes = wakeUps() - wake0;
    rig.records -= records0;
    rig.port.close();
    sim.terminate();
    sim.waitForFinished(5000);

    std::printf("streamed %.1f s from tkv-sim (TD pairs every %s s, %s): %ld records received\n", elapsed,
                qPrintable(interval), qPrintable(QGuiApplication::platformName()), rig.records);
    std::printf("CPU time of the receiving process: %.3f s = %.4f of one core (%.1f us per record)\n", cpu, cpu / elapsed,
                rig.records ? cpu * 1e6 / rig.records : 0.0);
    std::printf("  of which in the kernel: %.3f s\n", sys);
    printWakeUps(wakes, cpu, elapsed);

    // For comparison on the same machine and window system: two plain line edits in a plain
    // window, their texts changed by a timer as often as the readings change above.
    rig.w.hide();
    QWidget plain;
    QLineEdit a(&plain), b(&plain);
    a.setGeometry(10, 10, 80, 22);
    b.setGeometry(100, 10, 80, 22);
    plain.resize(200, 60);
    plain.show();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    int n = 0;
    QObject::connect(&tick, &QTimer::timeout, &app, [&] {
        ++n;
        a.setText(QString::number(20.0 + (n % 100) * 0.1, 'f', 1));
        b.setText(QString::number(10.0 + (n % 50) * 0.1, 'f', 1));
    });
    tick.start(std::max(1, int(interval.toDouble() * 1000)));
    int n0 = 0;
    QTimer::singleShot(2000, Qt::PreciseTimer, &app, [&] {
        cpu0 = cpuSeconds();
        sys0 = sysSeconds();
        n0 = n;
        wake0 = wakeUps();
        wall.start();
        QTimer::singleShot(int(seconds * 1000), Qt::PreciseTimer, &app, &QCoreApplication::quit);
    });
    app.exec();
    const double cpuPlain = cpuSeconds() - cpu0;
    const double sysPlain = sysSeconds() - sys0;
    const double elapsedPlain = wall.nsecsElapsed() / 1e9;
    const long wakesPlain = wakeUps() - wake0;
    std::printf("two plain QLineEdits set by a timer every %s s (%d updates), no port: %.4f of one core\n",
                qPrintable(interval), n - n0, cpuPlain / elapsedPlain);
    std::printf("  CPU time %.3f s, of which in the kernel: %.3f s\n", cpuPlain, sysPlain);
    printWakeUps(wakesPlain, cpuPlain, elapsedPlain);

    // The event loop's own share of that: the same window and timer, the texts left alone.
    bool still = true;
    QObject::disconnect(&tick, nullptr, nullptr, nullptr);
    QObject::connect(&tick, &QTimer::timeout, &app, [&] { still = !still; });
    QTimer::singleShot(2000, Qt::PreciseTimer, &app, [&] {
        cpu0 = cpuSeconds();
        wake0 = wakeUps();
        wall.start();
        QTimer::singleShot(int(seconds * 1000), Qt::PreciseTimer, &app, &QCoreApplication::quit);
    });
    app.exec();
    const double cpuIdle = cpuSeconds() - cpu0;
    const double elapsedIdle = wall.nsecsElapsed() / 1e9;
    std::printf("the same window woken by the timer, texts unchanged: %.4f of one core\n", cpuIdle / elapsedIdle);
    printWakeUps(wakeUps() - wake0, cpuIdle, elapsedIdle);
    return 0;
}

// CPU time of the program during a run at 1 s interval: the run waits on the event loop
// between values, so the process should use next to nothing of a core.
// Usage: bench_run_cpu [--xcb] [seconds]   (default 60; --xcb: on a real X server, Xvfb)
//
// Four cases: the run engine alone on the main window (the other subsystems stand-ins),
// the whole program (composition root, real serial port, receive path, curve,
// statistics and files) while tkv-sim sends six records a second on a pty, the engine
// alone beside two plain line edits set as often as the pairs come (what showing the
// readings costs at the least on this machine and window system), and the run's two
// files alone (a record of the values file and a line of the time-stamp file, each
// written and synced once a second, as the run writes them), the least a run costs.

#include "bench_run_common.h"
#include "bench_xcb.h"
#include "platform/qt/X11Updates.h"

#include "app/forms/Program.h"
#include "base/core/RecordedValue.h"
#include "files/core/TimeStamps.h"
#include "files/core/ValuesFile.h"
#include "platform/SettingsStore.h"
#include "platform/qt/QtSerialPort.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The times the main thread went to sleep and was woken.
long wakeUps() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_nvcsw;
}

struct Figure {
    double cpu0 = cpuSeconds();
    long wake0 = wakeUps();
    QElapsedTimer wall;
    Figure() { wall.start(); }
    void print(const char* what, long values, const char* shown = "curve page shown") const {
        const double cpu = cpuSeconds() - cpu0;
        const double secs = wall.nsecsElapsed() / 1e9;
        const long wakes = wakeUps() - wake0;
        std::printf("%s (%s, %s): %ld values in %.1f s wall time\n", what,
                    qPrintable(QGuiApplication::platformName()), shown, values, secs);
        std::printf("  CPU time: %.3f s = %.4f of one core (%.2f %%)\n", cpu, cpu / secs, 100.0 * cpu / secs);
        std::printf("  main thread woken %.2f times a second, %.0f us of CPU time per wake-up\n", wakes / secs,
                    wakes ? cpu * 1e6 / wakes : 0.0);
    }
};

void engineAlone(int seconds) {
    bench::Bench b;
    b.install();
    b.v.IntervallZeit = 1;
    b.v.AnzMesswerte = seconds - 1;   // AnzMesswerte + 1 values, the first after 1 s
    b.w.cmdMessung_Start->setEnabled(true);
    b.w.show();                       // the run turns to the page "Grafik"
    b.instrument.start(167);          // an instrument sending six records a second
    const Figure f;
    b.w.cmdMessung_Start->click();    // returns when the run has begun
    bench::waitForEnd(b.engine());
    f.print("run engine alone at 1 s interval", b.records);
}

// The least the whole program can cost beyond the engine while the instrument sends: the run
// engine alone as above and, in a window of their own, two plain line edits set by a timer
// as often as tkv-sim's pairs come (three a second), as a program that shows each reading
// must do at the least. Each update is a wake-up of its own, as each pair from the port is.
void engineWithPlainFields(int seconds) {
    bench::Bench b;
    b.install();
    b.v.IntervallZeit = 1;
    b.v.AnzMesswerte = seconds - 1;
    b.w.cmdMessung_Start->setEnabled(true);
    b.w.show();
    b.instrument.start(167);
    QWidget plain;
    QLineEdit x(&plain), y(&plain);
    x.setGeometry(10, 10, 80, 22);
    y.setGeometry(100, 10, 80, 22);
    plain.resize(200, 60);
    plain.show();
    QTimer pairs;
    pairs.setTimerType(Qt::PreciseTimer);
    int n = 0;
    QObject::connect(&pairs, &QTimer::timeout, [&] {
        ++n;
        x.setText(QString::number(20.0 + (n % 100) * 0.1, 'f', 1));
        y.setText(QString::number(10.0 + (n % 50) * 0.1, 'f', 1));
    });
    pairs.start(333);
    const Figure f;
    b.w.cmdMessung_Start->click();
    bench::waitForEnd(b.engine());
    f.print("run engine alone plus two plain QLineEdits set 3 times a second (the floor of showing the readings)",
            b.records);
}

// The whole program as main() composes it, over the platform doubles for dialogs, shell
// and clipboard; the port is the real one on tkv-sim's pty.
int wholeProgram(int seconds) {
    QProcess sim;
    sim.start(QStringLiteral(TKV_BIN_DIR "/tkv-sim"),
              {"--kind", "TD", "--interval", "0.333", "--wave", "sine", "--noise", "0.1"});
    if (!sim.waitForReadyRead(5000)) {
        std::fprintf(stderr, "tkv-sim did not start (%s)\n", TKV_BIN_DIR "/tkv-sim");
        return 1;
    }
    const QString device = QString::fromLatin1(sim.readLine().trimmed());

    BasicTestContext<QtSerialPort> t;
    QTemporaryDir dir;
    t.settings.write(Settings::General, Settings::Active, QStringLiteral("QX9100/9200"));
    t.settings.write(Settings::Ports, QStringLiteral("Com1"), device);
    Program p(t.ctx);
    p.launch(QStringLiteral(TKV_BIN_DIR));
    t.dialogs.paths.enqueue(dir.filePath(QStringLiteral("lauf.DAT")));
    p.w.mnuNeu->trigger();
    p.w.txtIntervallZeit->setText(QStringLiteral("1"));
    p.w.txtAnzMesswerte->setText(QString::number(seconds - 1));
    QEventLoop warm;   // the window's first paint and the first records are not counted
    QTimer::singleShot(2000, &warm, &QEventLoop::quit);
    warm.exec();

    const Figure f;
    p.w.cmdMessung_Start->click();   // returns when the run has begun
    bench::waitForEnd(p.run.engine());
    f.print("whole program, run at 1 s interval, 6 records/s from tkv-sim", long(t.v.AnzMesswerte));
    if (p.w.SSTab1->currentIndex() != 6) std::printf("  (the page \"Grafik\" was not shown)\n");
    t.port.close();
    sim.terminate();
    sim.waitForFinished(5000);
    return 0;
}
// The run's two files and nothing else: each second a measurement of two channels goes
// to the values file and its time stamp to the time-stamp file, each synced.
int filesAlone(int seconds) {
    QTemporaryDir dir;
    V v;
    v.BasisName = dir.filePath(QStringLiteral("lauf."));
    v.DatName = dir.filePath(QStringLiteral("lauf.DAT"));
    v.DateiOffen = true;
    DatFile dat;
    TimFile tim;
    if (dat.open(v, DatAnhaengen, [](const QString&) { return true; }) != 0) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(v.DatName));
        return 1;
    }
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    long values = 0;
    bool error = false;
    QEventLoop loop;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        RecordedValue m;
        m.no = int(++values);
        m.time = QDateTime::currentDateTime();
        m.has[0] = m.has[1] = true;
        m.wert[0] = 20.0 + double(values % 50) * 0.1;
        m.wert[1] = 10.0 + double(values % 30) * 0.1;
        if (ValuesFile::writeRecordedValue(v, dat, tim, m) != WriteError::NoError) error = true;
        if (error || values >= seconds) loop.quit();
    });
    const Figure f;
    tick.start(1000);
    loop.exec();
    f.print("the two files alone, a measurement written and synced each second", values, "no window");
    dat.close();
    tim.close();
    if (error) std::printf("  (a write failed)\n");
    return error ? 1 : 0;
}
}  // namespace

int main(int argc, char** argv) {
    bench::xcbIfWanted(argc, argv);
    SmallScreenUpdates();   // as the program does
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 60;
    engineAlone(seconds);
    if (const int rc = wholeProgram(seconds)) return rc;
    engineWithPlainFields(seconds);
    return filesAlone(seconds);
}

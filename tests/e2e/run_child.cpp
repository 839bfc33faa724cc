// The program as a child process for the kill and signal tests: composed like the real one,
// with the real program's end on SIGTERM, SIGHUP, SIGINT and logout, on a pty of its own
// that an instrument in this process feeds (both channels every 20 ms); it creates the
// series kill.DAT in the folder given, starts a run at 0.1 s and prints "W <n>" once the
// n-th value record is in the values file, and "E <reason> <n>" when its watchers hear that
// the run ended (the reason as the live service names it).
//
// The program runs on a manual clock that goes ten times as fast as the real one: the run's
// intervals take little wall time, while the signals, the bytes on the pty and the files
// are real.
#include "ProgramRig.h"

#include "app/forms/SessionEnd.h"
#include "live/RunNames.h"

#include <QApplication>
#include <QPushButton>

#include <cstdio>

namespace {
struct EndLine final : Watcher {
    void reading(const Reading&) override {}
    void instrumentSilent(bool, const QDateTime&) override {}
    void portChanged(bool, const QString&) override {}
    void invalidRecord() override {}
    void valueRecorded(const RecordedValue&) override {}
    void conditionMet(const ConditionHit&) override {}
    void runStateChanged(const RunStatus& s) override {
        if (s.runState != RunState::Ended) return;
        std::printf("E %s %d\n", runEndName(s.end), s.values);
        std::fflush(stdout);
    }
};
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    Pty pty;
    if (!pty.ok()) return 3;
    ManualClock clock;
    ProgramRig r(QString::fromLatin1(pty.slave), clock);
    SessionEnd sessionEnd(r.w);
    if (!sessionEnd.ok()) return 4;
    EndLine endLine;
    r.program->watchers.add(&endLine);
    if (!r.port.isOpen() || !r.newSeries(QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("kill.DAT")),
                                         QStringLiteral("0.1"), QStringLiteral("10000")))
        return 3;
    Feeder device(pty, clock, 20, [](int n) { return td(20 + n * 0.1, -5 - n * 0.1); }, [&r] { return r.port.isOpen(); });
    // Every record is on the disk when it has been written: the lines of the values file
    // tell how many there are.
    int written = 0;
    QTimer counter;
    QObject::connect(&counter, &QTimer::timeout, [&] {
        const int n = int(ProgramRig::lines(r.v.DatName).size());
        while (written < n) {
            std::printf("W %d\n", ++written);
            std::fflush(stdout);
        }
    });
    counter.start(2);
    // 10 ms of the program's clock each real millisecond.
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&clock] { clock.advance(10); });
    tick.start(1);
    QTimer::singleShot(0, &r.w, [&r] { r.w.cmdMessung_Start->click(); });
    const int code = app.exec();
    tick.stop();
    device.stop();
    r.program->watchers.remove(&endLine);
    return code;
}

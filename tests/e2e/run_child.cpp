// The program as a child process for the kill and signal tests: composed like the real one
// on the device given first, with the real program's end on SIGTERM, SIGHUP, SIGINT and
// logout, it creates the series kill.DAT in the folder given second, starts a run at 0.1 s
// and prints "W <n>" once the n-th value record is in the values file, and "E <reason> <n>"
// when its watchers hear that the run ended (the reason as the live service names it).
#include "ProgramRig.h"

#include "app/forms/SessionEnd.h"
#include "live/LaufNamen.h"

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
        if (s.zustand != RunState::Beendet) return;
        std::printf("E %s %d\n", laufEndeName(s.ende), s.werte);
        std::fflush(stdout);
    }
};
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) return 2;
    ProgramRig r(QString::fromLocal8Bit(argv[1]));
    SessionEnd sessionEnd(r.w);
    if (!sessionEnd.ok()) return 4;
    EndLine endLine;
    r.program->watchers.add(&endLine);
    if (!r.port.isOpen() || !r.neueSerie(QDir(QString::fromLocal8Bit(argv[2])).filePath(QStringLiteral("kill.DAT")),
                                         QStringLiteral("0.1"), QStringLiteral("10000")))
        return 3;
    // Every record is on the disk when it has been written: the lines of the values file
    // tell how many there are.
    int geschrieben = 0;
    QTimer zaehler;
    QObject::connect(&zaehler, &QTimer::timeout, [&] {
        const int n = int(ProgramRig::zeilen(r.v.DatName).size());
        while (geschrieben < n) {
            std::printf("W %d\n", ++geschrieben);
            std::fflush(stdout);
        }
    });
    zaehler.start(2);
    QTimer::singleShot(0, &r.w, [&r] { r.w.cmdMessung_Start->click(); });
    const int code = app.exec();
    r.program->watchers.remove(&endLine);
    return code;
}

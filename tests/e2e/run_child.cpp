// The program as a child process for the kill test: composed like the real one on the
// device given first, it creates the series kill.DAT in the folder given second, starts a
// run at 0.1 s and prints "W <n>" once the n-th value record is in the values file.
#include "ProgramRig.h"

#include <QApplication>
#include <QPushButton>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) return 2;
    ProgramRig r(QString::fromLocal8Bit(argv[1]));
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
    return app.exec();
}

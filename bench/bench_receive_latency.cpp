// Latency from a record written into a pty to its value shown in txtMessWert(0): the real
// serial port, the receive path and the main window (offscreen), 1000 records one by one.
#include "bench_receive_rig.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

// Plays the instrument on the master side of a pty while the rig receives on the slave side, in
// one thread. Each record is written, then a nested event loop runs until the text field shows its
// value or a guard timer expires, so there is never more than one record under way. The times are
// collected in order and sorted at the end for the median and percentile.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;

    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) || unlockpt(master)) return 1;
    const QString slave = QString::fromLatin1(ptsname(master));
    // Raw mode is set on the slave before the port opens it; otherwise the terminal layer would
    // echo the records and translate the CR.
    const int holder = ::open(ptsname(master), O_RDWR | O_NOCTTY);
    termios tio;
    tcgetattr(holder, &tio);
    cfmakeraw(&tio);
    tcsetattr(holder, TCSANOW, &tio);

    BenchReceiveRig rig;
    FrmMain& w = rig.w;
    if (!rig.open(slave)) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(slave), qPrintable(rig.port.errorText()));
        return 1;
    }

    std::vector<double> micros;
    micros.reserve(size_t(count));
    QElapsedTimer clock;
    QString expected;
    QEventLoop loop;
    QObject::connect(w.txtMessWert[0], &QLineEdit::textChanged, [&](const QString& t) {
        // The match is on the exact text, leading spaces included, so other changes of the field
        // are not timed.
        if (t == expected) {
            micros.push_back(clock.nsecsElapsed() / 1000.0);
            loop.quit();
        }
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    for (int i = 0; i < count; ++i) {
        // Neighbouring records must differ, because textChanged is silent when the text stays the
        // same: i = 999 gives "999.0", i = 1000 gives "  0.1".
        const QByteArray field = QByteArray::number(i % 1000 + (i / 1000) / 10.0, 'f', 1).rightJustified(5, ' ');
        expected = QString::fromLatin1(field);
        const QByteArray rec = "TEM" + field + " C\r\n";
        clock.start();
        if (::write(master, rec.constData(), size_t(rec.size())) != rec.size()) return 1;
        guard.start(2000);
        loop.exec();
        // Both the match and the guard end the loop; only the match adds a time, so the count
        // tells them apart.
        if (int(micros.size()) != i + 1) {
            std::fprintf(stderr, "record %d not shown within 2 s\n", i);
            return 1;
        }
    }
    std::vector<double> sorted = micros;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double m : sorted) sum += m;
    std::printf("records: %d (pty -> QtSerialPort -> receive path -> txtMessWert, %s)\n", count,
                qPrintable(QGuiApplication::platformName()));
    // With 1000 records the median is sorted[500] and the 99th percentile sorted[990], the tenth
    // largest.
    std::printf("latency median %.0f us, mean %.0f us, 99th percentile %.0f us, worst %.0f us\n",
                sorted[sorted.size() / 2], sum / sorted.size(), sorted[size_t(sorted.size() * 0.99)], sorted.back());
    rig.port.close();
    ::close(holder);
    ::close(master);
    return 0;
}

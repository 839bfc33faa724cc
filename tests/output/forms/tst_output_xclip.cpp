// What another program receives from the clipboard: the program runs on its own X server
// (a virtual one started here), places the parameter text, the table and the curve picture
// through its menus, and xclip reads them from outside the process.
//
// The X clipboard hands the plain text out as it stands, every lone CR and the LF CR
// included; no line end is turned into another.
#include "OutputWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QTabWidget>
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace OutputTest;

namespace {

// A virtual X server for the length of the test run.
class VirtualX {
public:
    bool start() {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) return false;
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid_ = fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            close(fds[0]);
            const QByteArray fd = QByteArray::number(fds[1]);
            // The server picks a free display and writes its number to the pipe when ready.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-nolisten", "tcp", "-screen", "0", "1024x768x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        QByteArray number;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 10000) > 0) {
            char c = 0;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (number.isEmpty()) return false;
        display_ = ':' + number;
        return true;
    }
    ~VirtualX() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    QByteArray display() const { return display_; }

private:
    pid_t pid_ = -1;
    QByteArray display_;
};

bool xPresent = false;

// Readable form of received bytes: CR and LF spelled out.
QByteArray visible(QByteArray b) { return b.replace('\r', "<CR>").replace('\n', "<LF>").replace('\t', "<TAB>"); }

}  // namespace

class TstOutputXclip : public QObject {
    Q_OBJECT

    // What `xclip -o -selection clipboard [-t target]` prints; the program's event loop
    // runs meanwhile, so it can answer the request.
    QByteArray xclip(const QStringList& target = {}) {
        QProcess p;
        QSignalSpy done(&p, &QProcess::finished);
        p.start(QStringLiteral("xclip"), QStringList{QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")} + target);
        if (!done.wait(10000)) {
            p.kill();
            p.waitForFinished();
            return "<xclip timed out>";
        }
        return p.readAllStandardOutput();
    }

private slots:
    void initTestCase() {
        if (!xPresent) QSKIP("no virtual X server (Xvfb) to run on");
        if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty()) QSKIP("xclip is not installed");
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    }

    void parameterText() {
        ProgramHarness p;
        p.open(twoChannels());
        p.w.mnuCopyParameter->trigger();
        const QByteArray placed = QGuiApplication::clipboard()->text().toUtf8();
        const QByteArray received = xclip();
        qInfo("parameter text received by xclip: %s", visible(received).constData());
        QCOMPARE(received, placed);
        // Every text form the clipboard offers carries the same text, CRs included: UTF-8,
        // or Latin-1 for the older STRING and TEXT.
        const QByteArray targets = xclip({QStringLiteral("-t"), QStringLiteral("TARGETS")});
        qInfo("text offered as: %s", targets.simplified().constData());
        for (const char* target : {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain", "STRING", "TEXT"}) {
            if (!targets.split('\n').contains(target)) continue;
            const QByteArray bytes = xclip({QStringLiteral("-t"), QString::fromLatin1(target)});
            const QByteArray expected = qstrcmp(target, "STRING") == 0 || qstrcmp(target, "TEXT") == 0 ? QGuiApplication::clipboard()->text().toLatin1() : placed;
            QVERIFY2(bytes == expected, qPrintable(QString::fromLatin1(target) + QStringLiteral(": ") + QString::fromLatin1(visible(bytes))));
        }
        // The lines in their order, as another program splits them at CR.
        const QList<QByteArray> lines = received.split('\r');
        QCOMPARE(lines.size(), 21);
        QCOMPARE(lines[0], "Dateiname:  " + p.datPath().toUtf8());
        QCOMPARE(lines[1], QByteArray("obere Temperaturgrenze  = 100 °C"));
        QCOMPARE(lines[6], QByteArray("Start-Zeit = 08:05"));
        QCOMPARE(lines[7], QByteArray("Kanal 1"));
        QCOMPARE(lines[12], QByteArray("Durchschnitts-Temperatur  = 22.5 °C\n"));   // LF CR after the channel 1 average
        QCOMPARE(lines[13], QByteArray("Kanal 2"));
        QCOMPARE(lines[18], QByteArray("Durchschnitts-Temperatur  = 18.0 °C"));
        QCOMPARE(lines[19], QByteArray("Ofen 3 Probe A"));
        QCOMPARE(lines[20], QByteArray("\nzweite Zeile"));   // the description's own CR LF
    }

    void tableText() {
        ProgramHarness p;
        p.open(twoChannels());
        p.table(p.w.mnuCopyTabelle, QStringLiteral("1"), QStringLiteral("5"));
        const QByteArray received = xclip();
        qInfo("table text received by xclip: %s", visible(received).constData());
        QCOMPARE(received, QByteArray("1\t08:05:00\t20.5\t19.0\r2\t08:05:10\t21.5\t19.0\r3\t08:05:20\t22.5\t18.0\r"
                                      "4\t08:05:30\t23.5\t17.0\r5\t08:05:40\t24.5\t17.0\r"));
    }

    void curvePicture() {
        ProgramHarness p;
        p.open(longSeries());
        p.w.SSTab1->setCurrentIndex(6);
        p.w.mnuCopyMesskurve->trigger();
        const QByteArray targets = xclip({QStringLiteral("-t"), QStringLiteral("TARGETS")});
        qInfo("picture offered as: %s", targets.simplified().constData());
        QVERIFY(targets.contains("image/png"));
        QImage received;
        QVERIFY(received.loadFromData(xclip({QStringLiteral("-t"), QStringLiteral("image/png")}), "PNG"));
        QVERIFY(received.convertToFormat(QImage::Format_RGB32) == p.image());
    }
};

int main(int argc, char** argv) {
    VirtualX x;
    xPresent = x.start();
    if (xPresent) {
        qputenv("DISPLAY", x.display());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication app(argc, argv);
    TstOutputXclip test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_output_xclip.moc"

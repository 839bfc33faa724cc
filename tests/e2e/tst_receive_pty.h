#pragma once
// End-to-end rig of the receive path: a pseudo terminal stands in for the instrument's
// line, the real serial port (QtSerialPort) opens its device as Com1, and the receive
// path runs on a real main window.

#include "base/core/Context.h"
#include "base/forms/FrmMain.h"
#include "device/forms/ReceiveController.h"
#include "base/core/Watcher.h"
#include "doubles/FakeSubsystems.h"
#include "doubles/TestContext.h"
#include "platform/qt/QtSerialPort.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTest>
#include <memory>

#include <cerrno>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

// A pty pair; the slave is held open in raw mode so that bytes pass unchanged and the
// pty stays usable while the program closes and reopens its side.
struct Pty {
    int master = -1;
    int holder = -1;
    QByteArray slave;

    Pty() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        slave = ptsname(master);
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        holder = ::open(slave.constData(), O_RDWR | O_NOCTTY);
        termios t;
        if (holder >= 0 && tcgetattr(holder, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(holder, TCSANOW, &t);
        }
    }
    ~Pty() { close(); }
    bool ok() const { return master >= 0 && holder >= 0; }
    // Writes everything; while the line is full the event loop runs, so the port can read.
    bool write(const QByteArray& bytes) const {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(master, bytes.constData() + done, size_t(bytes.size() - done));
            if (n > 0) {
                done += n;
            } else if (n < 0 && errno == EAGAIN) {
                QTest::qWait(2);
            } else if (n < 0 && errno != EINTR) {
                return false;
            }
        }
        return true;
    }
    // Waits until the `n` bytes just written have reached the line and the port on the
    // other side has read them all (it reads on the event loop); false when that has not
    // happened within `ms` of real time.
    bool readByPort(qsizetype n, int ms = 10000) const {
        QElapsedTimer t;
        t.start();
        // Nothing reads while the event loop does not run: first the bytes arrive...
        while (waiting() < n) {
            if (t.elapsed() > ms) return false;
            ::usleep(50);
        }
        // ...then the port takes them.
        while (waiting() > 0) {
            if (t.elapsed() > ms) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return true;
    }
    // The bytes on the line that the port has not read yet.
    qsizetype waiting() const {
        int n = 0;
        return ::ioctl(holder, FIONREAD, &n) == 0 ? n : -1;
    }
    // Closing the master is what pulling the adapter looks like from the port's side.
    void close() {
        if (holder >= 0) ::close(holder);
        if (master >= 0) ::close(master);
        holder = master = -1;
    }
};

struct ReceiveRig : BasicTestContext<QtSerialPort> {
    FrmMain w;
    ReadingLog run;   // stands in for the run
    int checks = 0;
    CallLog calls;
    FakeConditions conditions{v, calls};
    WatcherList watchers;
    std::unique_ptr<ReceiveController> receive;

    // clock: a ManualClock the test moves, or the real clock when none is given.
    explicit ReceiveRig(const QString& device, Clock* clock = nullptr) : BasicTestContext(clock) {
        settings.write(QStringLiteral("Schnittstellen"), QStringLiteral("Com1"), device);
        conditions.checkUeberwachung = [this] { ++checks; return false; };
        receive = std::make_unique<ReceiveController>(ctx, w, conditions, watchers);
        receive->path().setRun(&run);
        port.setPortNumber(1);
        port.setSettings(QStringLiteral("1200,N,8,1"));
    }
    ~ReceiveRig() { port.close(); }
};

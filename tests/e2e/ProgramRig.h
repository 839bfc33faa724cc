#pragma once
// The whole program on a pseudo terminal: the composition root over the test context and
// the start-up sequence, the real serial port (QtSerialPort) with
// Com1 naming the device, and the series files in a temporary folder. Message boxes, file
// dialogs, the shell and the clipboard are doubles, so a test can answer and count them.
// The program runs on the real clock, or on a ManualClock the test hands it: then a run of
// many intervals takes no wall time, and only the bytes on the pty travel in real time.

#include "tst_receive_pty.h"

#include "app/forms/Program.h"
#include "app/forms/Startup.h"
#include "doubles/FakeNotifier.h"
#include "doubles/ManualClock.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <type_traits>

struct ProgramRig : BasicTestContext<QtSerialPort> {
    QTemporaryDir dir;
    FakeNotifier notifier;
    ManualClock* manual = nullptr;   // the clock the program runs on, when the test moves it
    std::unique_ptr<Program> program;
    FrmMain& w;

    explicit ProgramRig(const QString& device, const QString& timeOutMs = QStringLiteral("2000"),
                        ManualClock* clock = nullptr)
        : BasicTestContext(clock), manual(clock), program(std::make_unique<Program>(ctx, &notifier)), w(program->w) {
        settings.write(Settings::General, Settings::Active, QStringLiteral("QX9100/9200"));
        settings.write(Settings::General, Settings::TimeOut, timeOutMs);
        settings.write(Settings::Ports, QStringLiteral("Com1"), device);
        program->start(QStringLiteral(TKV_BIN_DIR));
    }
    ProgramRig(const QString& device, ManualClock& clock) : ProgramRig(device, QStringLiteral("2000"), &clock) {}
    ~ProgramRig() { port.close(); }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Datei / Neu with the given values file; interval and count typed into their fields.
    bool newSeries(const QString& datName, const QString& interval = QStringLiteral("0.1"),
                   const QString& count = QStringLiteral("20")) {
        dialogs.paths.enqueue(QDir::isAbsolutePath(datName) ? datName : path(datName));
        w.mnuNeu->trigger();
        w.txtIntervallZeit->setText(interval);
        w.txtAnzMesswerte->setText(count);
        return v.DateiOffen;
    }

    static QStringList lines(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QByteArray all = f.readAll();
        QStringList lines = QString::fromLatin1(all).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }
    QStringList datLines() const { return lines(v.DatName); }
    QStringList hedLines() const { return lines(v.BasisName + QStringLiteral("HED")); }
    // Number of values stated by the header (its fifth line).
    int hedCount() const {
        const QStringList h = hedLines();
        return h.size() > 4 ? h[4].toInt() : -1;
    }
    bool showed(const QString& text) const { return dialogs.texts().contains(text); }
    // MessTimer on the program's clock is armed.
    bool messTimerRunning() const { return program->run.messTimer().isActive(); }

    // Waits until the run a start command began (or the download "Weiter" began) has ended,
    // with a generous limit (on the manual clock: `ms` of its time); false when it had not
    // ended by then.
    bool runEnd(int ms = 60000) { return waitFor(program->run.engine(), &RunEngine::ended, ms); }
    bool downloadEnd(int ms = 60000) { return waitFor(program->download.engine(), &DownloadEngine::ended, ms); }

private:
    template <class Engine>
    bool waitFor(Engine& e, void (Engine::*ended)(), int ms) {
        const auto running = [&e] {
            if constexpr (std::is_same_v<Engine, RunEngine>) return e.active();
            else return e.running();
        };
        if (!running()) return true;
        if (manual) {
            const std::int64_t until = manual->elapsedMs() + ms;
            manual->runWhile([&] { return running() && manual->elapsedMs() < until; });
            return !running();
        }
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&e, ended, &loop, &QEventLoop::quit);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        limit.start(ms);
        loop.exec();
        return !running();
    }
};

// Instrument records as the thermometer sends them.
inline QByteArray tem(double value) {
    return "TEM" + QByteArray::number(value, 'f', 1).rightJustified(5, ' ') + " C\r\n";
}
inline QByteArray td(double k1, double k2) {
    return "TD1" + QByteArray::number(k1, 'f', 1).rightJustified(5, ' ') + " C\r\n" + "TD2" +
           QByteArray::number(k2, 'f', 1).rightJustified(5, ' ') + " C\r\n";
}

// Sends record(n) for n = 0, 1, 2 ... every `ms` milliseconds to the pty it currently
// points at (none while unplugged); afterSend runs after each record, inside the run.
// On the real clock a QTimer paces it. On a ManualClock it sends only while the port on
// the other side is open (`open`), and each record has been read by that port before the
// clock moves on, so a run sees exactly the records sent before each of its events.
struct Feeder {
    QTimer timer;
    std::unique_ptr<ClockTimer> tick;
    Pty* pty = nullptr;
    int n = 0;
    std::function<QByteArray(int)> record;
    std::function<void()> afterSend;

    Feeder(Pty& p, int ms, std::function<QByteArray(int)> rec) : pty(&p), record(std::move(rec)) {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (pty) pty->write(record(n++));
            if (afterSend) afterSend();
        });
        timer.start(ms);
    }
    Feeder(Pty& p, ManualClock& clock, int ms, std::function<QByteArray(int)> rec, std::function<bool()> open)
        : tick(clock.timer()), pty(&p), record(std::move(rec)) {
        tick->expired = [this, ms, open = std::move(open)] {
            tick->start(ms);
            if (pty && open()) {
                const QByteArray bytes = record(n++);
                if (!pty->write(bytes) || !pty->readByPort(bytes.size()))
                    qWarning("Feeder: record %d not read by the port", n - 1);
            }
            if (afterSend) afterSend();
        };
        tick->start(ms);
    }
    void stop() {
        timer.stop();
        if (tick) tick->stop();
    }
};

// Waits (real time, generous) until `cond` holds; for what happens outside the manual
// clock, such as a port noticing that its device went away.
inline bool waitReal(const std::function<bool()>& cond, int ms = 10000) { return QTest::qWaitFor(cond, ms); }

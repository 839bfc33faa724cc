// The program on a Wayland desktop: Weston with its own runtime folder and socket, and the
// composed program (wayland_child) on it with Qt's Wayland platform. On Weston's headless
// backend; it has no seat, and Wayland hands the clipboard only to a client on a seat, so
// beside it runs a second Weston on its X11 backend inside Xvfb (the program is a Wayland
// client all the same), where Weston has a keyboard and a pointer, and the clipboard is
// tried there. The two sessions run side by side.
// Skipped with a line saying why when Weston or Qt's Wayland platform is not installed.
#include <QLibraryInfo>
#include <QtTest>

#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

void end(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(5000);
    }
}

// One compositor (on Xvfb unless headless) with the program on it.
struct Session {
    explicit Session(bool seatless) : headless(seatless) {}
    ~Session() {
        end(kind);
        end(compositor);
        end(xvfb);
    }
    const char* name() const { return headless ? "headless" : "x11 backend in Xvfb, with a seat"; }

    const bool headless;
    QTemporaryDir runTime;
    QTemporaryDir settings;
    QString socket;
    QProcessEnvironment env;
    QProcess xvfb;
    QProcess compositor;
    QProcess kind;
};

}  // namespace

class TstWayland : public QObject {
    Q_OBJECT
    QString weston_;

private slots:
    void initTestCase() {
        weston_ = QStandardPaths::findExecutable(QStringLiteral("weston"));
        if (weston_.isEmpty()) QSKIP("weston fehlt (Debian: weston): der Wayland-Test entfällt");
        const QString plugin =
            QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqwayland-generic.so");
        if (!QFileInfo::exists(plugin)) QSKIP("Qts Wayland-Plattform fehlt (Debian: qt6-wayland): der Wayland-Test entfällt");
    }

    void programOnWeston() {
        std::vector<std::unique_ptr<Session>> sessions;
        sessions.push_back(std::make_unique<Session>(true));
        const QString xvfbBin = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfbBin.isEmpty())
            std::printf("Xvfb fehlt (Debian: xvfb): die Zwischenablage unter Wayland wird nicht geprüft\n");
        else
            sessions.push_back(std::make_unique<Session>(false));

        // Each step is begun in every session before it is waited for.
        for (auto& s : sessions) {
            QVERIFY(s->runTime.isValid());
            QVERIFY(::chmod(QFile::encodeName(s->runTime.path()).constData(), 0700) == 0);
            s->socket = QStringLiteral("tkv-wayland-%1-%2")
                            .arg(QCoreApplication::applicationPid())
                            .arg(s->headless ? QStringLiteral("headless") : QStringLiteral("x11"));
            s->env = QProcessEnvironment::systemEnvironment();
            s->env.insert(QStringLiteral("XDG_RUNTIME_DIR"), s->runTime.path());
            s->env.remove(QStringLiteral("DISPLAY"));
            s->env.remove(QStringLiteral("WAYLAND_DISPLAY"));
            if (!s->headless)
                s->xvfb.start(xvfbBin, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                        QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                        QStringLiteral("1280x1024x24")});
        }
        for (auto& s : sessions) {
            QProcessEnvironment westonEnv = s->env;
            QStringList args{QStringLiteral("--socket=") + s->socket, QStringLiteral("--width=1280"),
                             QStringLiteral("--height=1024"), QStringLiteral("--idle-time=0")};
            if (s->headless) {
                args << QStringLiteral("--backend=headless-backend.so");
            } else {
                QVERIFY(s->xvfb.waitForStarted(10000));
                QTRY_VERIFY_WITH_TIMEOUT(s->xvfb.canReadLine(), 10000);
                const QString display = QLatin1Char(':') + QString::fromLatin1(s->xvfb.readLine()).trimmed();
                westonEnv.insert(QStringLiteral("DISPLAY"), display);
                args << QStringLiteral("--backend=x11-backend.so") << QStringLiteral("--use-pixman");
            }
            s->compositor.setProcessEnvironment(westonEnv);
            s->compositor.setProcessChannelMode(QProcess::MergedChannels);
            s->compositor.start(weston_, args);
        }
        const QString storage = qEnvironmentVariable("TKV_TEST_TMP", sessions.front()->runTime.path());
        QDir().mkpath(storage);
        for (auto& s : sessions) {
            QVERIFY2(s->compositor.waitForStarted(10000), s->name());
            QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(QDir(s->runTime.path()).filePath(s->socket)), s->name(), 20000);
            QProcessEnvironment env = s->env;
            env.insert(QStringLiteral("WAYLAND_DISPLAY"), s->socket);
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), s->settings.path());
            // In the sanitizer build: libwayland-client and the graphics driver that Qt's Wayland
            // platform loads and unloads again keep memory at exit that no frame of ours holds (the
            // driver's frames are gone with it, so no suppression can name them). Leaks of our own
            // code are looked for by every other test, which runs the same code offscreen.
            if (env.contains(QStringLiteral("ASAN_OPTIONS")))
                env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
            s->kind.setProcessEnvironment(env);
            s->kind.setProcessChannelMode(QProcess::MergedChannels);
            QStringList kindArgs{storage};
            if (s->headless) kindArgs << QStringLiteral("ohne-sitz");
            s->kind.start(QStringLiteral(TKV_WAYLAND_CHILD), kindArgs);
            QVERIFY2(s->kind.waitForStarted(10000), s->name());
        }

        // Both programs to their end, their output read as it comes.
        const auto runRecorder = [&] {
            for (auto& s : sessions)
                if (s->kind.state() != QProcess::NotRunning) return true;
            return false;
        };
        if (!QTest::qWaitFor([&] { return !runRecorder(); }, 180000)) std::printf("wayland_child: nach 180 s nicht zu Ende\n");
        for (auto& s : sessions) {
            const bool done = s->kind.state() == QProcess::NotRunning;
            if (!done) end(s->kind);
            const QString output = QString::fromUtf8(s->kind.readAll());
            std::printf("-- %s\n%s", s->name(), qPrintable(output));
            end(s->compositor);
            end(s->xvfb);
            QVERIFY2(done, qPrintable(QStringLiteral("wayland_child hängt (%1)").arg(QLatin1String(s->name()))));
            QVERIFY2(s->kind.exitStatus() == QProcess::NormalExit && s->kind.exitCode() == 0,
                     qPrintable(output + QString::fromUtf8(s->compositor.readAll().right(2000))));
            QStringList steps{QStringLiteral("OK platform"), QStringLiteral("OK x11-only path skipped"),
                                 QStringLiteral("OK window"),   QStringLiteral("OK readings"),
                                 QStringLiteral("OK run"),      QStringLiteral("OK curve"),
                                 QStringLiteral("OK dialog"),   QStringLiteral("OK pdf")};
            if (!s->headless) steps << QStringLiteral("OK clipboard");
            for (const QString& step : steps)
                QVERIFY2(output.contains(step), qPrintable(step + QStringLiteral(" (") + QLatin1String(s->name()) + QLatin1Char(')')));
        }
    }
};

QTEST_GUILESS_MAIN(TstWayland)
#include "tst_wayland.moc"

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

void beende(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(5000);
    }
}

// One compositor (on Xvfb unless headless) with the program on it.
struct Sitzung {
    explicit Sitzung(bool ohneSitz) : headless(ohneSitz) {}
    ~Sitzung() {
        beende(kind);
        beende(compositor);
        beende(xvfb);
    }
    const char* name() const { return headless ? "headless" : "x11 backend in Xvfb, with a seat"; }

    const bool headless;
    QTemporaryDir laufzeit;
    QTemporaryDir einstellungen;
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

    void programmAufWeston() {
        std::vector<std::unique_ptr<Sitzung>> sitzungen;
        sitzungen.push_back(std::make_unique<Sitzung>(true));
        const QString xvfbBin = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfbBin.isEmpty())
            std::printf("Xvfb fehlt (Debian: xvfb): die Zwischenablage unter Wayland wird nicht geprüft\n");
        else
            sitzungen.push_back(std::make_unique<Sitzung>(false));

        // Each step is begun in every session before it is waited for.
        for (auto& s : sitzungen) {
            QVERIFY(s->laufzeit.isValid());
            QVERIFY(::chmod(QFile::encodeName(s->laufzeit.path()).constData(), 0700) == 0);
            s->socket = QStringLiteral("tkv-wayland-%1-%2")
                            .arg(QCoreApplication::applicationPid())
                            .arg(s->headless ? QStringLiteral("headless") : QStringLiteral("x11"));
            s->env = QProcessEnvironment::systemEnvironment();
            s->env.insert(QStringLiteral("XDG_RUNTIME_DIR"), s->laufzeit.path());
            s->env.remove(QStringLiteral("DISPLAY"));
            s->env.remove(QStringLiteral("WAYLAND_DISPLAY"));
            if (!s->headless)
                s->xvfb.start(xvfbBin, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                        QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                        QStringLiteral("1280x1024x24")});
        }
        for (auto& s : sitzungen) {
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
        const QString ablage = qEnvironmentVariable("TKV_TEST_TMP", sitzungen.front()->laufzeit.path());
        QDir().mkpath(ablage);
        for (auto& s : sitzungen) {
            QVERIFY2(s->compositor.waitForStarted(10000), s->name());
            QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(QDir(s->laufzeit.path()).filePath(s->socket)), s->name(), 20000);
            QProcessEnvironment env = s->env;
            env.insert(QStringLiteral("WAYLAND_DISPLAY"), s->socket);
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), s->einstellungen.path());
            // In the sanitizer build: libwayland-client and the graphics driver that Qt's Wayland
            // platform loads and unloads again keep memory at exit that no frame of ours holds (the
            // driver's frames are gone with it, so no suppression can name them). Leaks of our own
            // code are looked for by every other test, which runs the same code offscreen.
            if (env.contains(QStringLiteral("ASAN_OPTIONS")))
                env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
            s->kind.setProcessEnvironment(env);
            s->kind.setProcessChannelMode(QProcess::MergedChannels);
            QStringList kindArgs{ablage};
            if (s->headless) kindArgs << QStringLiteral("ohne-sitz");
            s->kind.start(QStringLiteral(TKV_WAYLAND_CHILD), kindArgs);
            QVERIFY2(s->kind.waitForStarted(10000), s->name());
        }

        // Both programs to their end, their output read as it comes.
        const auto laufen = [&] {
            for (auto& s : sitzungen)
                if (s->kind.state() != QProcess::NotRunning) return true;
            return false;
        };
        if (!QTest::qWaitFor([&] { return !laufen(); }, 180000)) std::printf("wayland_child: nach 180 s nicht zu Ende\n");
        for (auto& s : sitzungen) {
            const bool fertig = s->kind.state() == QProcess::NotRunning;
            if (!fertig) beende(s->kind);
            const QString ausgabe = QString::fromUtf8(s->kind.readAll());
            std::printf("-- %s\n%s", s->name(), qPrintable(ausgabe));
            beende(s->compositor);
            beende(s->xvfb);
            QVERIFY2(fertig, qPrintable(QStringLiteral("wayland_child hängt (%1)").arg(QLatin1String(s->name()))));
            QVERIFY2(s->kind.exitStatus() == QProcess::NormalExit && s->kind.exitCode() == 0,
                     qPrintable(ausgabe + QString::fromUtf8(s->compositor.readAll().right(2000))));
            QStringList schritte{QStringLiteral("OK platform"), QStringLiteral("OK x11-only path skipped"),
                                 QStringLiteral("OK window"),   QStringLiteral("OK readings"),
                                 QStringLiteral("OK run"),      QStringLiteral("OK curve"),
                                 QStringLiteral("OK dialog"),   QStringLiteral("OK pdf")};
            if (!s->headless) schritte << QStringLiteral("OK clipboard");
            for (const QString& schritt : schritte)
                QVERIFY2(ausgabe.contains(schritt), qPrintable(schritt + QStringLiteral(" (") + QLatin1String(s->name()) + QLatin1Char(')')));
        }
    }
};

QTEST_GUILESS_MAIN(TstWayland)
#include "tst_wayland.moc"

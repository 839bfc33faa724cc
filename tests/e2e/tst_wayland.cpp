// The program on a Wayland desktop: Weston with its own runtime folder and socket, and the
// composed program (wayland_child) on it with Qt's Wayland platform. First on Weston's
// headless backend; it has no seat, and Wayland hands the clipboard only to a client on a
// seat, so the clipboard is tried a second time on Weston's X11 backend inside Xvfb (the
// program is a Wayland client all the same), where Weston has a keyboard and a pointer.
// Skipped with a line saying why when Weston or Qt's Wayland platform is not installed.
#include <QLibraryInfo>
#include <QtTest>

#include <cstdio>
#include <sys/stat.h>

namespace {

void beende(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(5000);
    }
}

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

    void programmAufWeston_data() {
        QTest::addColumn<bool>("headless");
        QTest::newRow("headless") << true;
        QTest::newRow("x11 backend in Xvfb, with a seat") << false;
    }
    void programmAufWeston() {
        QFETCH(bool, headless);
        QTemporaryDir laufzeit;
        QVERIFY(::chmod(QFile::encodeName(laufzeit.path()).constData(), 0700) == 0);
        const QString socket = QStringLiteral("tkv-wayland-%1").arg(QCoreApplication::applicationPid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), laufzeit.path());
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));

        QProcess xvfb;
        QProcessEnvironment westonEnv = env;
        QStringList args{QStringLiteral("--socket=") + socket, QStringLiteral("--width=1280"), QStringLiteral("--height=1024"),
                         QStringLiteral("--idle-time=0")};
        if (headless) {
            args << QStringLiteral("--backend=headless-backend.so");
        } else {
            const QString xvfbBin = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
            if (xvfbBin.isEmpty()) QSKIP("Xvfb fehlt (Debian: xvfb): die Zwischenablage unter Wayland wird nicht geprüft");
            xvfb.start(xvfbBin, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                 QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                 QStringLiteral("1280x1024x24")});
            QVERIFY(xvfb.waitForStarted(10000));
            QTRY_VERIFY_WITH_TIMEOUT(xvfb.canReadLine(), 10000);
            const QString display = QLatin1Char(':') + QString::fromLatin1(xvfb.readLine()).trimmed();
            westonEnv.insert(QStringLiteral("DISPLAY"), display);
            args << QStringLiteral("--backend=x11-backend.so") << QStringLiteral("--use-pixman");
        }
        QProcess compositor;
        compositor.setProcessEnvironment(westonEnv);
        compositor.setProcessChannelMode(QProcess::MergedChannels);
        compositor.start(weston_, args);
        QVERIFY(compositor.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(QDir(laufzeit.path()).filePath(socket)), 20000);

        const QString ablage = qEnvironmentVariable("TKV_TEST_TMP", laufzeit.path());
        QDir().mkpath(ablage);
        QTemporaryDir einstellungen;
        QProcess kind;
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), einstellungen.path());
        // In the sanitizer build: libwayland-client and the graphics driver that Qt's Wayland
        // platform loads and unloads again keep memory at exit that no frame of ours holds (the
        // driver's frames are gone with it, so no suppression can name them). Leaks of our own
        // code are looked for by every other test, which runs the same code offscreen.
        if (env.contains(QStringLiteral("ASAN_OPTIONS")))
            env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
        kind.setProcessEnvironment(env);
        kind.setProcessChannelMode(QProcess::MergedChannels);
        QStringList kindArgs{ablage};
        if (headless) kindArgs << QStringLiteral("ohne-sitz");
        kind.start(QStringLiteral(TKV_WAYLAND_CHILD), kindArgs);
        QVERIFY(kind.waitForStarted(10000));
        const bool fertig = kind.waitForFinished(180000);
        if (!fertig) beende(kind);
        const QString ausgabe = QString::fromUtf8(kind.readAll());
        std::printf("%s", qPrintable(ausgabe));
        beende(compositor);
        beende(xvfb);
        QVERIFY2(fertig, "wayland_child hängt");
        QVERIFY2(kind.exitStatus() == QProcess::NormalExit && kind.exitCode() == 0,
                 qPrintable(ausgabe + QString::fromUtf8(compositor.readAll().right(2000))));
        QStringList schritte{QStringLiteral("OK platform"), QStringLiteral("OK x11-only path skipped"), QStringLiteral("OK window"), QStringLiteral("OK readings"),
                             QStringLiteral("OK run"),      QStringLiteral("OK curve"),  QStringLiteral("OK dialog"),
                             QStringLiteral("OK pdf")};
        if (!headless) schritte << QStringLiteral("OK clipboard");
        for (const QString& s : schritte) QVERIFY2(ausgabe.contains(s), qPrintable(s));
    }
};

QTEST_GUILESS_MAIN(TstWayland)
#include "tst_wayland.moc"

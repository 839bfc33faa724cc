// Notifications over a real session bus: a private dbus-daemon with dunst (under Xvfb)
// as the notification server, and dbus-monitor keeping what went over the bus. Then a
// bus without a server and no bus at all: nothing happens, nothing is said.
#include "platform/qt/DBusNotifier.h"

#include <QDBusConnectionInterface>
#include <QtTest>

namespace {

int warnings = 0;
void count(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type != QtDebugMsg && type != QtInfoMsg) ++warnings;
}

// Starts a program and waits for the first line it prints (an address, a display number).
QString firstLine(QProcess& p, const QString& program, const QStringList& args) {
    p.start(program, args);
    if (!p.waitForStarted(5000)) return {};
    QElapsedTimer t;
    t.start();
    while (!p.canReadLine() && t.elapsed() < 10000) p.waitForReadyRead(200);
    return QString::fromUtf8(p.readLine()).trimmed();
}

// A session bus of the test's own: no service files, so nothing is started on demand (a
// notification server installed on the machine must not answer the "no server" case).
QString busConfiguration(const QString& folder) {
    const QString path = QDir(folder).filePath(QStringLiteral("bus.conf"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
    f.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>\n"
            "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
            "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
    return path;
}

void end(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(3000);
    }
}

}  // namespace

class TstDBusNotifier : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QProcess bus_, xvfb_, monitor_, haze_;
    QString address_, configuration_;

private slots:
    void initTestCase() {
        for (const char* p : {"dbus-daemon", "dbus-monitor", "dunst", "dunstctl", "Xvfb"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(p)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 fehlt (Debian: dbus, dunst, xvfb)").arg(QLatin1String(p))));
        configuration_ = busConfiguration(dir_.path());
        QVERIFY(!configuration_.isEmpty());
        address_ = firstLine(bus_, QStringLiteral("dbus-daemon"),
                              {QStringLiteral("--config-file=") + configuration_, QStringLiteral("--nofork"),
                               QStringLiteral("--print-address=1")});
        QVERIFY2(address_.startsWith(QLatin1String("unix:")), qPrintable(address_));
        const QString display = firstLine(xvfb_, QStringLiteral("Xvfb"),
                                           {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                            QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                            QStringLiteral("640x480x24")});
        QVERIFY(!display.isEmpty());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + display);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.path());   // no user's dunstrc
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        monitor_.setProcessEnvironment(env);
        monitor_.start(QStringLiteral("dbus-monitor"),
                       {QStringLiteral("--address"), address_,
                        QStringLiteral("interface='org.freedesktop.Notifications'"), QStringLiteral("type='method_return'")});
        QVERIFY(monitor_.waitForStarted(5000));
        haze_.setProcessEnvironment(env);
        haze_.start(QStringLiteral("dunst"), {});
        QVERIFY(haze_.waitForStarted(5000));
        QDBusConnection bus = QDBusConnection::connectToBus(address_, QStringLiteral("tst"));
        QVERIFY(bus.isConnected());
        QTRY_VERIFY_WITH_TIMEOUT(bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications")), 10000);
    }

    void cleanupTestCase() {
        QDBusConnection::disconnectFromBus(QStringLiteral("tst"));
        QDBusConnection::disconnectFromBus(QStringLiteral("leer"));
        end(haze_);
        end(monitor_);
        end(xvfb_);
        end(bus_);
    }

    // Two alarms: the server shows one notification, the second in the first one's place,
    // and received the texts and the urgency as they were sent.
    void oneImageReplacesTheOther() {
        DBusNotifier n(QDBusConnection(QStringLiteral("tst")));
        uint32_t first = 0, secondOne = 0;
        n.post(QStringLiteral("TKV – Überwachung"), QStringLiteral("Kanal 1 über 80,0 °C um 14:03:12"), true, 0,
               [&](uint32_t id) { first = id; });
        QTRY_VERIFY_WITH_TIMEOUT(first != 0, 10000);
        n.post(QStringLiteral("TKV – Überwachung"), QStringLiteral("Kanal 2 unter 10,0 °C um 14:05:40"), true, first,
               [&](uint32_t id) { secondOne = id; });
        QTRY_VERIFY_WITH_TIMEOUT(secondOne != 0, 10000);
        QCOMPARE(secondOne, first);

        QProcess ctl;
        ctl.setProcessEnvironment(haze_.processEnvironment());
        ctl.start(QStringLiteral("dunstctl"), {QStringLiteral("count"), QStringLiteral("displayed")});
        QVERIFY(ctl.waitForFinished(10000));
        QCOMPARE(QString::fromUtf8(ctl.readAllStandardOutput()).trimmed(), QStringLiteral("1"));

        QTRY_VERIFY_WITH_TIMEOUT(QString::fromUtf8(monitor_.peek(1 << 20)).count(QStringLiteral("method return")) >= 2, 5000);
        const QString seen = QString::fromUtf8(monitor_.readAll());
        for (const char* s : {"member=Notify", "string \"TKV – Überwachung\"", "string \"Kanal 1 über 80,0 °C um 14:03:12\"",
                              "string \"Kanal 2 unter 10,0 °C um 14:05:40\"", "string \"urgency\"", "variant             byte 2"})
            QVERIFY2(seen.contains(QString::fromUtf8(s)), s);
        // Kept for whoever looks at the run afterwards.
        const QString storage = qEnvironmentVariable("TKV_TEST_TMP");
        if (!storage.isEmpty() && QDir().mkpath(storage)) {
            QFile f(QDir(storage).filePath(QStringLiteral("notify-dbus-monitor.txt")));
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(seen.toUtf8());
        }
    }

    void noServer_noBus() {
        QProcess empty;
        const QString address = firstLine(empty, QStringLiteral("dbus-daemon"),
                                           {QStringLiteral("--config-file=") + configuration_, QStringLiteral("--nofork"),
                                            QStringLiteral("--print-address=1")});
        QVERIFY(address.startsWith(QLatin1String("unix:")));
        QtMessageHandler alt = qInstallMessageHandler(count);
        warnings = 0;
        bool called = false;
        {
            DBusNotifier n(QDBusConnection::connectToBus(address, QStringLiteral("leer")));
            n.post(QStringLiteral("TKV – Überwachung"), QStringLiteral("x"), true, 0, [&](uint32_t) { called = true; });
            QTest::qWait(1500);
        }
        // No session named at all.
        const QByteArray b = qgetenv("DBUS_SESSION_BUS_ADDRESS"), r = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("XDG_RUNTIME_DIR", dir_.path().toUtf8());
        {
            DBusNotifier n;
            n.post(QStringLiteral("TKV – Überwachung"), QStringLiteral("x"), true, 0, [&](uint32_t) { called = true; });
            QTest::qWait(300);
        }
        if (!b.isEmpty()) qputenv("DBUS_SESSION_BUS_ADDRESS", b);
        r.isEmpty() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", r);
        qInstallMessageHandler(alt);
        end(empty);
        QVERIFY(!called);
        QCOMPARE(warnings, 0);
    }
};

QTEST_GUILESS_MAIN(TstDBusNotifier)
#include "tst_dbusnotifier.moc"

// The network libraries come into the programs only on demand. A running tkv-record
// without --listen and --mqtt has none of them mapped; with --listen or --mqtt it has them,
// with the network module. A missing or broken module is a German message and exit 5
// before anything is written. The program links none of them, loads none of them on its way
// to the window without --listen, and maps them with --listen.
#include "RecordTestSupport.h"
#include "ProgramRig.h"
#include "device/core/SigrokModuleLoader.h"
#include "live/core/LiveModuleLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QStringList kNetwork = {QStringLiteral("libQt6Network"), QStringLiteral("libQt6HttpServer"),
                              QStringLiteral("libQt6WebSockets"), QStringLiteral("libmosquitto"),
                              QStringLiteral("libtkvlive")};

// What those bring along (TLS, Kerberos, proxy lookup): never there without them either.
const QStringList kBrought = {QStringLiteral("libssl"), QStringLiteral("libcrypto"), QStringLiteral("libgssapi_krb5"),
                              QStringLiteral("libkrb5"), QStringLiteral("libproxy")};

// The libraries of names found among the files mapped into a process (or named by a library
// list, or by the dynamic loader's log).
QStringList foundIn(const QByteArray& text, const QStringList& names) {
    QStringList found;
    for (const QString& name : names) {
        if (text.contains(('/' + name).toLatin1()) || text.contains(("file=" + name).toLatin1())) found << name;
    }
    return found;
}
QStringList networkIn(const QByteArray& text) { return foundIn(text, kNetwork + kBrought); }

QStringList mapped(qint64 pid) { return networkIn(readIn(QStringLiteral("/proc/%1/maps").arg(pid))); }

QStringList recordArgs(const QByteArray& port, const QString& series, const QStringList& more, int count = 10000) {
    return QStringList{QStringLiteral("--type"), kType, QStringLiteral("--port"), QString::fromLatin1(port),
                       QStringLiteral("--interval"), QStringLiteral("0.1"), QStringLiteral("--count"),
                       QString::number(count), QStringLiteral("--start"), QStringLiteral("now"), series} +
           more;
}

// A loopback port nobody listens on right now.
quint16 freePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    quint16 port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

bool answers(quint16 port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

}  // namespace

class TstRecordModules : public QObject {
    Q_OBJECT
private slots:
    // The recorder in a run: the network libraries are mapped exactly when asked for.
    void onlyOnRequest_data() {
        QTest::addColumn<QStringList>("more");
        QTest::addColumn<bool>("network");
        QTest::newRow("ohne Optionen") << QStringList{} << false;
        QTest::newRow("--listen") << QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")} << true;
        // Port 1 on loopback: nobody answers, the publisher keeps trying.
        QTest::newRow("--mqtt") << QStringList{QStringLiteral("--mqtt"), QStringLiteral("127.0.0.1:1")} << true;
    }
    void onlyOnRequest() {
        QFETCH(QStringList, more);
        QFETCH(bool, network);
        QTemporaryDir dir;
        Pty pty;
        QVERIFY(pty.ok());
        Feeder device(pty, 20, [](int n) { return tem(20 + 0.1 * (n % 50)); });
        QProcess p;
        p.setProcessEnvironment(emptyProfile(dir.filePath(QStringLiteral("profil"))));
        const QString series = dir.filePath(QStringLiteral("netz"));
        p.start(kRecord, recordArgs(pty.slave, series, more));
        QVERIFY(p.waitForStarted());
        // Values on disk: the start-up, where the module would be loaded, is long over.
        QTRY_VERIFY2_WITH_TIMEOUT(linesIn(series + ".DAT") >= 3, p.readAllStandardError().constData(), 20000);
        const QStringList libs = mapped(p.processId());
        if (network) {
            for (const QString& name : kNetwork) QVERIFY2(libs.contains(name), qPrintable(name + " fehlt"));
            QVERIFY2(libs.contains(QStringLiteral("libssl")), qPrintable(libs.join(QLatin1Char(' '))));
        } else {
            QVERIFY2(libs.isEmpty(), qPrintable(libs.join(QLatin1Char(' '))));
        }
        // The first signal ends the run; with --mqtt the recorder then waits up to 10 s for a
        // broker that is not there, and a further signal ends that wait.
        p.terminate();
        QTRY_VERIFY_WITH_TIMEOUT((p.state() == QProcess::NotRunning || (p.terminate(), false)), 20000);
        QCOMPARE(p.exitCode(), 0);
    }

    // A sigrok type whose module is missing: the same exit as for the network module, a
    // German message naming the file, no series written.
    void sigrokModuleMissing() {
        QTemporaryDir dir;
        const QString bin = dir.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        const QString record = QDir(bin).filePath(QStringLiteral("tkv-record"));
        QVERIFY(QFile::copy(kRecord, record));
        const QString modulePath = sigrokModulePath(bin);
        QVERIFY(!QFile::exists(modulePath));
        QProcess p;
        p.setProcessEnvironment(emptyProfile(dir.filePath(QStringLiteral("profil"))));
        const QString series = dir.filePath(QStringLiteral("reihe"));
        p.start(record, {QStringLiteral("--sigrok"), QStringLiteral("peaktech-3330:conn=/dev/null"),
                         QStringLiteral("--interval"), QStringLiteral("1"), QStringLiteral("--count"),
                         QStringLiteral("3"), QStringLiteral("--start"), QStringLiteral("now"), series});
        QVERIFY(p.waitForFinished(20000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), 5);
        QVERIFY2(err.startsWith(QStringLiteral("tkv-record: Das sigrok-Modul für andere Messgeräte fehlt: ") + modulePath),
                 qPrintable(err));
        QVERIFY(!QFile::exists(series + ".HED") && !QFile::exists(series + ".DAT"));
    }

    // A recorder whose module is missing or not a library: a German message naming the file,
    // exit 5, no series written; without the options the same recorder records.
    void moduleMissing_data() {
        QTest::addColumn<QByteArray>("module");   // the file put where the module belongs (empty: none)
        QTest::addColumn<QStringList>("more");
        QTest::addColumn<QString>("message");
        const QStringList listen{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")};
        const QStringList mqtt{QStringLiteral("--mqtt"), QStringLiteral("127.0.0.1:1")};
        QTest::newRow("fehlt, --listen") << QByteArray() << listen
                                         << QStringLiteral("Das Netzmodul für Fernanzeige und MQTT fehlt: ");
        QTest::newRow("fehlt, --mqtt") << QByteArray() << mqtt
                                       << QStringLiteral("Das Netzmodul für Fernanzeige und MQTT fehlt: ");
        QTest::newRow("kaputt") << QByteArray("kein ELF\n") << listen
                                << QStringLiteral("Das Netzmodul für Fernanzeige und MQTT kann nicht geladen werden: ");
    }
    void moduleMissing() {
        QFETCH(QByteArray, module);
        QFETCH(QStringList, more);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString bin = dir.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        const QString record = QDir(bin).filePath(QStringLiteral("tkv-record"));
        QVERIFY(QFile::copy(kRecord, record));
        const QString modulePath = liveModulePath(bin);
        QVERIFY(!modulePath.startsWith(QStringLiteral(TKV_BIN_DIR)));
        if (!module.isEmpty()) {
            QVERIFY(QDir().mkpath(QFileInfo(modulePath).path()));
            QFile f(modulePath);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(module);
        }
        Pty pty;
        QVERIFY(pty.ok());
        QProcess p;
        p.setProcessEnvironment(emptyProfile(dir.filePath(QStringLiteral("profil"))));
        const QString series = dir.filePath(QStringLiteral("reihe"));
        p.start(record, recordArgs(pty.slave, series, more));
        QVERIFY(p.waitForFinished(20000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), 5);
        QVERIFY2(err.startsWith(QStringLiteral("tkv-record: ") + message + modulePath), qPrintable(err));
        QVERIFY(!QFile::exists(series + ".HED") && !QFile::exists(series + ".DAT"));

        // The same recorder without the options does not look for the module.
        Feeder device(pty, 20, [](int n) { return tem(20 + 0.1 * n); });
        QProcess without;
        without.setProcessEnvironment(emptyProfile(dir.filePath(QStringLiteral("profil"))));
        without.start(record, recordArgs(pty.slave, series, {}, 3));
        QVERIFY(without.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(without.state() == QProcess::NotRunning, 20000);
        QCOMPARE(without.exitCode(), 0);
        QCOMPARE(linesIn(series + ".DAT"), 4);   // measurements 0 to 3
    }

    // Neither program names a network library among those it needs.
    void noNetworkLinkage() {
        for (const char* name : {"tkv", "tkv-record"}) {
            QProcess ldd;
            ldd.start(QStringLiteral("ldd"), {QStringLiteral(TKV_BIN_DIR "/") + QLatin1String(name)});
            QVERIFY(ldd.waitForFinished(20000));
            const QByteArray out = ldd.readAllStandardOutput();
            QVERIFY2(out.contains("libQt6Core"), out.constData());
            QVERIFY2(networkIn(out).isEmpty(), qPrintable(QLatin1String(name) + ": " + networkIn(out).join(' ')));
        }
    }

    // The program from its start to its window on the screen (TKV_EXIT_AFTER_SHOW: it ends
    // there by itself), the dynamic loader naming every library it loads on the way: without
    // --listen and --mqtt none of the network's; --listen loads the module (the control).
    void programUpToTheWindow_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("network");
        QTest::newRow("ohne Optionen") << QStringList{} << false;
        QTest::newRow("--listen") << QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")} << true;
    }
    void programUpToTheWindow() {
        QFETCH(QStringList, args);
        QFETCH(bool, network);
        QTemporaryDir dir;
        Pty pty;
        QVERIFY(pty.ok());
        {
            QSettings s(dir.filePath(QStringLiteral("profil/TKV32/TKV32.ini")), QSettings::IniFormat);
            s.setValue(QStringLiteral("Allgemein/Aktiv"), kType);
            s.setValue(QStringLiteral("Schnittstellen/Com1"), QString::fromLatin1(pty.slave));
        }
        QProcess p;
        QProcessEnvironment env = emptyProfile(dir.filePath(QStringLiteral("profil")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TKV_EXIT_AFTER_SHOW"), QStringLiteral("1"));
        env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TKV_BIN_DIR "/tkv"), args);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const QByteArray log = p.readAllStandardError();
        QVERIFY2(log.contains("file=libQt6Widgets"), "the loader's log is missing");
        const QStringList libs = networkIn(log);
        if (network) {
            for (const char* name : {"libQt6Network", "libQt6HttpServer", "libtkvlive"})
                QVERIFY2(libs.contains(QLatin1String(name)), qPrintable(libs.join(QLatin1Char(' '))));
        } else {
            QVERIFY2(libs.isEmpty(), qPrintable(libs.join(QLatin1Char(' '))));
        }
    }

    // The program with --listen serves, and so has the network libraries mapped.
    void programWithListen() {
        QTemporaryDir dir;
        Pty pty;
        QVERIFY(pty.ok());
        // An instrument type and a port that opens: start-up asks nothing.
        {
            QSettings s(dir.filePath(QStringLiteral("profil/TKV32/TKV32.ini")), QSettings::IniFormat);
            s.setValue(QStringLiteral("Allgemein/Aktiv"), kType);
            s.setValue(QStringLiteral("Schnittstellen/Com1"), QString::fromLatin1(pty.slave));
        }
        const quint16 port = freePort();
        QVERIFY(port != 0);
        QProcess p;
        QProcessEnvironment env = emptyProfile(dir.filePath(QStringLiteral("profil")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TKV_BIN_DIR "/tkv"), {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(port)});
        QVERIFY(p.waitForStarted());
        QTRY_VERIFY2_WITH_TIMEOUT(answers(port), p.readAllStandardError().constData(), 30000);
        const QStringList libs = mapped(p.processId());
        for (const char* name : {"libQt6Network", "libQt6HttpServer", "libtkvlive"})
            QVERIFY2(libs.contains(QLatin1String(name)), qPrintable(libs.join(QLatin1Char(' '))));
        p.terminate();
        QVERIFY(p.waitForFinished(20000));
    }
};

QTEST_GUILESS_MAIN(TstRecordModules)
#include "tst_record_modules.moc"

// The program's command line: the series it names (any spelling a user or a file manager
// gives), Qt's own options left to Qt, the faults; and the built program answering
// --help and --version where there is no display at all.
#include "app/core/ProgramOptions.h"
#include "base/core/Version.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kTkv = QStringLiteral(TKV_BIN_DIR "/tkv");

void create(const QString& path) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("-2500\r\n");
}

// The system's environment without any display: no X server, no Wayland compositor and
// no platform chosen, as on a server reached over ssh without forwarding.
QProcessEnvironment noScreen() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_SOCKET"})
        env.remove(QString::fromLatin1(name));
    return env;
}

struct ProgramRun {
    int code = -1;
    bool crash = false;
    QString out, err;
};

ProgramRun tkv(const QStringList& args, const QProcessEnvironment& env = noScreen(), const QString& folder = {}) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    p.start(kTkv, args);
    ProgramRun l;
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return l;
    }
    l.crash = p.exitStatus() != QProcess::NormalExit;
    l.code = p.exitCode();
    l.out = QString::fromUtf8(p.readAllStandardOutput());
    l.err = QString::fromUtf8(p.readAllStandardError());
    return l;
}

}  // namespace

class TstProgramOptions : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        create(dir.filePath(QStringLiteral("Ofen1.HED")));
        create(dir.filePath(QStringLiteral("ofen2.hed")));
        create(dir.filePath(QStringLiteral("lauf.2024.DAT")));    // a base name with a dot of its own
        create(dir.filePath(QStringLiteral("-seltsam.HED")));
    }

    void parse_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("series");  // relative to the folder; "" none
        QTest::addColumn<bool>("help");
        QTest::addColumn<bool>("version");
        QTest::addColumn<QString>("error");
        QTest::newRow("nichts") << QStringList{} << "" << false << false << "";
        QTest::newRow("--help") << QStringList{"--help"} << "" << true << false << "";
        QTest::newRow("-h") << QStringList{"-h"} << "" << true << false << "";
        QTest::newRow("--version") << QStringList{"--version"} << "" << false << true << "";
        QTest::newRow("Kopfdatei") << QStringList{"Ofen1.HED"} << "Ofen1.HED" << false << false << "";
        QTest::newRow("klein geschrieben") << QStringList{"ofen2.hed"} << "ofen2.hed" << false << false << "";
        QTest::newRow("Basisname") << QStringList{"Ofen1"} << "Ofen1.HED" << false << false << "";
        QTest::newRow("Basisname, Endung klein") << QStringList{"ofen2"} << "ofen2.hed" << false << false << "";
        QTest::newRow("Basisname mit Punkt") << QStringList{"lauf.2024"} << "lauf.2024.DAT" << false << false << "";
        QTest::newRow("fehlt: wie angegeben") << QStringList{"fehlt.HED"} << "fehlt.HED" << false << false << "";
        QTest::newRow("über einen Ordner") << QStringList{"sub/../Ofen1.HED"} << "Ofen1.HED" << false << false << "";
        QTest::newRow("leeres Argument") << QStringList{""} << "" << false << false << "";
        QTest::newRow("Optionen von Qt") << QStringList{"-platform", "offscreen", "-style", "fusion", "-reverse", "Ofen1.HED"}
                                         << "Ofen1.HED" << false << false << "";
        QTest::newRow("nach --") << QStringList{"--", "-seltsam.HED"} << "-seltsam.HED" << false << false << "";
        QTest::newRow("unbekannt") << QStringList{"--bogus", "Ofen1.HED"} << "" << false << false
                                   << "Unbekannte Option: --bogus";
        QTest::newRow("unbekannt, ein Strich") << QStringList{"-x"} << "" << false << false << "Unbekannte Option: -x";
        QTest::newRow("zwei Messreihen") << QStringList{"Ofen1.HED", "ofen2.hed"} << "" << false << false
                                         << "Nur eine Messreihe angeben";
        QTest::newRow("Schalter mit Wert") << QStringList{"--version=2"} << "" << false << false
                                           << "Zur Option --version gehört kein Wert";
        QTest::newRow("Wert von Qt fehlt") << QStringList{"-platform"} << "" << false << false
                                           << "Zur Option -platform fehlt der Wert";
    }
    void parse() {
        QFETCH(QStringList, args);
        QFETCH(QString, series);
        QFETCH(bool, help);
        QFETCH(bool, version);
        QFETCH(QString, error);
        const ProgramOptionsResult r = ParseProgramOptions(args, dir.path());
        QCOMPARE(r.error, error);
        if (!error.isEmpty()) return;
        QCOMPARE(r.opt.series, series.isEmpty() ? QString() : dir.filePath(series));
        QCOMPARE(r.opt.help, help);
        QCOMPARE(r.opt.version, version);
    }

    // Without a display the program cannot start its window (the control), but it
    // answers --help and --version, and names a wrong option, all before it needs one.
    void withoutScreen() {
        const ProgramRun start = tkv({});
        QVERIFY2(start.crash || start.code != 0, qPrintable(start.err));

        const ProgramRun help = tkv({QStringLiteral("--help")});
        QCOMPARE(help.code, 0);
        QVERIFY2(!help.crash && help.err.isEmpty(), qPrintable(help.err));
        QCOMPARE(help.out, ProgramUsage());
        QVERIFY(help.out.startsWith(QStringLiteral("Aufruf: tkv [Optionen] [MESSREIHE]\n")));
        QVERIFY(help.out.contains(QStringLiteral("  --version     ")));

        const ProgramRun version = tkv({QStringLiteral("--version")});
        QCOMPARE(version.code, 0);
        QVERIFY2(!version.crash && version.err.isEmpty(), qPrintable(version.err));
        QCOMPARE(version.out, VersionText() + QLatin1Char('\n'));

        const ProgramRun wrong = tkv({QStringLiteral("--bogus"), QStringLiteral("Ofen1.HED")});
        QCOMPARE(wrong.code, int(ProgramExit::Arguments));
        QCOMPARE(wrong.out, QString());
        QCOMPARE(wrong.err, QStringLiteral("tkv: Unbekannte Option: --bogus\n"
                                            "Aufruf: tkv [Optionen] [MESSREIHE] (tkv --help)\n"));
    }

    // The built program started in the series' folder with a base name: the name is taken
    // from that folder (the program makes its own folder the current one at start) and
    // reaches the opening, which keeps the series' folder as the last one used.
    void baseNameFromStartFolder() {
        QTemporaryDir profile;
        QVERIFY(QDir(profile.path()).mkpath(QStringLiteral("TKV32")));
        QFile ini(profile.filePath(QStringLiteral("TKV32/TKV32.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Allgemein]\nAktiv=QX9100/9200\n");   // no device-type dialog at the first start
        ini.close();
        QProcessEnvironment env = noScreen();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), profile.path());
        env.insert(QStringLiteral("TKV_EXIT_AFTER_SHOW"), QStringLiteral("1"));
        const ProgramRun l = tkv({QStringLiteral("Ofen1")}, env, dir.path());
        QCOMPARE(l.code, 0);
        QVERIFY(!l.crash);
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QString content = QString::fromUtf8(ini.readAll());
        QVERIFY2(content.contains(QStringLiteral("LetzterOrdner=") + dir.path()), qPrintable(content));
    }
};

QTEST_GUILESS_MAIN(TstProgramOptions)
#include "tst_programoptions.moc"

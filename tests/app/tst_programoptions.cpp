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

void anlegen(const QString& path) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("-2500\r\n");
}

// The system's environment without any display: no X server, no Wayland compositor and
// no platform chosen, as on a server reached over ssh without forwarding.
QProcessEnvironment keinBildschirm() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_SOCKET"})
        env.remove(QString::fromLatin1(name));
    return env;
}

struct Lauf {
    int code = -1;
    bool absturz = false;
    QString out, err;
};

Lauf tkv(const QStringList& args, const QProcessEnvironment& env = keinBildschirm(), const QString& ordner = {}) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(ordner);
    p.start(kTkv, args);
    Lauf l;
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return l;
    }
    l.absturz = p.exitStatus() != QProcess::NormalExit;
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
        anlegen(dir.filePath(QStringLiteral("Ofen1.HED")));
        anlegen(dir.filePath(QStringLiteral("ofen2.hed")));
        anlegen(dir.filePath(QStringLiteral("lauf.2024.DAT")));   // a base name with a dot of its own
        anlegen(dir.filePath(QStringLiteral("-seltsam.HED")));
    }

    void parse_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("serie");   // relative to the folder; "" none
        QTest::addColumn<bool>("hilfe");
        QTest::addColumn<bool>("version");
        QTest::addColumn<QString>("fehler");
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
        QFETCH(QString, serie);
        QFETCH(bool, hilfe);
        QFETCH(bool, version);
        QFETCH(QString, fehler);
        const ProgramOptionsResult r = ParseProgramOptions(args, dir.path());
        QCOMPARE(r.fehler, fehler);
        if (!fehler.isEmpty()) return;
        QCOMPARE(r.opt.serie, serie.isEmpty() ? QString() : dir.filePath(serie));
        QCOMPARE(r.opt.hilfe, hilfe);
        QCOMPARE(r.opt.version, version);
    }

    // Without a display the program cannot start its window (the control), but it
    // answers --help and --version, and names a wrong option, all before it needs one.
    void ohneBildschirm() {
        const Lauf start = tkv({});
        QVERIFY2(start.absturz || start.code != 0, qPrintable(start.err));

        const Lauf hilfe = tkv({QStringLiteral("--help")});
        QCOMPARE(hilfe.code, 0);
        QVERIFY2(!hilfe.absturz && hilfe.err.isEmpty(), qPrintable(hilfe.err));
        QCOMPARE(hilfe.out, ProgramUsage());
        QVERIFY(hilfe.out.startsWith(QStringLiteral("Aufruf: tkv [Optionen] [MESSREIHE]\n")));
        QVERIFY(hilfe.out.contains(QStringLiteral("  --version     ")));

        const Lauf version = tkv({QStringLiteral("--version")});
        QCOMPARE(version.code, 0);
        QVERIFY2(!version.absturz && version.err.isEmpty(), qPrintable(version.err));
        QCOMPARE(version.out, VersionText() + QLatin1Char('\n'));

        const Lauf falsch = tkv({QStringLiteral("--bogus"), QStringLiteral("Ofen1.HED")});
        QCOMPARE(falsch.code, int(ProgramExit::Argumente));
        QCOMPARE(falsch.out, QString());
        QCOMPARE(falsch.err, QStringLiteral("tkv: Unbekannte Option: --bogus\n"
                                            "Aufruf: tkv [Optionen] [MESSREIHE] (tkv --help)\n"));
    }

    // The built program started in the series' folder with a base name: the name is taken
    // from that folder (the program makes its own folder the current one at start) and
    // reaches the opening, which keeps the series' folder as the last one used.
    void basisnameAusDemStartordner() {
        QTemporaryDir profil;
        QVERIFY(QDir(profil.path()).mkpath(QStringLiteral("TKV32")));
        QFile ini(profil.filePath(QStringLiteral("TKV32/TKV32.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Allgemein]\nAktiv=QX9100/9200\n");   // no device-type dialog at the first start
        ini.close();
        QProcessEnvironment env = keinBildschirm();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), profil.path());
        env.insert(QStringLiteral("TKV_EXIT_AFTER_SHOW"), QStringLiteral("1"));
        const Lauf l = tkv({QStringLiteral("Ofen1")}, env, dir.path());
        QCOMPARE(l.code, 0);
        QVERIFY(!l.absturz);
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QString inhalt = QString::fromUtf8(ini.readAll());
        QVERIFY2(inhalt.contains(QStringLiteral("LetzterOrdner=") + dir.path()), qPrintable(inhalt));
    }
};

QTEST_GUILESS_MAIN(TstProgramOptions)
#include "tst_programoptions.moc"

// A second window beside a running TKV: the real program holds the instrument's port (a
// pseudo terminal), and this process starts the whole program on the same port. It
// becomes a viewer: no box, the status line says why, series open, show, zoom, copy and
// export as ever, and the commands that need the instrument stay disabled, also after the
// first program has ended (this one on a manual clock, the first on the real one).
#include "ProgramRig.h"
#include "files/core/HedFile.h"
#include "platform/PortLock.h"

#include <QAction>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>

namespace {

const QString kView = QStringLiteral("Messgerät wird von einem anderen TKV-Fenster benutzt");

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The commands that need the instrument.
QList<QObject*> devicesCommands(FrmMain& w) {
    return {w.mnuGerTypWahl, w.mnuMessung_LoadWin, w.mnuMessung_Starten, w.mnuMessung_TimeStart, w.cmdMessung_Start};
}
bool anyOn(FrmMain& w) {
    for (QObject* o : devicesCommands(w)) {
        if (auto* a = qobject_cast<QAction*>(o); a && a->isEnabled()) return true;
        if (auto* b = qobject_cast<QPushButton*>(o); b && b->isEnabled()) return true;
    }
    return false;
}

}  // namespace

class TstViewer : public QObject {
    Q_OBJECT
private slots:
    void besideARunningTkv() {
        Pty pty;
        QVERIFY(pty.ok());
        const QString device = QString::fromLatin1(pty.slave);
        QTemporaryDir cfg;
        {
            QSettings s(cfg.filePath(QStringLiteral("TKV32/TKV32.ini")), QSettings::IniFormat);
            s.setValue(QStringLiteral("Allgemein/Aktiv"), QStringLiteral("QX9100/9200"));
            s.setValue(QStringLiteral("Schnittstellen/Com1"), device);
        }
        QProcess first;
        struct End {
            QProcess& p;
            ~End() {
                if (p.state() == QProcess::NotRunning) return;
                p.kill();
                p.waitForFinished(5000);
            }
        } end{first};
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), cfg.path());
        first.setProcessEnvironment(env);
        first.start(QStringLiteral(TKV_BIN_DIR "/tkv"), {});
        QVERIFY(first.waitForStarted(10000));
        // The first program holds the port once its lock names it.
        QTRY_VERIFY_WITH_TIMEOUT(PortLock::holder(device) && PortLock::holder(device)->pid == first.processId(), 20000);
        QVERIFY(PortLock::heldOf(device, QStringLiteral("tkv")));

        // This one on a clock the test moves: its retries of the port take no wall time.
        ManualClock clock;
        ProgramRig r(device, clock);
        QVERIFY(!r.port.isOpen());
        QVERIFY(r.port.heldByOtherTkv());
        QVERIFY2(r.dialogs.texts().isEmpty(), qPrintable(r.dialogs.texts().join(QLatin1Char('|'))));
        QCOMPARE(r.msg.status(), kView);
        QVERIFY(!anyOn(r.w));

        // A series from disk: opened, shown, zoomed, copied and exported.
        HedData d;
        d.ObereGrenze = 100;
        d.UntereGrenze = 0;
        d.IntervallZeit = 1;
        d.AnzMesswerte = 50;
        d.KanalModus = 2;
        d.Day = 17;
        d.Month = 12;
        d.Year = 2026;
        d.Std = 9;
        QVERIFY(HedFile::write(r.path(QStringLiteral("ofen.HED")), d) == 0);
        QByteArray dat;
        for (int i = 0; i < 50; ++i) dat += "0," + QByteArray::number(20 + i) + "\r\n1," + QByteArray::number(60 - i / 2) + "\r\n";
        QVERIFY(writeFile(r.path(QStringLiteral("ofen.DAT")), dat));
        r.dialogs.paths.enqueue(r.path(QStringLiteral("ofen.HED")));
        r.w.mnuOpen->trigger();
        QVERIFY(r.v.DateiOffen);
        QCOMPARE(r.v.AnzMesswerte, 50);
        r.w.mnu_Messung_Disp->trigger();
        QCOMPARE(r.v.AnzSichtbar, 50);
        r.w.cmdZoomIn->click();
        QVERIFY(r.v.AnzSichtbar < 50);
        r.w.mnuCopyMesskurve->trigger();
        QVERIFY(!r.clipboard.image().isNull());
        r.dialogs.paths.enqueue(r.path(QStringLiteral("ofen.csv")));
        r.w.mnuExportCsv->trigger();
        QVERIFY(ProgramRig::lines(r.path(QStringLiteral("ofen.csv"))).size() > 50);
        // The only box: the copy's own notice.
        QCOMPARE(r.dialogs.texts(), QStringList{QStringLiteral("Messkurve wurde in die Zwischenablage kopiert")});
        // Opening a series enables the run's commands in a program with the instrument.
        QVERIFY(!anyOn(r.w));

        // The first program ends: the viewer leaves the port alone.
        first.terminate();
        QVERIFY(first.waitForFinished(20000));
        clock.advance(5000);  // longer than a retry of the port
        QVERIFY(!r.port.isOpen());
        QVERIFY(!anyOn(r.w));
        QVERIFY(!PortLock::heldOf(device, QStringLiteral("tkv")));
    }

    // What a lock file must say to make this program a viewer.
    void lockFile_data() {
        QTest::addColumn<QString>("who");        // whose process id the file names
        QTest::addColumn<QString>("program");    // the program the file names
        QTest::addColumn<QString>("calculator");
        QTest::addColumn<QString>("asked");      // the program asked about
        QTest::addColumn<bool>("held");
        const QString here = QSysInfo::machineHostName();
        QTest::newRow("a live sleep named as sleep") << "sleep" << "sleep" << here << "sleep" << true;
        QTest::newRow("a live sleep named as tkv") << "sleep" << "tkv" << here << "tkv" << false;
        QTest::newRow("another host") << "sleep" << "sleep" << "anderer-rechner" << "sleep" << false;
        QTest::newRow("a process that has ended") << "tot" << "tkv" << here << "tkv" << false;
        QTest::newRow("this process") << "ich" << "tkv" << here << "tkv" << false;
        QTest::newRow("no lock file") << "" << "" << here << "tkv" << false;
    }
    void lockFile() {
        QFETCH(QString, who);
        QFETCH(QString, program);
        QFETCH(QString, calculator);
        QFETCH(QString, asked);
        QFETCH(bool, held);
        QTemporaryDir dir;
        const QString device = dir.filePath(QStringLiteral("ttyTest"));
        QProcess sleeper;
        qint64 pid = 0;
        if (who == QLatin1String("sleep")) {
            sleeper.start(QStringLiteral("sleep"), {QStringLiteral("30")});
            QVERIFY(sleeper.waitForStarted(5000));
            pid = sleeper.processId();
        } else if (who == QLatin1String("tot")) {
            QProcess p;
            p.start(QStringLiteral("true"), {});
            QVERIFY(p.waitForStarted(5000));
            pid = p.processId();
            QVERIFY(p.waitForFinished(5000));
        } else if (who == QLatin1String("ich")) {
            pid = QCoreApplication::applicationPid();
        }
        QString name = device;
        name.replace(QLatin1Char('/'), QLatin1Char('_'));
        const QString file = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                                  .filePath(QStringLiteral("LCK..") + name);
        if (!who.isEmpty())
            QVERIFY(writeFile(file, QStringLiteral("%1\n%2\n%3\n").arg(pid).arg(program, calculator).toUtf8()));
        const bool is = PortLock::heldOf(device, asked);
        QFile::remove(file);
        if (sleeper.state() != QProcess::NotRunning) {
            sleeper.kill();
            sleeper.waitForFinished(5000);
        }
        QCOMPARE(is, held);
    }
};

QTEST_MAIN(TstViewer)
#include "tst_viewer.moc"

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

const QString kAnsicht = QStringLiteral("Messgerät wird von einem anderen TKV-Fenster benutzt");

bool schreibe(const QString& pfad, const QByteArray& bytes) {
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The commands that need the instrument.
QList<QObject*> geraeteBefehle(FrmMain& w) {
    return {w.mnuGerTypWahl, w.mnuMessung_LoadWin, w.mnuMessung_Starten, w.mnuMessung_TimeStart, w.cmdMessung_Start};
}
bool einerAn(FrmMain& w) {
    for (QObject* o : geraeteBefehle(w)) {
        if (auto* a = qobject_cast<QAction*>(o); a && a->isEnabled()) return true;
        if (auto* b = qobject_cast<QPushButton*>(o); b && b->isEnabled()) return true;
    }
    return false;
}

}  // namespace

class TstViewer : public QObject {
    Q_OBJECT
private slots:
    void nebenEinemLaufendenTkv() {
        Pty pty;
        QVERIFY(pty.ok());
        const QString geraet = QString::fromLatin1(pty.slave);
        QTemporaryDir cfg;
        {
            QSettings s(cfg.filePath(QStringLiteral("TKV32/TKV32.ini")), QSettings::IniFormat);
            s.setValue(QStringLiteral("Allgemein/Aktiv"), QStringLiteral("QX9100/9200"));
            s.setValue(QStringLiteral("Schnittstellen/Com1"), geraet);
        }
        QProcess erster;
        struct Ende {
            QProcess& p;
            ~Ende() {
                if (p.state() == QProcess::NotRunning) return;
                p.kill();
                p.waitForFinished(5000);
            }
        } ende{erster};
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), cfg.path());
        erster.setProcessEnvironment(env);
        erster.start(QStringLiteral(TKV_BIN_DIR "/tkv"), {});
        QVERIFY(erster.waitForStarted(10000));
        // The first program holds the port once its lock names it.
        QTRY_VERIFY_WITH_TIMEOUT(PortLock::halter(geraet) && PortLock::halter(geraet)->pid == erster.processId(), 20000);
        QVERIFY(PortLock::gehaltenVon(geraet, QStringLiteral("tkv")));

        // This one on a clock the test moves: its retries of the port take no wall time.
        ManualClock uhr;
        ProgramRig r(geraet, uhr);
        QVERIFY(!r.port.isOpen());
        QVERIFY(r.port.heldByOtherTkv());
        QVERIFY2(r.dialogs.texts().isEmpty(), qPrintable(r.dialogs.texts().join(QLatin1Char('|'))));
        QCOMPARE(r.msg.status(), kAnsicht);
        QVERIFY(!einerAn(r.w));

        // A series from disk: opened, shown, zoomed, copied and exported.
        HedDaten d;
        d.ObereGrenze = 100;
        d.UntereGrenze = 0;
        d.IntervallZeit = 1;
        d.AnzMesswerte = 50;
        d.KanalModus = 2;
        d.Tag = 17;
        d.Monat = 12;
        d.Jahr = 2026;
        d.Std = 9;
        QVERIFY(HedFile::write(r.pfad(QStringLiteral("ofen.HED")), d) == 0);
        QByteArray dat;
        for (int i = 0; i < 50; ++i) dat += "0," + QByteArray::number(20 + i) + "\r\n1," + QByteArray::number(60 - i / 2) + "\r\n";
        QVERIFY(schreibe(r.pfad(QStringLiteral("ofen.DAT")), dat));
        r.dialogs.paths.enqueue(r.pfad(QStringLiteral("ofen.HED")));
        r.w.mnuOpen->trigger();
        QVERIFY(r.v.DateiOffen);
        QCOMPARE(r.v.AnzMesswerte, 50);
        r.w.mnu_Messung_Disp->trigger();
        QCOMPARE(r.v.AnzSichtbar, 50);
        r.w.cmdZoomIn->click();
        QVERIFY(r.v.AnzSichtbar < 50);
        r.w.mnuCopyMesskurve->trigger();
        QVERIFY(!r.clipboard.image().isNull());
        r.dialogs.paths.enqueue(r.pfad(QStringLiteral("ofen.csv")));
        r.w.mnuExportCsv->trigger();
        QVERIFY(ProgramRig::zeilen(r.pfad(QStringLiteral("ofen.csv"))).size() > 50);
        // The only box: the copy's own notice.
        QCOMPARE(r.dialogs.texts(), QStringList{QStringLiteral("Messkurve wurde in die Zwischenablage kopiert")});
        // Opening a series enables the run's commands in a program with the instrument.
        QVERIFY(!einerAn(r.w));

        // The first program ends: the viewer leaves the port alone.
        erster.terminate();
        QVERIFY(erster.waitForFinished(20000));
        uhr.advance(5000);   // longer than a retry of the port
        QVERIFY(!r.port.isOpen());
        QVERIFY(!einerAn(r.w));
        QVERIFY(!PortLock::gehaltenVon(geraet, QStringLiteral("tkv")));
    }

    // What a lock file must say to make this program a viewer.
    void lockDatei_data() {
        QTest::addColumn<QString>("wer");        // whose process id the file names
        QTest::addColumn<QString>("programm");   // the program the file names
        QTest::addColumn<QString>("rechner");
        QTest::addColumn<QString>("gefragt");    // the program asked about
        QTest::addColumn<bool>("gehalten");
        const QString hier = QSysInfo::machineHostName();
        QTest::newRow("a live sleep named as sleep") << "sleep" << "sleep" << hier << "sleep" << true;
        QTest::newRow("a live sleep named as tkv") << "sleep" << "tkv" << hier << "tkv" << false;
        QTest::newRow("another host") << "sleep" << "sleep" << "anderer-rechner" << "sleep" << false;
        QTest::newRow("a process that has ended") << "tot" << "tkv" << hier << "tkv" << false;
        QTest::newRow("this process") << "ich" << "tkv" << hier << "tkv" << false;
        QTest::newRow("no lock file") << "" << "" << hier << "tkv" << false;
    }
    void lockDatei() {
        QFETCH(QString, wer);
        QFETCH(QString, programm);
        QFETCH(QString, rechner);
        QFETCH(QString, gefragt);
        QFETCH(bool, gehalten);
        QTemporaryDir dir;
        const QString geraet = dir.filePath(QStringLiteral("ttyTest"));
        QProcess schlaefer;
        qint64 pid = 0;
        if (wer == QLatin1String("sleep")) {
            schlaefer.start(QStringLiteral("sleep"), {QStringLiteral("30")});
            QVERIFY(schlaefer.waitForStarted(5000));
            pid = schlaefer.processId();
        } else if (wer == QLatin1String("tot")) {
            QProcess p;
            p.start(QStringLiteral("true"), {});
            QVERIFY(p.waitForStarted(5000));
            pid = p.processId();
            QVERIFY(p.waitForFinished(5000));
        } else if (wer == QLatin1String("ich")) {
            pid = QCoreApplication::applicationPid();
        }
        QString name = geraet;
        name.replace(QLatin1Char('/'), QLatin1Char('_'));
        const QString datei = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                                  .filePath(QStringLiteral("LCK..") + name);
        if (!wer.isEmpty())
            QVERIFY(schreibe(datei, QStringLiteral("%1\n%2\n%3\n").arg(pid).arg(programm, rechner).toUtf8()));
        const bool ist = PortLock::gehaltenVon(geraet, gefragt);
        QFile::remove(datei);
        if (schlaefer.state() != QProcess::NotRunning) {
            schlaefer.kill();
            schlaefer.waitForFinished(5000);
        }
        QCOMPARE(ist, gehalten);
    }
};

QTEST_MAIN(TstViewer)
#include "tst_viewer.moc"

// The download of the instrument's memory through the whole program: the simulator sends
// its stored samples over a pseudo terminal to the real serial port when asked (SIGUSR1),
// the dialog "Daten vom Messgerät laden" is stepped through, and the series files on disk
// are checked afterwards. The program runs on the real clock, except where only its own
// waiting is tested.
#include "ProgramRig.h"

#include "device/core/DownloadEngine.h"
#include "device/forms/DownloadController.h"
#include "device/forms/FrmRcvData.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <csignal>

namespace {

const QString kDone = QStringLiteral("Datenübertragung abgeschlossen");

// The simulator in memory mode with the values of a file; the memory is sent on SIGUSR1.
struct Sim {
    QTemporaryDir dir;
    QProcess p;
    QString dev;

    Sim(const QString& kind, int samples, const QString& baud) {
        QFile f(dir.filePath(QStringLiteral("werte.txt")));
        if (!f.open(QIODevice::WriteOnly)) return;
        for (int k = 0; k < samples; ++k)
            f.write(QByteArray::number(20 + k * 0.5, 'f', 1) + ' ' + QByteArray::number(-10 - k * 0.5, 'f', 1) + '\n');
        f.close();
        p.start(QStringLiteral(TKV_BIN_DIR "/tkv-sim"),
                {"--kind", kind, "--memory", QString::number(samples), "--baud", baud, "--wave", "file", "--file", f.fileName()});
        if (p.waitForReadyRead(5000)) dev = QString::fromLatin1(p.readLine().trimmed());
    }
    ~Sim() {
        p.terminate();
        p.waitForFinished(5000);
    }
    void send() { ::kill(pid_t(p.processId()), SIGUSR1); }
};

bool quiet(ProgramRig& r) {
    return !r.v.MessungLaeuft && !r.v.DownloadLaeuft && r.w.mnuDatei->menuAction()->isEnabled() &&
           r.w.mnuMessung->menuAction()->isEnabled() && !r.w.Timer1->isActive() && !r.program->download.dialog();
}

}  // namespace

class TstDownloadE2e : public QObject {
    Q_OBJECT
private slots:
    void memory_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("samples");
        QTest::newRow("ein Kanal, 50 Werte") << "TEM" << 50;
        QTest::newRow("zwei Kanäle, 20 Paare") << "TD" << 20;
    }
    // The whole memory arrives; 300 ms after the last value the transfer ends with
    // message 5 and the values file holds every value and the end mark.
    void memory() {
        QFETCH(QString, kind);
        QFETCH(int, samples);
        const int channels = kind == QLatin1String("TD") ? 2 : 1;
        Sim sim(kind, samples, QStringLiteral("0"));
        QVERIFY(!sim.dev.isEmpty());
        ProgramRig r(sim.dev, QStringLiteral("300"));
        QVERIFY2(r.port.isOpen(), qPrintable(r.port.errorText()));
        QVERIFY(r.newSeries(QStringLiteral("speicher.DAT")));
        QCOMPARE(r.v.TimeOut, 300);

        r.w.mnuMessung_LoadWin->trigger();
        QPointer<FrmRcvData> d = r.program->download.dialog();
        QVERIFY(d && d->isVisible());
        QCOMPARE(d->txtPanel->text(), PanelMode());
        QStringList panel;
        QTimer::singleShot(100, [&] {
            panel << d->txtPanel->text();
            sim.send();
        });
        QTimer watchers;   // what the dialog and the count field show while values arrive
        QObject::connect(&watchers, &QTimer::timeout, [&] {
            if (d && !panel.isEmpty() && panel.last() != d->txtPanel->text()) panel << d->txtPanel->text();
        });
        watchers.start(5);

        QElapsedTimer clock;
        clock.start();
        d->cmdNextWin->click();   // the transfer begins
        QVERIFY(r.downloadEnd());

        QCOMPARE(panel, (QStringList{PanelKey(), PanelTransfer()}));
        QCOMPARE(r.dialogs.texts(), QStringList{kDone});
        QVERIFY(clock.elapsed() >= 300);
        const QStringList dat = r.datLines();
        QCOMPARE(dat.size(), samples * channels + 1);
        for (int k = 0; k < samples; ++k) {
            QCOMPARE(dat[k * channels], QStringLiteral("0,%1").arg(20 + k * 0.5));
            if (channels == 2) QCOMPARE(dat[k * 2 + 1], QStringLiteral("1,%1").arg(-10 - k * 0.5));
        }
        QCOMPARE(dat.last(), QStringLiteral("-1"));
        QCOMPARE(r.hedCount(), samples);
        QCOMPARE(r.w.txtAnzMesswerte->text(), QString::number(samples));
        QTRY_VERIFY(!d);
        QVERIFY(quiet(r));

        // The stored series opens again with every sample.
        r.w.txtAnzMesswerte->setText(QStringLiteral("1"));
        r.dialogs.paths.enqueue(r.v.DatName);
        r.w.mnuOpen->trigger();
        QCOMPARE(r.dialogs.boxes.size(), 1);
        QCOMPARE(r.w.txtAnzMesswerte->text(), QString::number(samples));
        QCOMPARE(r.v.KanalModus, channels);
        QCOMPARE(r.v.MessZaehler, double(samples));
        QCOMPARE(r.v.Werte[0][samples - 1], 20 + (samples - 1) * 0.5);
    }

    // "Abbrechen" before "Weiter": the dialog closes and nothing is stored.
    void cancelBeforeNext() {
        Sim sim(QStringLiteral("TEM"), 5, QStringLiteral("0"));
        ProgramRig r(sim.dev, QStringLiteral("300"));
        QVERIFY(r.newSeries(QStringLiteral("vor.DAT")));
        r.w.mnuMessung_LoadWin->trigger();
        QPointer<FrmRcvData> d = r.program->download.dialog();
        QVERIFY(d);
        d->cmdAbbrechen->click();
        QTRY_VERIFY(!d);
        QVERIFY(QFile::exists(r.v.DatName));
        QCOMPARE(QFileInfo(r.v.DatName).size(), 0);
        QVERIFY(r.dialogs.boxes.isEmpty());
        QVERIFY(quiet(r));
    }

    // "Abbrechen" after "Weiter" with no value yet: only the end mark, a header with 0.
    void cancelWithoutValues() {
        // On a clock the test moves: nothing is sent, the wait is the program's alone.
        Sim sim(QStringLiteral("TEM"), 5, QStringLiteral("0"));
        ManualClock clock;
        ProgramRig r(sim.dev, QStringLiteral("300"), &clock);
        QVERIFY(r.newSeries(QStringLiteral("leer.DAT")));
        r.w.mnuMessung_LoadWin->trigger();
        QPointer<FrmRcvData> d = r.program->download.dialog();
        QVERIFY(d);
        d->cmdNextWin->click();
        clock.advance(700);  // beyond the time-out: before the first value it does not count
        QVERIFY(r.v.MessungLaeuft);
        QVERIFY(r.dialogs.boxes.isEmpty());
        d->cmdAbbrechen->click();
        QVERIFY(r.downloadEnd());
        QCOMPARE(r.datLines(), QStringList{QStringLiteral("-1")});
        QCOMPARE(r.hedCount(), 0);
        QVERIFY(r.dialogs.boxes.isEmpty());
        QTRY_VERIFY(!d);
        QVERIFY(quiet(r));
    }

    // "Abbrechen" while values arrive: what arrived so far is stored, without a message.
    void cancelDuringValues() {
        Sim sim(QStringLiteral("TD"), 400, QStringLiteral("9600"));   // about 25 ms a pair
        ProgramRig r(sim.dev, QStringLiteral("300"));
        QVERIFY(r.newSeries(QStringLiteral("halb.DAT")));
        r.w.mnuMessung_LoadWin->trigger();
        QPointer<FrmRcvData> d = r.program->download.dialog();
        QVERIFY(d);
        QTimer::singleShot(50, [&] { sim.send(); });
        QTimer watchers;
        QObject::connect(&watchers, &QTimer::timeout, [&] {
            if (d && r.v.AnzMesswerte >= 20) {
                watchers.stop();
                d->cmdAbbrechen->click();
            }
        });
        watchers.start(5);
        d->cmdNextWin->click();
        QVERIFY(r.downloadEnd());

        const int n = r.v.AnzMesswerte;
        QVERIFY2(n >= 20 && n < 400, qPrintable(QString::number(n)));
        const QStringList dat = r.datLines();
        // A pair counts with its Kanal 1 value; its Kanal 2 value may have been cut off.
        QVERIFY2(dat.size() == 2 * n + 1 || dat.size() == 2 * n, qPrintable(QString::number(dat.size())));
        QCOMPARE(dat[2 * n - 2], QStringLiteral("0,%1").arg(20 + (n - 1) * 0.5));
        QCOMPARE(dat.last(), QStringLiteral("-1"));
        QCOMPARE(r.hedCount(), n);
        QVERIFY(r.dialogs.boxes.isEmpty());
        QTRY_VERIFY(!d);
        QVERIFY(quiet(r));
    }
};

QTEST_MAIN(TstDownloadE2e)
#include "tst_download_e2e.moc"

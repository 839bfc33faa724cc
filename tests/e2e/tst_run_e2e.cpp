// Runs through the whole program: the instrument's records reach the real serial port over
// a pseudo terminal, the Start button or a menu starts the run, and the series files on
// disk are checked afterwards (values file record by record, header read back). The runs
// go on a clock the test moves; one run on the real clock is fed by the simulator, and one
// program on the real clock is killed mid-run.
#include "ProgramRig.h"
#include "files/core/TimeStamps.h"

#include "platform/qt/PictureBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QtTest>

#include <functional>

namespace {

// The instrument sends while the program's port is open.
std::function<bool()> open(const ProgramRig& r) {
    return [&r] { return r.port.isOpen(); };
}

const QString kComplete = QStringLiteral("Messreihe wurde abgeschlossen");

double valueOf(const QString& record) { return record.section(QLatin1Char(','), 1).toDouble(); }

// A threshold typed and confirmed with Enter, as the user does.
void threshold(FrmMain& w, int i, int mode, const QString& text) {
    w.cboStartTrigger[i]->setCurrentIndex(mode);
    w.txtTriggerschwelle[i]->setText(text);
    QTest::keyClick(w.txtTriggerschwelle[i], Qt::Key_Return);
}

void escOnCurve(FrmMain& w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    QApplication::sendEvent(w.picP1, &press);
}

bool quiet(const ProgramRig& r) {
    return !r.v.MessungLaeuft && r.w.cmdMessung_Start->isEnabled() && !r.w.cmdMessung_Stop->isEnabled() &&
           r.w.mnuDatei->menuAction()->isEnabled() && r.w.mnuMessung_Starten->isEnabled() && !r.messTimerRunning();
}

}  // namespace

class TstRunE2e : public QObject {
    Q_OBJECT
private slots:
    void twentyValues_data() {
        QTest::addColumn<int>("channels");
        QTest::newRow("ein Kanal") << 1;
        QTest::newRow("zwei Kanäle") << 2;
    }
    // Interval 0.1 s, 20 values: 21 measurements on disk, the header says 21, message 2.
    void twentyValues() {
        QFETCH(int, channels);
        Pty pty;
        QVERIFY(pty.ok());
        ManualClock clock;
        ProgramRig r(QString::fromLatin1(pty.slave), clock);
        QVERIFY2(r.port.isOpen(), qPrintable(r.port.errorText()));
        QVERIFY(r.newSeries(QStringLiteral("serie.DAT")));
        Feeder device(pty, clock, 30, [channels](int n) { return channels == 1 ? tem(20 + n * 0.1) : td(20 + n * 0.1, 70 + n * 0.1); }, open(r));

        r.w.cmdMessung_Start->click();   // returns when the run has begun
        QVERIFY(r.runEnd());

        const QStringList dat = r.datLines();
        QCOMPARE(dat.size(), 21 * channels);
        for (int i = 0; i < dat.size(); ++i) {
            QVERIFY2(QRegularExpression(QStringLiteral("^[01],\\d+(\\.\\d)?$")).match(dat[i]).hasMatch(), qPrintable(dat[i]));
            QCOMPARE(dat[i].left(1).toInt(), channels == 1 ? 0 : i % 2);
            if (i >= channels) QVERIFY(valueOf(dat[i]) > valueOf(dat[i - channels]));  // fresh readings, in order
        }
        QCOMPARE(r.v.AnzMesswerte, 21);
        QCOMPARE(r.w.txtAnzMesswerte->text(), QStringLiteral("21"));
        // The Start button reads the series back into memory after the run.
        QCOMPARE(r.v.MessZaehler, 21.0);
        QCOMPARE(r.v.Werte[channels - 1][20], valueOf(dat.last()));
        QCOMPARE(r.hedCount(), 21);
        // Beside the pair: the time each measurement was taken, one line each, in order.
        const QStringList tim = ProgramRig::lines(r.v.BasisName + QStringLiteral("TIM"));
        QCOMPARE(tim.size(), 21);
        const TimeStamps::TimReading times = TimeStamps::readFile(r.v.BasisName);
        QCOMPARE(times.result, TimeStamps::TimReading::Result::Valid);
        QCOMPARE(int(times.times.size()), 21);
        const qint64 now = clock.now().toMSecsSinceEpoch();
        QVERIFY(times.times.back().msUtc <= now && times.times.back().msUtc > now - 10000);
        QCOMPARE(r.dialogs.texts(), QStringList{kComplete});
        QCOMPARE(r.msg.status(), kComplete);
        QVERIFY(quiet(r));

        // The header read back by Datei / Öffnen gives the count and the channel mode.
        r.w.txtAnzMesswerte->setText(QStringLiteral("5"));
        r.dialogs.paths.enqueue(r.v.DatName);
        r.w.mnuOpen->trigger();
        QCOMPARE(r.w.txtAnzMesswerte->text(), QStringLiteral("21"));
        QCOMPARE(r.v.KanalModus, channels);
        QCOMPARE(r.dialogs.boxes.size(), 1);
    }

    // Start condition: Kanal 1 above 30. Nothing before it is written, nor the value that
    // met it (each reading is sent once and outlives at most one due value).
    void startCondition() {
        Pty pty;
        QVERIFY(pty.ok());
        ManualClock clock;
        ProgramRig r(QString::fromLatin1(pty.slave), clock);
        QVERIFY(r.newSeries(QStringLiteral("start.DAT"), QStringLiteral("0.1"), QStringLiteral("3")));
        threshold(r.w, 0, 2, QStringLiteral("30"));
        r.w.chkHupeStart->setChecked(true);
        QStringList status;
        Feeder device(pty, clock, 150, [](int n) { return tem(n < 12 ? 20.0 : 31 + (n - 12) * 0.1); }, open(r));
        device.afterSend = [&] { if (status.isEmpty() || status.last() != r.msg.status()) status << r.msg.status(); };

        r.w.cmdMessung_Start->click();
        QVERIFY(r.runEnd());

        QVERIFY2(status.contains(QStringLiteral(" Warte auf Triggerbedingung")), qPrintable(status.join('|')));
        const QStringList dat = r.datLines();
        QCOMPARE(dat.size(), 4);
        for (const QString& z : dat) QVERIFY2(valueOf(z) > 31.0, qPrintable(z));   // 31.0 met the condition
        QCOMPARE(r.shell.beeps, 1);                                               // the start alarm, once
        QCOMPARE(r.hedCount(), 4);
    }

    // Stop condition: Kanal 1 above 40 ends the run after the measurement that shows it.
    void stopCondition() {
        Pty pty;
        QVERIFY(pty.ok());
        ManualClock clock;
        ProgramRig r(QString::fromLatin1(pty.slave), clock);
        QVERIFY(r.newSeries(QStringLiteral("stop.DAT")));
        threshold(r.w, 2, 2, QStringLiteral("40"));
        threshold(r.w, 3, 0, QStringLiteral("0"));
        r.w.chkHupeStop->setChecked(true);
        Feeder device(pty, clock, 150, [](int n) { return tem(n < 12 ? 20 + n * 0.1 : 45.0); }, open(r));

        r.w.cmdMessung_Start->click();
        QVERIFY(r.runEnd());

        const QStringList dat = r.datLines();
        QVERIFY2(dat.size() >= 2 && dat.size() < 21, qPrintable(dat.join('|')));
        QCOMPARE(valueOf(dat.last()), 45.0);
        for (int i = 0; i < dat.size() - 1; ++i) QVERIFY(valueOf(dat[i]) < 40);
        QCOMPARE(r.v.AnzMesswerte, dat.size());
        QCOMPARE(r.hedCount(), dat.size());
        QCOMPARE(r.shell.beeps, 1);
        QVERIFY(r.showed(kComplete));
    }

    // A new series shows -200 as the stop thresholds: readings below 0 on both channels
    // (a freezer) do not end its run.
    void newSeriesBelowNull() {
        Pty pty;
        QVERIFY(pty.ok());
        ManualClock clock;
        ProgramRig r(QString::fromLatin1(pty.slave), clock);
        QVERIFY(r.newSeries(QStringLiteral("frost.DAT"), QStringLiteral("0.1"), QStringLiteral("5")));
        QCOMPARE(r.w.txtTriggerschwelle[2]->text(), QStringLiteral("-200"));
        Feeder device(pty, clock, 30, [](int n) { return td(-18 - n * 0.1, -20 - n * 0.1); }, open(r));

        r.w.cmdMessung_Start->click();
        QVERIFY(r.runEnd());

        QCOMPARE(r.datLines().size(), 12);
        QCOMPARE(r.hedCount(), 6);
        QCOMPARE(r.hedLines().value(13), QStringLiteral("-02000"));    // stop threshold, Kanal 1
    }

    // Monitoring "Kanal 1 oder Kanal 2", Kanal 1 above 50: every record above beeps, the
    // program is started once per run.
    void watch() {
        Pty pty;
        QVERIFY(pty.ok());
        ManualClock clock;
        ProgramRig r(QString::fromLatin1(pty.slave), clock);
        QVERIFY(r.newSeries(QStringLiteral("watch.DAT"), QStringLiteral("0.1"), QStringLiteral("100")));
        threshold(r.w, 4, 2, QStringLiteral("50"));
        r.w.cboVerkn[2]->setCurrentIndex(1);
        r.w.chkHupeWatch->setChecked(true);
        r.w.chkLaunchPrgWatch->setChecked(true);
        r.w.txtLaunchPrgWatch->setText(QStringLiteral("alarm.sh --laut"));
        int sentOver = 0;
        Feeder device(
            pty, clock, 30,
            [&](int n) {
                const bool over = n >= 40 && n < 47;
                sentOver += over;
                return tem(over ? 55.0 : 20.0);
            },
            open(r));
        device.afterSend = [&] { if (device.n == 60) r.w.cmdMessung_Stop->click(); };

        r.w.cmdMessung_Start->click();
        QVERIFY(r.runEnd());

        QCOMPARE(sentOver, 7);
        QCOMPARE(r.shell.beeps, 7);
        QCOMPARE(r.shell.started, QStringList{QStringLiteral("alarm.sh --laut")});
        // Each beep is told to the desktop too, urgent, each notification in place of the one before.
        QCOMPARE(int(r.notifier.messages.size()), 7);
        for (size_t i = 0; i < r.notifier.messages.size(); ++i) {
            const FakeNotifier::Message& m = r.notifier.messages[i];
            QCOMPARE(m.summary, QStringLiteral("TKV – Überwachung"));
            QVERIFY2(m.body.startsWith(QStringLiteral("Kanal 1 über 50,0 °C um ")), qPrintable(m.body));
            QVERIFY(m.critical);
            QCOMPARE(m.replaces, i == 0 ? 0u : uint32_t(40 + i));
        }
    }

    // Timed start: a start time in the future waits, one in the past starts at the next
    // tmMinute event; the tab control is locked meanwhile.
    void timeStart() {
        Pty pty;
        QVERIFY(pty.ok());
        ManualClock clock;
        ProgramRig r(QString::fromLatin1(pty.slave), clock);
        QVERIFY(r.newSeries(QStringLiteral("zeit.DAT"), QStringLiteral("0.1"), QStringLiteral("3")));
        const QString year = r.w.txtJahr->text();
        r.w.txtJahr->setText(QStringLiteral("2100"));
        QTest::keyClick(r.w.txtJahr, Qt::Key_Return);
        Feeder device(pty, clock, 30, [](int n) { return tem(20 + n * 0.1); }, open(r));

        r.w.mnuMessung_TimeStart->trigger();
        QVERIFY(r.v.WarteAufStartZeit);
        QCOMPARE(r.msg.status(), QStringLiteral(" Warte auf Start-Zeit"));
        QVERIFY(!r.w.SSTab1->isEnabled());
        clock.advance(10000);  // the next tmMinute event
        QVERIFY(r.v.WarteAufStartZeit);
        QVERIFY(!r.v.MessungLaeuft);
        QVERIFY(r.datLines().isEmpty());

        r.w.txtJahr->setText(year);   // the start time of this minute: already past
        QTest::keyClick(r.w.txtJahr, Qt::Key_Return);
        clock.advance(10000);  // the next tmMinute event: the run begins
        QVERIFY(r.runEnd());

        QVERIFY(!r.v.WarteAufStartZeit);
        QCOMPARE(r.datLines().size(), 4);
        QCOMPARE(r.hedCount(), 4);
        QVERIFY(r.showed(kComplete));
        QVERIFY(r.w.SSTab1->isEnabled());
        QVERIFY(quiet(r));
    }

    void stopMidway_data() {
        QTest::addColumn<int>("gone");
        QTest::newRow("Stop-Knopf") << 0;
        QTest::newRow("Esc auf der Kurve") << 1;
    }
    // Stopped after some values: the header states the complete measurements on disk.
    void stopMidway() {
        QFETCH(int, gone);
        Pty pty;
        QVERIFY(pty.ok());
        ManualClock clock;
        ProgramRig r(QString::fromLatin1(pty.slave), clock);
        QVERIFY(r.newSeries(QStringLiteral("halt.DAT"), QStringLiteral("0.1"), QStringLiteral("1000")));
        Feeder device(pty, clock, 30, [](int n) { return td(20 + n * 0.1, 30 + n * 0.1); }, open(r));
        bool stopped = false;
        device.afterSend = [&] {
            if (stopped || r.v.MessZaehler < 5) return;
            stopped = true;
            if (gone == 0) r.w.cmdMessung_Stop->click();
            else escOnCurve(r.w);
        };

        r.w.cmdMessung_Start->click();
        QVERIFY(r.runEnd());

        QVERIFY(stopped);
        const int n = r.v.AnzMesswerte;
        QVERIFY2(n >= 5 && n <= 7, qPrintable(QString::number(n)));
        QCOMPARE(r.datLines().size(), 2 * n);
        QCOMPARE(r.hedCount(), n);
        QCOMPARE(r.w.txtAnzMesswerte->text(), QString::number(n));
        QCOMPARE(r.dialogs.texts(), QStringList{kComplete});
        QVERIFY(quiet(r));
    }

    // The instrument falls silent: the run waits without recording and without a message;
    // Stop ends it with what was recorded.
    void deviceSilent() {
        Pty pty;
        QVERIFY(pty.ok());
        ManualClock clock;
        ProgramRig r(QString::fromLatin1(pty.slave), clock);
        QVERIFY(r.newSeries(QStringLiteral("still.DAT"), QStringLiteral("0.1"), QStringLiteral("1000")));
        Feeder device(pty, clock, 30, [](int n) { return tem(20 + n * 0.1); }, open(r));
        int onSilence = -1, afterSilence = -1;
        bool stillRan = false;
        QString statusOnSilence, statusAfterSilence;
        device.afterSend = [&] {
            if (onSilence >= 0 || r.v.MessZaehler < 3) return;
            device.stop();
            onSilence = int(r.v.MessZaehler);
            clock.after(200, [&] { statusOnSilence = r.msg.status(); });
            clock.after(1200, [&] {
                afterSilence = int(r.v.MessZaehler);
                statusAfterSilence = r.msg.status();
                stillRan = r.v.MessungLaeuft && r.dialogs.boxes.isEmpty();
                r.w.cmdMessung_Stop->click();
            });
        };

        r.w.cmdMessung_Start->click();
        QVERIFY(r.runEnd());

        QVERIFY(stillRan);
        QVERIFY(statusOnSilence.startsWith(QStringLiteral("Messung : ")));
        QCOMPARE(statusAfterSilence, statusOnSilence);        // the last text stays
        QVERIFY(afterSilence - onSilence <= 1);        // at most the value already received
        QCOMPARE(r.v.AnzMesswerte, afterSilence);
        QCOMPARE(r.datLines().size(), afterSilence);
        QCOMPARE(r.hedCount(), afterSilence);
        QCOMPARE(r.dialogs.texts(), QStringList{kComplete});
    }

    // The adapter is pulled mid-run and plugged in again on another pty behind the same
    // device path: the run goes on recording the new readings.
    void adapterUnplugged() {
        QTemporaryDir linkDir;
        const QString link = linkDir.filePath(QStringLiteral("ttyTKV"));
        auto first = std::make_unique<Pty>();
        Pty secondOne;
        QVERIFY(first->ok() && secondOne.ok());
        QVERIFY(QFile::link(QString::fromLatin1(first->slave), link));
        ManualClock clock;
        ProgramRig r(link, clock);
        QVERIFY(r.port.isOpen());
        QVERIFY(r.newSeries(QStringLiteral("stecker.DAT"), QStringLiteral("0.1"), QStringLiteral("1000")));
        Feeder device(*first, clock, 30, [](int n) { return tem(n < 1000 ? 20 + n * 0.01 : 80.0); }, open(r));
        int phase = 0, before = 0;
        device.afterSend = [&] {
            if (phase == 0 && r.v.MessZaehler >= 3) {   // pulled
                phase = 1;
                before = int(r.v.MessZaehler);
                device.pty = nullptr;
                first->close();
                QFile::remove(link);
                QVERIFY(waitReal([&] { return !r.port.isOpen(); }));    // the port notices at once
                clock.after(300, [&] {                 // plugged in again
                    QFile::link(QString::fromLatin1(secondOne.slave), link);
                    device.n = 1000;
                    device.pty = &secondOne;
                    phase = 2;
                });
            } else if (phase == 2 && r.v.MessZaehler >= before + 3) {
                phase = 3;
                r.w.cmdMessung_Stop->click();
            }
        };
        // A port that never comes back must fail the test, not hang it.
        clock.after(20000, [&] { r.w.cmdMessung_Stop->click(); });

        r.w.cmdMessung_Start->click();
        QVERIFY(r.runEnd());

        QCOMPARE(phase, 3);
        const QStringList dat = r.datLines();
        QCOMPARE(dat.size(), r.v.AnzMesswerte);
        QVERIFY(valueOf(dat.first()) < 30);
        QCOMPARE(valueOf(dat.last()), 80.0);
        QVERIFY(r.dialogs.texts() == QStringList{kComplete});
    }

    // On the real clock, fed by the simulator on its own pty: the window's real timers take
    // the run's values (the first a second after the start, then one each 0.1 s), and the
    // files hold them with their real time stamps, in order.
    void realTimeWithSimulator() {
        QProcess sim;
        sim.start(QStringLiteral(TKV_BIN_DIR "/tkv-sim"), {"--kind", "TD", "--interval", "0.02"});
        QVERIFY(sim.waitForReadyRead(5000));
        const QString dev = QString::fromLatin1(sim.readLine().trimmed());
        {
            ProgramRig r(dev);
            QVERIFY2(r.port.isOpen(), qPrintable(r.port.errorText()));
            QVERIFY(r.newSeries(QStringLiteral("echt.DAT"), QStringLiteral("0.1"), QStringLiteral("5")));
            const qint64 before = QDateTime::currentMSecsSinceEpoch();
            r.w.cmdMessung_Start->click();
            QVERIFY(r.runEnd());
            const qint64 after = QDateTime::currentMSecsSinceEpoch();

            const QStringList dat = r.datLines();
            QCOMPARE(dat.size(), 12);
            for (int i = 0; i < dat.size(); ++i) {
                QVERIFY2(QRegularExpression(QStringLiteral("^[01],-?\\d+(\\.\\d)?$")).match(dat[i]).hasMatch(), qPrintable(dat[i]));
                QCOMPARE(dat[i].left(1).toInt(), i % 2);
            }
            QCOMPARE(r.hedCount(), 6);
            const TimeStamps::TimReading times = TimeStamps::readFile(r.v.BasisName);
            QCOMPARE(times.result, TimeStamps::TimReading::Result::Valid);
            QCOMPARE(int(times.times.size()), 6);
            QVERIFY(times.times.front().msUtc >= before - 1000 && times.times.back().msUtc <= after + 1000);
            for (size_t i = 1; i < times.times.size(); ++i) QVERIFY(times.times[i].msUtc >= times.times[i - 1].msUtc);
            QVERIFY2(after - before >= 1400, qPrintable(QString::number(after - before)));       // 1 s, then 5 x 0.1 s
            QCOMPARE(r.dialogs.texts(), QStringList{kComplete});
            QVERIFY(quiet(r));
        }
        sim.terminate();
        QVERIFY(sim.waitForFinished(5000));
    }

    // A pair whose extensions are in lower case opens through Datei / Öffnen.
    void openLowerCase() {
        Pty pty;
        QVERIFY(pty.ok());
        ProgramRig r(QString::fromLatin1(pty.slave));
        QFile hed(r.path(QStringLiteral("ofen.hed")));
        QVERIFY(hed.open(QIODevice::WriteOnly));
        hed.write("-2500\r\n01000\r\n-00500\r\n00010\r\n00003\r\n"
                  "00100\r\n0\r\n00100\r\n0\r\n0\r\n0\r\n0\r\n\r\n"
                  "-02000\r\n1\r\n-02000\r\n1\r\n0\r\n0\r\n0\r\n\r\n"
                  "-02000\r\n1\r\n-02000\r\n1\r\n0\r\n0\r\n0\r\n\r\n"
                  "-1\r\n1\r\n15\r\n03\r\n2002\r\n08\r\n05\r\nOfen 1\r\n");
        hed.close();
        QFile dat(r.path(QStringLiteral("ofen.dat")));
        QVERIFY(dat.open(QIODevice::WriteOnly));
        dat.write("0,20.5\r\n0,21\r\n0,21.5\r\n");
        dat.close();

        r.dialogs.paths.enqueue(r.path(QStringLiteral("ofen.dat")));
        r.w.mnuOpen->trigger();

        QVERIFY2(r.dialogs.boxes.isEmpty(), qPrintable(r.dialogs.texts().join('|')));
        QVERIFY(r.v.DateiOffen);
        QCOMPARE(r.v.HedName, r.path(QStringLiteral("ofen.hed")));
        QCOMPARE(r.v.DatName, r.path(QStringLiteral("ofen.dat")));
        QCOMPARE(r.w.txtAnzMesswerte->text(), QStringLiteral("3"));
        QCOMPARE(r.w.txtIntervallZeit->text(), QStringLiteral("10"));
        QCOMPARE(r.w.txtBeschr->toPlainText(), QStringLiteral("Ofen 1"));
        QCOMPARE(r.w.txtJahr->text(), QStringLiteral("2002"));
    }

    // The program is killed mid-run: every value it reported written is on disk, in whole
    // records.
    void killedMidRun() {
        QTemporaryDir dir;
        QProcess kind;
        kind.setProgram(QStringLiteral(TKV_RUN_CHILD));
        kind.setArguments({dir.path()});
        kind.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        int reported = 0;
        QObject::connect(&kind, &QProcess::readyReadStandardOutput, [&] {
            while (kind.canReadLine()) {
                const QByteArray line = kind.readLine().trimmed();
                if (line.startsWith("W ")) reported = line.mid(2).toInt();
            }
        });
        kind.start();
        QVERIFY(kind.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(reported >= 15, 20000);
        kind.kill();   // SIGKILL: nothing is closed or flushed by the program
        QVERIFY(kind.waitForFinished());
        QCOMPARE(kind.exitStatus(), QProcess::CrashExit);
        kind.readAllStandardOutput();

        QFile f(dir.filePath(QStringLiteral("kill.DAT")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray everything = f.readAll();
        QVERIFY(everything.endsWith("\r\n"));
        const QList<QByteArray> lines = everything.left(everything.size() - 2).split('\n');
        QVERIFY2(lines.size() >= reported, qPrintable(QStringLiteral("%1 < %2").arg(lines.size()).arg(reported)));
        for (const QByteArray& z : lines)
            QVERIFY2(QRegularExpression(QStringLiteral("^[01],-?\\d+(\\.\\d)?\\r?$")).match(QString::fromLatin1(z)).hasMatch(), z.constData());

        // The series opens again afterwards with every complete pair, although its header
        // still states no channel mode.
        QCOMPARE(ProgramRig::lines(dir.filePath(QStringLiteral("kill.HED"))).value(30), QStringLiteral("0"));
        Pty empty;
        ProgramRig r(QString::fromLatin1(empty.slave));
        r.dialogs.paths.enqueue(f.fileName());
        r.w.mnuOpen->trigger();
        QVERIFY(r.v.DateiOffen);
        QVERIFY(r.dialogs.boxes.isEmpty());
        QCOMPARE(r.v.MessZaehler, double(lines.size() / 2));
        QCOMPARE(r.v.KanalModus, 2);
    }
};

QTEST_MAIN(TstRunE2e)
#include "tst_run_e2e.moc"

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
std::function<bool()> offen(const ProgramRig& r) {
    return [&r] { return r.port.isOpen(); };
}

const QString kAbgeschlossen = QStringLiteral("Messreihe wurde abgeschlossen");

double wertVon(const QString& record) { return record.section(QLatin1Char(','), 1).toDouble(); }

// A threshold typed and confirmed with Enter, as the user does.
void schwelle(FrmMain& w, int i, int modus, const QString& text) {
    w.cboStartTrigger[i]->setCurrentIndex(modus);
    w.txtTriggerschwelle[i]->setText(text);
    QTest::keyClick(w.txtTriggerschwelle[i], Qt::Key_Return);
}

void escAufKurve(FrmMain& w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    QApplication::sendEvent(w.picP1, &press);
}

bool ruhe(const ProgramRig& r) {
    return !r.v.MessungLaeuft && r.w.cmdMessung_Start->isEnabled() && !r.w.cmdMessung_Stop->isEnabled() &&
           r.w.mnuDatei->menuAction()->isEnabled() && r.w.mnuMessung_Starten->isEnabled() && !r.messTimerLaeuft();
}

}  // namespace

class TstRunE2e : public QObject {
    Q_OBJECT
private slots:
    void zwanzigWerte_data() {
        QTest::addColumn<int>("kanaele");
        QTest::newRow("ein Kanal") << 1;
        QTest::newRow("zwei Kanäle") << 2;
    }
    // Interval 0.1 s, 20 values: 21 measurements on disk, the header says 21, message 2.
    void zwanzigWerte() {
        QFETCH(int, kanaele);
        Pty pty;
        QVERIFY(pty.ok());
        ManualClock uhr;
        ProgramRig r(QString::fromLatin1(pty.slave), uhr);
        QVERIFY2(r.port.isOpen(), qPrintable(r.port.errorText()));
        QVERIFY(r.neueSerie(QStringLiteral("serie.DAT")));
        Feeder geraet(pty, uhr, 30, [kanaele](int n) { return kanaele == 1 ? tem(20 + n * 0.1) : td(20 + n * 0.1, 70 + n * 0.1); }, offen(r));

        r.w.cmdMessung_Start->click();   // returns when the run has begun
        QVERIFY(r.laufEnde());

        const QStringList dat = r.datZeilen();
        QCOMPARE(dat.size(), 21 * kanaele);
        for (int i = 0; i < dat.size(); ++i) {
            QVERIFY2(QRegularExpression(QStringLiteral("^[01],\\d+(\\.\\d)?$")).match(dat[i]).hasMatch(), qPrintable(dat[i]));
            QCOMPARE(dat[i].left(1).toInt(), kanaele == 1 ? 0 : i % 2);
            if (i >= kanaele) QVERIFY(wertVon(dat[i]) > wertVon(dat[i - kanaele]));   // fresh readings, in order
        }
        QCOMPARE(r.v.AnzMesswerte, 21);
        QCOMPARE(r.w.txtAnzMesswerte->text(), QStringLiteral("21"));
        // The Start button reads the series back into memory after the run.
        QCOMPARE(r.v.MessZaehler, 21.0);
        QCOMPARE(r.v.Werte[kanaele - 1][20], wertVon(dat.last()));
        QCOMPARE(r.hedAnzahl(), 21);
        // Beside the pair: the time each measurement was taken, one line each, in order.
        const QStringList tim = ProgramRig::zeilen(r.v.BasisName + QStringLiteral("TIM"));
        QCOMPARE(tim.size(), 21);
        const TimeStamps::TimLesung zeiten = TimeStamps::liesDatei(r.v.BasisName);
        QCOMPARE(zeiten.ergebnis, TimeStamps::TimLesung::Ergebnis::Gueltig);
        QCOMPARE(int(zeiten.zeiten.size()), 21);
        const qint64 jetzt = uhr.now().toMSecsSinceEpoch();
        QVERIFY(zeiten.zeiten.back().msUtc <= jetzt && zeiten.zeiten.back().msUtc > jetzt - 10000);
        QCOMPARE(r.dialogs.texts(), QStringList{kAbgeschlossen});
        QCOMPARE(r.msg.status(), kAbgeschlossen);
        QVERIFY(ruhe(r));

        // The header read back by Datei / Öffnen gives the count and the channel mode.
        r.w.txtAnzMesswerte->setText(QStringLiteral("5"));
        r.dialogs.paths.enqueue(r.v.DatName);
        r.w.mnuOpen->trigger();
        QCOMPARE(r.w.txtAnzMesswerte->text(), QStringLiteral("21"));
        QCOMPARE(r.v.KanalModus, kanaele);
        QCOMPARE(r.dialogs.boxes.size(), 1);
    }

    // Start condition: Kanal 1 above 30. Nothing before it is written, nor the value that
    // met it (each reading is sent once and outlives at most one due value).
    void startBedingung() {
        Pty pty;
        QVERIFY(pty.ok());
        ManualClock uhr;
        ProgramRig r(QString::fromLatin1(pty.slave), uhr);
        QVERIFY(r.neueSerie(QStringLiteral("start.DAT"), QStringLiteral("0.1"), QStringLiteral("3")));
        schwelle(r.w, 0, 2, QStringLiteral("30"));
        r.w.chkHupeStart->setChecked(true);
        QStringList status;
        Feeder geraet(pty, uhr, 150, [](int n) { return tem(n < 12 ? 20.0 : 31 + (n - 12) * 0.1); }, offen(r));
        geraet.afterSend = [&] { if (status.isEmpty() || status.last() != r.msg.status()) status << r.msg.status(); };

        r.w.cmdMessung_Start->click();
        QVERIFY(r.laufEnde());

        QVERIFY2(status.contains(QStringLiteral(" Warte auf Triggerbedingung")), qPrintable(status.join('|')));
        const QStringList dat = r.datZeilen();
        QCOMPARE(dat.size(), 4);
        for (const QString& z : dat) QVERIFY2(wertVon(z) > 31.0, qPrintable(z));   // 31.0 met the condition
        QCOMPARE(r.shell.beeps, 1);                                               // the start alarm, once
        QCOMPARE(r.hedAnzahl(), 4);
    }

    // Stop condition: Kanal 1 above 40 ends the run after the measurement that shows it.
    void stopBedingung() {
        Pty pty;
        QVERIFY(pty.ok());
        ManualClock uhr;
        ProgramRig r(QString::fromLatin1(pty.slave), uhr);
        QVERIFY(r.neueSerie(QStringLiteral("stop.DAT")));
        schwelle(r.w, 2, 2, QStringLiteral("40"));
        schwelle(r.w, 3, 0, QStringLiteral("0"));
        r.w.chkHupeStop->setChecked(true);
        Feeder geraet(pty, uhr, 150, [](int n) { return tem(n < 12 ? 20 + n * 0.1 : 45.0); }, offen(r));

        r.w.cmdMessung_Start->click();
        QVERIFY(r.laufEnde());

        const QStringList dat = r.datZeilen();
        QVERIFY2(dat.size() >= 2 && dat.size() < 21, qPrintable(dat.join('|')));
        QCOMPARE(wertVon(dat.last()), 45.0);
        for (int i = 0; i < dat.size() - 1; ++i) QVERIFY(wertVon(dat[i]) < 40);
        QCOMPARE(r.v.AnzMesswerte, dat.size());
        QCOMPARE(r.hedAnzahl(), dat.size());
        QCOMPARE(r.shell.beeps, 1);
        QVERIFY(r.zeigte(kAbgeschlossen));
    }

    // A new series shows -200 as the stop thresholds: readings below 0 on both channels
    // (a freezer) do not end its run.
    void neueSerieUnterNull() {
        Pty pty;
        QVERIFY(pty.ok());
        ManualClock uhr;
        ProgramRig r(QString::fromLatin1(pty.slave), uhr);
        QVERIFY(r.neueSerie(QStringLiteral("frost.DAT"), QStringLiteral("0.1"), QStringLiteral("5")));
        QCOMPARE(r.w.txtTriggerschwelle[2]->text(), QStringLiteral("-200"));
        Feeder geraet(pty, uhr, 30, [](int n) { return td(-18 - n * 0.1, -20 - n * 0.1); }, offen(r));

        r.w.cmdMessung_Start->click();
        QVERIFY(r.laufEnde());

        QCOMPARE(r.datZeilen().size(), 12);
        QCOMPARE(r.hedAnzahl(), 6);
        QCOMPARE(r.hedZeilen().value(13), QStringLiteral("-02000"));   // stop threshold, Kanal 1
    }

    // Monitoring "Kanal 1 oder Kanal 2", Kanal 1 above 50: every record above beeps, the
    // program is started once per run.
    void ueberwachung() {
        Pty pty;
        QVERIFY(pty.ok());
        ManualClock uhr;
        ProgramRig r(QString::fromLatin1(pty.slave), uhr);
        QVERIFY(r.neueSerie(QStringLiteral("watch.DAT"), QStringLiteral("0.1"), QStringLiteral("100")));
        schwelle(r.w, 4, 2, QStringLiteral("50"));
        r.w.cboVerkn[2]->setCurrentIndex(1);
        r.w.chkHupeWatch->setChecked(true);
        r.w.chkLaunchPrgWatch->setChecked(true);
        r.w.txtLaunchPrgWatch->setText(QStringLiteral("alarm.sh --laut"));
        int gesendetUeber = 0;
        Feeder geraet(
            pty, uhr, 30,
            [&](int n) {
                const bool ueber = n >= 40 && n < 47;
                gesendetUeber += ueber;
                return tem(ueber ? 55.0 : 20.0);
            },
            offen(r));
        geraet.afterSend = [&] { if (geraet.n == 60) r.w.cmdMessung_Stop->click(); };

        r.w.cmdMessung_Start->click();
        QVERIFY(r.laufEnde());

        QCOMPARE(gesendetUeber, 7);
        QCOMPARE(r.shell.beeps, 7);
        QCOMPARE(r.shell.started, QStringList{QStringLiteral("alarm.sh --laut")});
        // Each beep is told to the desktop too, urgent, each notification in place of the one before.
        QCOMPARE(int(r.notifier.meldungen.size()), 7);
        for (size_t i = 0; i < r.notifier.meldungen.size(); ++i) {
            const FakeNotifier::Meldung& m = r.notifier.meldungen[i];
            QCOMPARE(m.summary, QStringLiteral("TKV – Überwachung"));
            QVERIFY2(m.body.startsWith(QStringLiteral("Kanal 1 über 50,0 °C um ")), qPrintable(m.body));
            QVERIFY(m.critical);
            QCOMPARE(m.replaces, i == 0 ? 0u : uint32_t(40 + i));
        }
    }

    // Timed start: a start time in the future waits, one in the past starts at the next
    // tmMinute event; the tab control is locked meanwhile.
    void zeitStart() {
        Pty pty;
        QVERIFY(pty.ok());
        ManualClock uhr;
        ProgramRig r(QString::fromLatin1(pty.slave), uhr);
        QVERIFY(r.neueSerie(QStringLiteral("zeit.DAT"), QStringLiteral("0.1"), QStringLiteral("3")));
        const QString jahr = r.w.txtJahr->text();
        r.w.txtJahr->setText(QStringLiteral("2100"));
        QTest::keyClick(r.w.txtJahr, Qt::Key_Return);
        Feeder geraet(pty, uhr, 30, [](int n) { return tem(20 + n * 0.1); }, offen(r));

        r.w.mnuMessung_TimeStart->trigger();
        QVERIFY(r.v.WarteAufStartZeit);
        QCOMPARE(r.msg.status(), QStringLiteral(" Warte auf Start-Zeit"));
        QVERIFY(!r.w.SSTab1->isEnabled());
        uhr.advance(10000);   // the next tmMinute event
        QVERIFY(r.v.WarteAufStartZeit);
        QVERIFY(!r.v.MessungLaeuft);
        QVERIFY(r.datZeilen().isEmpty());

        r.w.txtJahr->setText(jahr);   // the start time of this minute: already past
        QTest::keyClick(r.w.txtJahr, Qt::Key_Return);
        uhr.advance(10000);   // the next tmMinute event: the run begins
        QVERIFY(r.laufEnde());

        QVERIFY(!r.v.WarteAufStartZeit);
        QCOMPARE(r.datZeilen().size(), 4);
        QCOMPARE(r.hedAnzahl(), 4);
        QVERIFY(r.zeigte(kAbgeschlossen));
        QVERIFY(r.w.SSTab1->isEnabled());
        QVERIFY(ruhe(r));
    }

    void stopMitten_data() {
        QTest::addColumn<int>("weg");
        QTest::newRow("Stop-Knopf") << 0;
        QTest::newRow("Esc auf der Kurve") << 1;
    }
    // Stopped after some values: the header states the complete measurements on disk.
    void stopMitten() {
        QFETCH(int, weg);
        Pty pty;
        QVERIFY(pty.ok());
        ManualClock uhr;
        ProgramRig r(QString::fromLatin1(pty.slave), uhr);
        QVERIFY(r.neueSerie(QStringLiteral("halt.DAT"), QStringLiteral("0.1"), QStringLiteral("1000")));
        Feeder geraet(pty, uhr, 30, [](int n) { return td(20 + n * 0.1, 30 + n * 0.1); }, offen(r));
        bool gestoppt = false;
        geraet.afterSend = [&] {
            if (gestoppt || r.v.MessZaehler < 5) return;
            gestoppt = true;
            if (weg == 0) r.w.cmdMessung_Stop->click();
            else escAufKurve(r.w);
        };

        r.w.cmdMessung_Start->click();
        QVERIFY(r.laufEnde());

        QVERIFY(gestoppt);
        const int n = r.v.AnzMesswerte;
        QVERIFY2(n >= 5 && n <= 7, qPrintable(QString::number(n)));
        QCOMPARE(r.datZeilen().size(), 2 * n);
        QCOMPARE(r.hedAnzahl(), n);
        QCOMPARE(r.w.txtAnzMesswerte->text(), QString::number(n));
        QCOMPARE(r.dialogs.texts(), QStringList{kAbgeschlossen});
        QVERIFY(ruhe(r));
    }

    // The instrument falls silent: the run waits without recording and without a message;
    // Stop ends it with what was recorded.
    void geraetSchweigt() {
        Pty pty;
        QVERIFY(pty.ok());
        ManualClock uhr;
        ProgramRig r(QString::fromLatin1(pty.slave), uhr);
        QVERIFY(r.neueSerie(QStringLiteral("still.DAT"), QStringLiteral("0.1"), QStringLiteral("1000")));
        Feeder geraet(pty, uhr, 30, [](int n) { return tem(20 + n * 0.1); }, offen(r));
        int beimSchweigen = -1, nachSchweigen = -1;
        bool liefNoch = false;
        QString statusBeimSchweigen, statusNachSchweigen;
        geraet.afterSend = [&] {
            if (beimSchweigen >= 0 || r.v.MessZaehler < 3) return;
            geraet.stop();
            beimSchweigen = int(r.v.MessZaehler);
            uhr.after(200, [&] { statusBeimSchweigen = r.msg.status(); });
            uhr.after(1200, [&] {
                nachSchweigen = int(r.v.MessZaehler);
                statusNachSchweigen = r.msg.status();
                liefNoch = r.v.MessungLaeuft && r.dialogs.boxes.isEmpty();
                r.w.cmdMessung_Stop->click();
            });
        };

        r.w.cmdMessung_Start->click();
        QVERIFY(r.laufEnde());

        QVERIFY(liefNoch);
        QVERIFY(statusBeimSchweigen.startsWith(QStringLiteral("Messung : ")));
        QCOMPARE(statusNachSchweigen, statusBeimSchweigen);   // the last text stays
        QVERIFY(nachSchweigen - beimSchweigen <= 1);   // at most the value already received
        QCOMPARE(r.v.AnzMesswerte, nachSchweigen);
        QCOMPARE(r.datZeilen().size(), nachSchweigen);
        QCOMPARE(r.hedAnzahl(), nachSchweigen);
        QCOMPARE(r.dialogs.texts(), QStringList{kAbgeschlossen});
    }

    // The adapter is pulled mid-run and plugged in again on another pty behind the same
    // device path: the run goes on recording the new readings.
    void adapterGezogen() {
        QTemporaryDir linkDir;
        const QString link = linkDir.filePath(QStringLiteral("ttyTKV"));
        auto erste = std::make_unique<Pty>();
        Pty zweite;
        QVERIFY(erste->ok() && zweite.ok());
        QVERIFY(QFile::link(QString::fromLatin1(erste->slave), link));
        ManualClock uhr;
        ProgramRig r(link, uhr);
        QVERIFY(r.port.isOpen());
        QVERIFY(r.neueSerie(QStringLiteral("stecker.DAT"), QStringLiteral("0.1"), QStringLiteral("1000")));
        Feeder geraet(*erste, uhr, 30, [](int n) { return tem(n < 1000 ? 20 + n * 0.01 : 80.0); }, offen(r));
        int phase = 0, vorher = 0;
        geraet.afterSend = [&] {
            if (phase == 0 && r.v.MessZaehler >= 3) {   // pulled
                phase = 1;
                vorher = int(r.v.MessZaehler);
                geraet.pty = nullptr;
                erste->close();
                QFile::remove(link);
                QVERIFY(warteReal([&] { return !r.port.isOpen(); }));   // the port notices at once
                uhr.after(300, [&] {                   // plugged in again
                    QFile::link(QString::fromLatin1(zweite.slave), link);
                    geraet.n = 1000;
                    geraet.pty = &zweite;
                    phase = 2;
                });
            } else if (phase == 2 && r.v.MessZaehler >= vorher + 3) {
                phase = 3;
                r.w.cmdMessung_Stop->click();
            }
        };
        // A port that never comes back must fail the test, not hang it.
        uhr.after(20000, [&] { r.w.cmdMessung_Stop->click(); });

        r.w.cmdMessung_Start->click();
        QVERIFY(r.laufEnde());

        QCOMPARE(phase, 3);
        const QStringList dat = r.datZeilen();
        QCOMPARE(dat.size(), r.v.AnzMesswerte);
        QVERIFY(wertVon(dat.first()) < 30);
        QCOMPARE(wertVon(dat.last()), 80.0);
        QVERIFY(r.dialogs.texts() == QStringList{kAbgeschlossen});
    }

    // On the real clock, fed by the simulator on its own pty: the window's real timers take
    // the run's values (the first a second after the start, then one each 0.1 s), and the
    // files hold them with their real time stamps, in order.
    void echteZeitMitSimulator() {
        QProcess sim;
        sim.start(QStringLiteral(TKV_BIN_DIR "/tkv-sim"), {"--kind", "TD", "--interval", "0.02"});
        QVERIFY(sim.waitForReadyRead(5000));
        const QString dev = QString::fromLatin1(sim.readLine().trimmed());
        {
            ProgramRig r(dev);
            QVERIFY2(r.port.isOpen(), qPrintable(r.port.errorText()));
            QVERIFY(r.neueSerie(QStringLiteral("echt.DAT"), QStringLiteral("0.1"), QStringLiteral("5")));
            const qint64 vorher = QDateTime::currentMSecsSinceEpoch();
            r.w.cmdMessung_Start->click();
            QVERIFY(r.laufEnde());
            const qint64 nachher = QDateTime::currentMSecsSinceEpoch();

            const QStringList dat = r.datZeilen();
            QCOMPARE(dat.size(), 12);
            for (int i = 0; i < dat.size(); ++i) {
                QVERIFY2(QRegularExpression(QStringLiteral("^[01],-?\\d+(\\.\\d)?$")).match(dat[i]).hasMatch(), qPrintable(dat[i]));
                QCOMPARE(dat[i].left(1).toInt(), i % 2);
            }
            QCOMPARE(r.hedAnzahl(), 6);
            const TimeStamps::TimLesung zeiten = TimeStamps::liesDatei(r.v.BasisName);
            QCOMPARE(zeiten.ergebnis, TimeStamps::TimLesung::Ergebnis::Gueltig);
            QCOMPARE(int(zeiten.zeiten.size()), 6);
            QVERIFY(zeiten.zeiten.front().msUtc >= vorher - 1000 && zeiten.zeiten.back().msUtc <= nachher + 1000);
            for (size_t i = 1; i < zeiten.zeiten.size(); ++i) QVERIFY(zeiten.zeiten[i].msUtc >= zeiten.zeiten[i - 1].msUtc);
            QVERIFY2(nachher - vorher >= 1400, qPrintable(QString::number(nachher - vorher)));   // 1 s, then 5 x 0.1 s
            QCOMPARE(r.dialogs.texts(), QStringList{kAbgeschlossen});
            QVERIFY(ruhe(r));
        }
        sim.terminate();
        QVERIFY(sim.waitForFinished(5000));
    }

    // A pair whose extensions are in lower case opens through Datei / Öffnen.
    void oeffnenKleinbuchstaben() {
        Pty pty;
        QVERIFY(pty.ok());
        ProgramRig r(QString::fromLatin1(pty.slave));
        QFile hed(r.pfad(QStringLiteral("ofen.hed")));
        QVERIFY(hed.open(QIODevice::WriteOnly));
        hed.write("-2500\r\n01000\r\n-00500\r\n00010\r\n00003\r\n"
                  "00100\r\n0\r\n00100\r\n0\r\n0\r\n0\r\n0\r\n\r\n"
                  "-02000\r\n1\r\n-02000\r\n1\r\n0\r\n0\r\n0\r\n\r\n"
                  "-02000\r\n1\r\n-02000\r\n1\r\n0\r\n0\r\n0\r\n\r\n"
                  "-1\r\n1\r\n15\r\n03\r\n2002\r\n08\r\n05\r\nOfen 1\r\n");
        hed.close();
        QFile dat(r.pfad(QStringLiteral("ofen.dat")));
        QVERIFY(dat.open(QIODevice::WriteOnly));
        dat.write("0,20.5\r\n0,21\r\n0,21.5\r\n");
        dat.close();

        r.dialogs.paths.enqueue(r.pfad(QStringLiteral("ofen.dat")));
        r.w.mnuOpen->trigger();

        QVERIFY2(r.dialogs.boxes.isEmpty(), qPrintable(r.dialogs.texts().join('|')));
        QVERIFY(r.v.DateiOffen);
        QCOMPARE(r.v.HedName, r.pfad(QStringLiteral("ofen.hed")));
        QCOMPARE(r.v.DatName, r.pfad(QStringLiteral("ofen.dat")));
        QCOMPARE(r.w.txtAnzMesswerte->text(), QStringLiteral("3"));
        QCOMPARE(r.w.txtIntervallZeit->text(), QStringLiteral("10"));
        QCOMPARE(r.w.txtBeschr->toPlainText(), QStringLiteral("Ofen 1"));
        QCOMPARE(r.w.txtJahr->text(), QStringLiteral("2002"));
    }

    // The program is killed mid-run: every value it reported written is on disk, in whole
    // records.
    void getoetetMittenImLauf() {
        QTemporaryDir dir;
        QProcess kind;
        kind.setProgram(QStringLiteral(TKV_RUN_CHILD));
        kind.setArguments({dir.path()});
        kind.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        int gemeldet = 0;
        QObject::connect(&kind, &QProcess::readyReadStandardOutput, [&] {
            while (kind.canReadLine()) {
                const QByteArray zeile = kind.readLine().trimmed();
                if (zeile.startsWith("W ")) gemeldet = zeile.mid(2).toInt();
            }
        });
        kind.start();
        QVERIFY(kind.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(gemeldet >= 15, 20000);
        kind.kill();   // SIGKILL: nothing is closed or flushed by the program
        QVERIFY(kind.waitForFinished());
        QCOMPARE(kind.exitStatus(), QProcess::CrashExit);
        kind.readAllStandardOutput();

        QFile f(dir.filePath(QStringLiteral("kill.DAT")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray alles = f.readAll();
        QVERIFY(alles.endsWith("\r\n"));
        const QList<QByteArray> zeilen = alles.left(alles.size() - 2).split('\n');
        QVERIFY2(zeilen.size() >= gemeldet, qPrintable(QStringLiteral("%1 < %2").arg(zeilen.size()).arg(gemeldet)));
        for (const QByteArray& z : zeilen)
            QVERIFY2(QRegularExpression(QStringLiteral("^[01],-?\\d+(\\.\\d)?\\r?$")).match(QString::fromLatin1(z)).hasMatch(), z.constData());

        // The series opens again afterwards with every complete pair, although its header
        // still states no channel mode.
        QCOMPARE(ProgramRig::zeilen(dir.filePath(QStringLiteral("kill.HED"))).value(30), QStringLiteral("0"));
        Pty leer;
        ProgramRig r(QString::fromLatin1(leer.slave));
        r.dialogs.paths.enqueue(f.fileName());
        r.w.mnuOpen->trigger();
        QVERIFY(r.v.DateiOffen);
        QVERIFY(r.dialogs.boxes.isEmpty());
        QCOMPARE(r.v.MessZaehler, double(zeilen.size() / 2));
        QCOMPARE(r.v.KanalModus, 2);
    }
};

QTEST_MAIN(TstRunE2e)
#include "tst_run_e2e.moc"

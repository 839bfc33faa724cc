// The run on the real main window: buttons, menus, tab control, fields and timers.

#include "base/forms/FrmMain.h"
#include "measurement/core/RunEngine.h"
#include "base/forms/WindowControl.h"
#include "measurement/forms/RunController.h"
#include "measurement/tst_run_fakeops.h"

#include "base/core/DateValue.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

struct Window {
    Window() : fakes(tc) {
        tc.v.IntervallZeit = 0.1;
        tc.v.AnzMesswerte = 2;
        tc.v.ZeitSchritt = 1;
        w.onClose = [this] { ++closed; };
        w.cmdMessung_Start->setEnabled(true);
        w.cmdMessung_Stop->setEnabled(false);
    }
    bool menusFree() const {
        return w.mnuDatei->menuAction()->isEnabled() && w.mnuEdit->menuAction()->isEnabled() &&
               w.mnuMessung->menuAction()->isEnabled() && w.mnuGerTyp->menuAction()->isEnabled();
    }
    bool menusLocked() const {
        return !w.mnuDatei->menuAction()->isEnabled() && !w.mnuEdit->menuAction()->isEnabled() &&
               !w.mnuMessung->menuAction()->isEnabled() && !w.mnuGerTyp->menuAction()->isEnabled() &&
               w.mnuHilfei->menuAction()->isEnabled();
    }
    bool quiet() const {
        return menusFree() && w.cmdMessung_Start->isEnabled() && !w.cmdMessung_Stop->isEnabled() &&
               w.mnuMessung_Starten->isEnabled() && w.mnuMessung_TimeStart->isEnabled() && w.SSTab1->isEnabled() &&
               !tc.v.MessungLaeuft && !tc.v.WarteAufStartZeit && !w.MessTimer->isActive();
    }

    TestContext tc;
    RunFakes fakes;
    FrmMain w;
    // The window's own part is real (menu lock, StopMessung); the other subsystems are fakes.
    WindowControl window{tc.v, w};
    WatcherList watchers;
    RunController run{{tc.v, tc.msg, window, fakes.parameter, fakes.files, fakes.conditions, fakes.curve, fakes.receive,
                       fakes.statistics, watchers, fakes.silence},
                      window, w, tc.clock};
    // Waits (on real time, with a generous limit) until the run has ended.
    bool untilEnd() { return QTest::qWaitFor([this] { return !run.engine().active(); }, 20000); }
    int closed = 0;
};

}  // namespace

class TstRunWindow : public QObject {
    Q_OBJECT
private slots:
    void startButton() {
        Window f;
        f.w.SSTab1->setCurrentIndex(0);
        f.w.cmdGrenze->setEnabled(false);
        FakeInstrument device(f.fakes.receive, 1, 30);
        bool locked = true, buttons = true;
        device.afterSend = [&] {
            if (!f.tc.v.MessungLaeuft) return;
            locked &= f.menusLocked();
            buttons &= !f.w.cmdMessung_Start->isEnabled() && f.w.cmdMessung_Stop->isEnabled() &&
                       !f.w.mnuMessung_Starten->isEnabled() && !f.w.mnuMessung_TimeStart->isEnabled() &&
                       f.w.SSTab1->isEnabled() && f.w.SSTab1->currentIndex() == 6;
        };
        device.timer.start();
        f.w.cmdMessung_Start->click();   // returns when the run has begun
        QVERIFY(f.untilEnd());

        QVERIFY(locked);
        QVERIFY(buttons);
        QVERIFY(f.quiet());
        QVERIFY(f.w.cmdGrenze->isEnabled());
        QCOMPARE(f.fakes.datLines().size(), 3);
        QCOMPARE(f.w.txtAnzMesswerte->text(), QStringLiteral("3"));
        QCOMPARE(NumText::ValRegional(f.w.txtKanal1[0]->text()), f.fakes.datLines().last().mid(2).toDouble());
        // The cursor names the last value's time, counted from the run's own start in whole
        // seconds: at 0.1 s that is the start itself, a moment ago.
        QCOMPARE(f.w.txtCursorPos->text(), QStringLiteral("t%1").arg(f.tc.v.ZeitAktuell));
        const int secondsAgo = (QTime::currentTime().msecsSinceStartOfDay() / 1000 - f.tc.v.ZeitAktuell + 86400) % 86400;
        QVERIFY2(secondsAgo < 10, qPrintable(f.w.txtCursorPos->text()));
        QVERIFY(QTime::fromString(f.w.pnlUhr->text(), "hh:mm").isValid());
        QCOMPARE(f.tc.msg.status(), QStringLiteral("Messreihe wurde abgeschlossen"));
        QCOMPARE(f.fakes.log.last(), QStringLiteral("LoadValues"));
        QCOMPARE(f.tc.dialogs.texts(), QStringList{"Messreihe wurde abgeschlossen"});
    }

    void stopButton() {
        Window f;
        f.tc.v.AnzMesswerte = 100;
        FakeInstrument device(f.fakes.receive, 1, 30);
        device.afterSend = [&] {
            if (f.tc.v.MessungLaeuft && f.tc.v.MessZaehler >= 2) f.w.cmdMessung_Stop->click();
        };
        device.timer.start();
        f.w.mnuMessung_Starten->trigger();
        QVERIFY(f.untilEnd());
        QVERIFY(f.quiet());
        QCOMPARE(f.w.txtAnzMesswerte->text(), QString::number(f.fakes.datLines().size()));
        QCOMPARE(f.fakes.hedCounts.last(), f.fakes.datLines().size());
        QCOMPARE(f.tc.dialogs.texts(), QStringList{"Messreihe wurde abgeschlossen"});
        QVERIFY(!f.fakes.log.contains("LoadValues"));   // only the Start button reloads
    }

    void timeStart() {
        Window f;
        f.tc.v.StartDatumZeit = DateValue::Now() - 1.0 / 1440;   // a minute ago
        f.w.mnuMessung_TimeStart->trigger();
        QVERIFY(!f.w.SSTab1->isEnabled());
        QCOMPARE(f.w.SSTab1->currentIndex(), 6);
        QVERIFY(f.w.cmdMessung_Stop->isEnabled());
        QVERIFY(!f.w.cmdMessung_Start->isEnabled());
        QCOMPARE(f.tc.msg.status(), QStringLiteral(" Warte auf Start-Zeit"));
        QVERIFY(f.w.tmMinute->isActive());
        QCOMPARE(f.w.tmMinute->interval(), 10000);

        // The next minute tick starts the run (here the tick comes early).
        FakeInstrument device(f.fakes.receive, 1, 30);
        bool tabLocked = true;
        device.afterSend = [&] { if (f.tc.v.MessungLaeuft) tabLocked &= !f.w.SSTab1->isEnabled(); };
        device.timer.start();
        f.w.tmMinute->start(20);
        QTRY_COMPARE_WITH_TIMEOUT(f.tc.dialogs.boxes.size(), 1, 10000);
        f.w.tmMinute->start(10000);
        QVERIFY(tabLocked);
        QCOMPARE(f.fakes.datLines().size(), 3);
        QVERIFY(f.quiet());
    }

    void timeStartStopped() {
        Window f;
        f.tc.v.StartDatumZeit = DateValue::Now() + 1;
        f.w.mnuMessung_TimeStart->trigger();
        f.w.cmdMessung_Stop->click();
        QCOMPARE(f.tc.msg.status(), QStringLiteral(" Messung stoppen"));
        QVERIFY(f.quiet());
        QVERIFY(f.fakes.hedCounts.isEmpty());
    }

    void falseStart_data() {
        QTest::addColumn<bool>("headerError");
        QTest::newRow("header") << true;
        QTest::newRow("values file, after the menus were locked") << false;
    }
    void falseStart() {
        QFETCH(bool, headerError);
        Window f;
        f.fakes.hedFails = headerError;
        if (!headerError) f.fakes.failingOpenModes << DatAnhaengen;
        f.w.cmdMessung_Start->click();
        QVERIFY(f.untilEnd());
        QVERIFY(f.quiet());
        QCOMPARE(f.tc.dialogs.boxes.size(), 1);
        QCOMPARE(f.tc.dialogs.boxes.first().icon, MsgIcon::Critical);
    }

    void windowOperations() {
        Window f;
        Hauptfenster& window = f.window;     // as the run and the download call it
        window.LockMenus();
        QVERIFY(f.menusLocked());
        window.UnlockMenus();
        QVERIFY(f.menusFree());
        f.tc.v.WarteAufStartZeit = true;
        f.w.cmdMessung_Start->setEnabled(false);
        window.StopMessung();
        QVERIFY(f.quiet());
    }

    void closeDuringRun() {
        // Closing the window mid-run: the run ends quietly before the shell's close handler
        // runs, the header is rewritten, and the Start handler returns.
        Window f;
        f.tc.v.AnzMesswerte = 100;
        f.w.show();
        FakeInstrument device(f.fakes.receive, 1, 30);
        int hedOnClose = -1;
        f.w.onClose = [&] {
            ++f.closed;
            hedOnClose = f.fakes.hedCounts.last();
        };
        device.afterSend = [&] { if (f.tc.v.MessungLaeuft && f.tc.v.MessZaehler >= 2) f.w.close(); };
        device.timer.start();
        f.w.cmdMessung_Start->click();
        QVERIFY(f.untilEnd());
        QCOMPARE(f.closed, 1);
        QCOMPARE(hedOnClose, f.fakes.datLines().size());
        QVERIFY(f.tc.dialogs.boxes.isEmpty());
        QVERIFY(!f.fakes.log.contains("LoadValues"));
        QVERIFY(!f.run.engine().active());
        // A start after the end of the program is refused.
        f.w.cmdMessung_Start->setEnabled(true);
        f.w.cmdMessung_Start->click();
        QVERIFY(f.untilEnd());
        QCOMPARE(f.fakes.count("OpenDatFile 3"), 1);
    }

    void endEndsTheProgram() {
        // The shell ends the program from the close handler: the main event loop returns
        // although the close came from inside the run's own waiting.
        Window f;
        f.tc.v.AnzMesswerte = 100;
        f.w.show();
        f.w.onClose = [] { QCoreApplication::quit(); };
        FakeInstrument device(f.fakes.receive, 1, 30);
        device.afterSend = [&] { if (f.tc.v.MessungLaeuft && f.tc.v.MessZaehler >= 2) f.w.close(); };
        device.timer.start();
        QTimer::singleShot(0, f.w.cmdMessung_Start, &QPushButton::click);
        QObject watch;
        QTimer::singleShot(20000, &watch, [] { QCoreApplication::exit(7); });   // would mean: still running
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!f.tc.v.MessungLaeuft);
        QCOMPARE(f.fakes.hedCounts.last(), f.fakes.datLines().size());
    }
};

QTEST_MAIN(TstRunWindow)
#include "tst_run_window.moc"

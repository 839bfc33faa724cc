// The download dialog frmRcvData on the real main window, the other subsystems faked.

#include "base/forms/WindowControl.h"
#include "base/forms/FrmMain.h"
#include "device/core/DownloadEngine.h"
#include "device/forms/DownloadController.h"
#include "device/forms/FrmRcvData.h"
#include "measurement/tst_run_fakeops.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

namespace {

struct Window {
    Window() : fakes(tc) {
        tc.v.TimeOut = 300;
        tc.port.setReceiveThreshold(1);   // as the open port has it
        QObject::connect(&sender, &QTimer::timeout, [this] {
            if (lines.isEmpty()) return sender.stop();
            tc.port.feed(lines.takeFirst());
        });
    }
    FrmRcvData* dlg() { return download.dialog(); }
    bool menusFree() const {
        return w.mnuDatei->menuAction()->isEnabled() && w.mnuMessung->menuAction()->isEnabled() &&
               w.mnuEdit->menuAction()->isEnabled() && w.mnuGerTyp->menuAction()->isEnabled();
    }
    bool againFree() {
        return menusFree() && !tc.v.DownloadLaeuft && !tc.v.MessungLaeuft && tc.port.receiveThreshold() == 1 &&
               !w.Timer1->isActive();
    }

    TestContext tc;
    RunFakes fakes;
    FrmMain w;
    WindowControl window{tc.v, w};       // the real menu lock
    DownloadController download{{tc.v, tc.msg, window, fakes.parameter, fakes.files, fakes.receive}, w, tc.clock};
    QTimer sender;
    QList<QByteArray> lines;
};

}  // namespace

class TstDownloadDialog : public QObject {
    Q_OBJECT
private slots:
    void dialogAndTransfer() {
        Window f;
        f.w.mnuMessung_LoadWin->trigger();
        FrmRcvData* d = f.dlg();
        QVERIFY(d);
        QVERIFY(d->isVisible());
        QVERIFY(!d->isModal());
        QCOMPARE(d->windowTitle(), QStringLiteral("Daten vom Messgerät laden"));
        QCOMPARE(d->txtPanel->text(), PanelMode());
        QCOMPARE(d->cmdNextWin->text(), QStringLiteral("Weiter"));
        QCOMPARE(d->cmdAbbrechen->text(), QStringLiteral("Abbrechen"));
        QVERIFY(d->cmdNextWin->isVisible());
        QCOMPARE(f.fakes.log, (QStringList{"OpenDatFile 3", "ReadParameter", "LoadValues"}));

        // A second request while the dialog is open asks nothing more.
        f.w.mnuMessung_LoadWin->trigger();
        QCOMPARE(f.fakes.count("OpenDatFile 3"), 1);

        for (int i = 0; i < 12; ++i) f.lines << QByteArray("0;") + QByteArray::number(30 + i) + ";1\n";
        QStringList panels;
        bool locked = true;
        QTimer watchers;
        QObject::connect(&watchers, &QTimer::timeout, [&] {
            if (!f.tc.v.DownloadLaeuft || !f.dlg()) return;
            panels << f.dlg()->txtPanel->text();
            locked &= !f.w.mnuDatei->menuAction()->isEnabled() && !f.dlg()->cmdNextWin->isEnabled();
        });
        watchers.start(5);
        f.sender.start(15);
        QPointer<FrmRcvData> dp = d;
        d->cmdNextWin->click();   // the transfer begins; it ends on Timer1 and is stored
        QTRY_VERIFY_WITH_TIMEOUT(!f.download.engine().running(), 10000);
        watchers.stop();

        QVERIFY(panels.contains(PanelKey()));
        QCOMPARE(panels.last(), PanelTransfer());
        QVERIFY(locked);
        QCOMPARE(f.w.txtAnzMesswerte->text(), QStringLiteral("12"));
        QCOMPARE(f.fakes.datLines().size(), 13);
        QCOMPARE(f.fakes.hedCounts, QList<int>{12});
        QCOMPARE(f.tc.dialogs.texts(), QStringList{"Datenübertragung abgeschlossen"});
        QVERIFY(f.againFree());
        QTRY_VERIFY(dp.isNull());   // unloaded
    }

    void cancelBeforeNext() {
        Window f;
        f.w.mnuMessung_LoadWin->trigger();
        QPointer<FrmRcvData> d = f.dlg();
        d->cmdAbbrechen->click();
        QTRY_VERIFY(d.isNull());
        QVERIFY(f.fakes.hedCounts.isEmpty());
        QVERIFY(f.againFree());
    }

    void closeBoxDuringTransfer() {
        // The close box (Esc) during the transfer acts as "Abbrechen": stored, then closed.
        Window f;
        f.tc.v.TimeOut = 0;
        f.w.mnuMessung_LoadWin->trigger();
        QPointer<FrmRcvData> d = f.dlg();
        for (int i = 0; i < 3; ++i) f.lines << "0;25;1\n";
        f.sender.start(10);
        QTimer::singleShot(400, d, [d] { d->close(); });
        d->cmdNextWin->click();
        QTRY_VERIFY_WITH_TIMEOUT(!f.download.engine().running(), 10000);
        QCOMPARE(f.fakes.datLines().size(), 4);
        QCOMPARE(f.fakes.hedCounts, QList<int>{3});
        QVERIFY(f.tc.dialogs.boxes.isEmpty());
        QVERIFY(f.againFree());
        QTRY_VERIFY(d.isNull());
    }

    void valuesFileCannotOpen() {
        Window f;
        f.w.mnuMessung_LoadWin->trigger();
        QPointer<FrmRcvData> d = f.dlg();
        f.fakes.failingOpenModes << DatNeu;
        f.lines << "0;25;1\n";
        f.sender.start(10);
        d->cmdNextWin->click();
        QTRY_VERIFY_WITH_TIMEOUT(!f.download.engine().running(), 10000);
        QCOMPARE(f.tc.dialogs.texts().last(), QStringLiteral("Datenübertragung abgebrochen"));
        QVERIFY(f.againFree());
        QTRY_VERIFY(d.isNull());
    }

    void noSeries() {
        Window f;
        f.tc.v.DateiOffen = false;
        f.w.mnuMessung_LoadWin->trigger();
        QVERIFY(!f.dlg());
        QCOMPARE(f.tc.dialogs.texts(), QStringList{"Kein Dateiname eingegeben"});
    }

    void closeMainWindow() {
        Window f;
        f.tc.v.TimeOut = 0;
        f.w.show();
        f.w.mnuMessung_LoadWin->trigger();
        QPointer<FrmRcvData> d = f.dlg();
        for (int i = 0; i < 2; ++i) f.lines << "0;25;1\n";
        f.sender.start(10);
        QTimer::singleShot(400, &f.w, [&] { f.w.close(); });
        d->cmdNextWin->click();
        QTRY_VERIFY_WITH_TIMEOUT(!f.download.engine().running(), 10000);
        QCOMPARE(f.fakes.datLines().size(), 3);
        QCOMPARE(f.fakes.hedCounts, QList<int>{2});
        QVERIFY(f.tc.dialogs.boxes.isEmpty());
        QVERIFY(f.againFree());
    }
};

QTEST_MAIN(TstDownloadDialog)
#include "tst_download_dialog.moc"

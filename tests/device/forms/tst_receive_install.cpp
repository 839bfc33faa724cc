// The receive path on the main window: reading fields, unit labels, the watchdog
// restarted by every receive, the receiver it is to the others, and "(kein)" when the
// port's device goes away.
#include "app/forms/Program.h"
#include "doubles/ManualClock.h"
#include "doubles/TestContext.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

class TstReceiveInstall : public QObject {
    Q_OBJECT
private slots:
    void readingsAndUnitsOnTheWindow() {
        TestContext t;
        Program p{t.ctx};
        FrmMain& w = p.w;
        t.port.feed("TE2 21.5 C\r\nTEM1023.5 F\r\n");
        QCOMPARE(w.txtMessWert[0]->text(), QStringLiteral("1023.5"));
        QCOMPARE(w.txtMessWert[1]->text(), QStringLiteral(" 21.5"));
        for (QLabel* l : w.lblTemp) QCOMPARE(l->text(), QStringLiteral("°F"));
        t.v.Celsius = true;
        p.receive.path().ShowUnit();
        for (QLabel* l : w.lblTemp) QCOMPARE(l->text(), QStringLiteral("°C"));
        QCOMPARE(t.v.EinheitText, QStringLiteral(" °C"));
    }

    // The watchdog on the program's clock: every character starts it anew; when its
    // interval passes without one the reading fields show "(kein)", not a moment before,
    // and again each interval after that.
    void watchdogRestartsOnEveryReceive() {
        ManualClock clock;
        TestContext t(&clock);
        Program p{t.ctx};
        FrmMain& w = p.w;
        w.Timer2->setInterval(1000);   // start-up gives it its interval
        p.receive.restartWatchdog();
        w.txtMessWert[0]->setText(QStringLiteral("21.5"));
        w.txtMessWert[1]->setText(QStringLiteral("22.0"));
        clock.advance(600);
        t.port.feed("x");                              // any character restarts it
        QVERIFY(p.receive.watchdog().isActive());
        clock.advance(999);
        QCOMPARE(w.txtMessWert[0]->text(), QStringLiteral("21.5"));
        clock.advance(1);
        QCOMPARE(w.txtMessWert[0]->text(), QStringLiteral("(kein)"));
        QCOMPARE(w.txtMessWert[1]->text(), QStringLiteral("(kein)"));
        QVERIFY(p.receive.watchdog().isActive());      // keeps running
        w.txtMessWert[0]->setText(QStringLiteral("23.0"));
        clock.advance(1000);
        QCOMPARE(w.txtMessWert[0]->text(), QStringLiteral("(kein)"));
    }

    void operationsAndLostDevice() {
        TestContext t;
        Program p{t.ctx};
        FrmMain& w = p.w;
        Receiver& receive = p.receive.path();
        t.port.setPortNumber(1);
        QVERIFY(t.port.open());
        t.port.feed("TD1 20.0 C\r\nTD2 21.0 C\r\nTD1 2");
        QCOMPARE(w.txtMessWert[1]->text(), QStringLiteral(" 21.0"));
        t.port.failFatally(QStringLiteral("No such file or directory"));
        QCOMPARE(w.txtMessWert[0]->text(), QStringLiteral("(kein)"));
        QCOMPARE(w.txtMessWert[1]->text(), QStringLiteral("(kein)"));
        QVERIFY(t.v.EmpfangsSatz.isEmpty());            // the half record is gone
        QVERIFY(!t.port.isOpen());
        QVERIFY(t.dialogs.boxes.isEmpty());             // no message box
        t.port.setReceiveThreshold(0);
        t.port.feed("TD2 22.0 C\r\n");
        receive.ReceiveChars();
        receive.ReceiveChars();
        QCOMPARE(w.txtMessWert[1]->text(), QStringLiteral(" 22.0"));
        t.port.feed("junk");
        receive.ClearReceive();
        QCOMPARE(t.port.inBufferCount(), 0);
    }
};

QTEST_MAIN(TstReceiveInstall)
#include "tst_receive_install.moc"

// The receive path installed on the main window: reading fields, unit labels, the
// watchdog restarted by every receive, the operations it installs, and "(kein)" when the
// port's device goes away.
#include "app/forms/FrmMain.h"
#include "device/forms/ReceiveInstall.h"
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
        FrmMain w;
        installReceive(t.ctx, w);
        t.port.feed("TE2 21.5 C\r\nTEM1023.5 F\r\n");
        QCOMPARE(w.txtMessWert[0]->text(), QStringLiteral("1023.5"));
        QCOMPARE(w.txtMessWert[1]->text(), QStringLiteral(" 21.5"));
        for (QLabel* l : w.lblTemp) QCOMPARE(l->text(), QStringLiteral("°F"));
        t.v.Celsius = true;
        t.ops.ShowUnit();
        for (QLabel* l : w.lblTemp) QCOMPARE(l->text(), QStringLiteral("°C"));
        QCOMPARE(t.v.EinheitText, QStringLiteral(" °C"));
    }

    void watchdogRestartsOnEveryReceive() {
        TestContext t;
        FrmMain w;
        installReceive(t.ctx, w);
        w.Timer2->setInterval(1000);
        w.Timer2->start();
        QTest::qWait(600);
        t.port.feed("x");                              // any character restarts it
        QVERIFY(w.Timer2->isActive());
        QVERIFY(w.Timer2->remainingTime() > 800);
    }

    void operationsAndLostDevice() {
        TestContext t;
        FrmMain w;
        installReceive(t.ctx, w);
        QVERIFY(t.ops.ClearReceive && t.ops.ReceiveChars && t.ops.ShowUnit);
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
        t.ops.ReceiveChars();
        t.ops.ReceiveChars();
        QCOMPARE(t.v.AktWert[1], 22.0);
        t.port.feed("junk");
        t.ops.ClearReceive();
        QCOMPARE(t.port.inBufferCount(), 0);
    }
};

QTEST_MAIN(TstReceiveInstall)
#include "tst_receive_install.moc"

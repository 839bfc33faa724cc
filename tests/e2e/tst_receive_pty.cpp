// Records written into a pty reach the main window through the kernel and the real
// serial port: reading fields, unit labels and the shared state as the receive rules say.
#include "tst_receive_pty.h"

#include "doubles/ManualClock.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <QtTest>

class TstReceivePty : public QObject {
    Q_OBJECT
    Pty* pty = nullptr;
    ReceiveRig* rig = nullptr;

    // Writes bytes followed by a marker record on channel 2 and waits until the marker is
    // shown: everything written before it has then been handled.
    bool settle(const QByteArray& bytes) {
        static int n = 0;
        const QByteArray mark = QByteArray::number(++n % 900 + 0.5, 'f', 1).rightJustified(5, ' ');
        if (!pty->write(bytes + "TD2" + mark + " C\r\n")) return false;
        return QTest::qWaitFor([&] { return rig->w.txtMessWert[1]->text() == QString::fromLatin1(mark); }, 5000);
    }
    QString field(int k) const { return rig->w.txtMessWert[k]->text(); }

private slots:
    void init() {
        pty = new Pty;
        QVERIFY(pty->ok());
        rig = new ReceiveRig(QString::fromLatin1(pty->slave));
        QVERIFY2(rig->port.open(), qPrintable(rig->port.errorText()));
    }
    void cleanup() {
        delete rig;
        delete pty;
    }

    void recordsThroughTheKernel() {
        QVERIFY(pty->write("TEM 23.4 C\r\n"));
        QTRY_COMPARE(field(0), QStringLiteral(" 23.4"));
        QCOMPARE(rig->run.readings.last().wert, 23.4);
        QVERIFY(rig->v.Celsius);

        QVERIFY(pty->write("TEM1023.5 F\r\n"));
        QTRY_COMPARE(field(0), QStringLiteral("1023.5"));
        QCOMPARE(rig->run.readings.last().wert, 1023.5);
        for (QLabel* l : rig->w.lblTemp) QCOMPARE(l->text(), QStringLiteral("°F"));
        QVERIFY(pty->write("TEM 20.0 C\r\n"));
        QTRY_COMPARE(field(0), QStringLiteral(" 20.0"));
        for (QLabel* l : rig->w.lblTemp) QCOMPARE(l->text(), QStringLiteral("°C"));

        QVERIFY(pty->write("TD2-12.5 C\r\n"));
        QTRY_COMPARE(field(1), QStringLiteral("-12.5"));
        QCOMPARE(rig->run.readings.last().wert, -12.5);
        QCOMPARE(rig->run.readings.last().kanalModus, 2);
        QCOMPARE(rig->v.KanalModus, 0);   // the run sets it from the readings it takes

        QVERIFY(pty->write("TE2 21.5 C\r\n"));
        QTRY_COMPARE(field(1), QStringLiteral(" 21.5"));
        QCOMPARE(field(0), QString());
        QCOMPARE(rig->run.readings.last().wert, 21.5);
        QCOMPARE(rig->run.readings.last().kanalModus, 1);
    }

    void faultyInput() {
        QVERIFY(settle("TEM 30.0 C\r\n"));
        // Noise before a record, a line feed alone, an overlong record, an unknown kind.
        QVERIFY(settle("xyTEM 31.0 C\n"));
        QCOMPARE(field(0), QStringLiteral(" 31.0"));
        QVERIFY(settle("TEM 99.9 C123456789012\r\nTX 77.7 C\r\nTE3 66.6 F\r\n"));
        QCOMPARE(field(0), QStringLiteral(" 31.0"));
        QCOMPARE(rig->run.last(0).wert, 31.0);
        QVERIFY(rig->v.Celsius);
        // A carriage return without its line feed: nothing yet; the line feed completes it.
        QVERIFY(pty->write("TEM 55.5 C\r"));
        QTRY_COMPARE(rig->v.EmpfangsSatz, QStringLiteral("TEM 55.5 C"));
        QCOMPARE(field(0), QStringLiteral(" 31.0"));
        QVERIFY(pty->write("\n"));
        QTRY_COMPARE(field(0), QStringLiteral(" 55.5"));
    }

    void downloadStoresWithoutShowing() {
        QVERIFY(settle("TEM 30.0 C\r\n"));
        ReadingLog download;
        rig->receive->path().setReadingTaker(&download);
        rig->v.DownloadLaeuft = true;
        const int checks = rig->checks;
        const qsizetype taken = rig->run.readings.size();
        QVERIFY(pty->write("TE1 44.4 C\r\n"));
        QTRY_VERIFY(download.has(0) && download.readings.last().wert == 44.4);
        QCOMPARE(field(0), QStringLiteral(" 30.0"));
        QCOMPARE(rig->checks, checks);
        QCOMPARE(rig->run.readings.size(), taken);   // the run hears nothing of a download
        rig->v.DownloadLaeuft = false;
        rig->receive->path().setReadingTaker(nullptr);
    }

    // Thousands of records written at once: every one is parsed, none waits for more input.
    void burst() {
        QVERIFY(settle(""));
        const int before = rig->checks;
        QByteArray burst;
        for (int i = 0; i < 5000; ++i) burst += "TE1" + QByteArray::number(i % 900 + 0.5, 'f', 1).rightJustified(5, ' ') + " C\r\n";
        QVERIFY(pty->write(burst));
        QTRY_COMPARE_WITH_TIMEOUT(rig->checks - before, 5000, 10000);
        QCOMPARE(field(0), QStringLiteral("499.5"));
        QVERIFY(rig->v.EmpfangsSatz.isEmpty());
    }

    // Every character begins the watchdog's count anew (on a clock the test moves, with a
    // pty and a rig of its own): a character 600 ms into its 1000 ms puts "(kein)" off
    // until 1000 ms after that character.
    void watchdogRestartedByReceive() {
        Pty own;
        QVERIFY(own.ok());
        ManualClock clock;
        ReceiveRig r(QString::fromLatin1(own.slave), &clock);
        QVERIFY2(r.port.open(), qPrintable(r.port.errorText()));
        r.w.Timer2->setInterval(1000);
        const QByteArray record = "TEM 23.4 C\r\n";
        QVERIFY(own.write(record) && own.readByPort(record.size()));
        QCOMPARE(r.w.txtMessWert[0]->text(), QStringLiteral(" 23.4"));
        clock.advance(600);
        QVERIFY(own.write("x") && own.readByPort(1));
        clock.advance(999);
        QCOMPARE(r.w.txtMessWert[0]->text(), QStringLiteral(" 23.4"));
        clock.advance(1);
        QCOMPARE(r.w.txtMessWert[0]->text(), QStringLiteral("(kein)"));
    }

    // The simulator on its own pty, opened by the real port.
    void simulatorStream() {
        QProcess sim;
        sim.start(QStringLiteral(TKV_BIN_DIR "/tkv-sim"),
                  {"--kind", "TD", "--interval", "0.02", "--wave", "sine", "--noise", "0.1", "--unit-switch"});
        QVERIFY(sim.waitForReadyRead(5000));
        const QString dev = QString::fromLatin1(sim.readLine().trimmed());
        ReceiveRig simRig(dev);
        QVERIFY2(simRig.port.open(), qPrintable(simRig.port.errorText()));
        QTRY_VERIFY_WITH_TIMEOUT(simRig.checks >= 60, 10000);   // 30 samples, both units seen
        QVERIFY(!simRig.w.txtMessWert[0]->text().isEmpty());
        QVERIFY(!simRig.w.txtMessWert[1]->text().isEmpty());
        QVERIFY(simRig.run.has(0) && simRig.run.has(1));
        sim.terminate();
        QVERIFY(sim.waitForFinished(5000));
    }
};

QTEST_MAIN(TstReceivePty)
#include "tst_receive_pty.moc"

// The adapter is pulled and plugged in again: the device path (a symlink) first points to
// one pty, whose master then closes; the readings show "(kein)" without a message box; the
// symlink is re-pointed to a second pty and the readings continue from there. And the
// adapter that is plugged in only after the program has started is found the same way.
#include "ProgramRig.h"
#include "tst_receive_pty.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class TstReconnect : public QObject {
    Q_OBJECT
private slots:
    void symlinkRepointedToAnotherPty() {
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("ttyTKV"));
        Pty first;
        QVERIFY(first.ok());
        QVERIFY(QFile::link(QString::fromLatin1(first.slave), link));

        ReceiveRig rig(link);
        QVERIFY2(rig.port.open(), qPrintable(rig.port.errorText()));
        QVERIFY(first.write("TD1 20.0 C\r\nTD2 21.0 C\r\n"));
        QTRY_COMPARE(rig.w.txtMessWert[1]->text(), QStringLiteral(" 21.0"));

        // Unplugged: the device disappears with it.
        first.close();
        QFile::remove(link);
        QTRY_COMPARE(rig.w.txtMessWert[0]->text(), QStringLiteral("(kein)"));
        QCOMPARE(rig.w.txtMessWert[1]->text(), QStringLiteral("(kein)"));
        QVERIFY(!rig.port.isOpen());
        QVERIFY(rig.dialogs.boxes.isEmpty());
        QTest::qWait(2500);                       // at least one attempt finds nothing
        QVERIFY(!rig.port.isOpen());

        // Plugged in again, now on another pty.
        Pty second;
        QVERIFY(second.ok());
        QVERIFY(QFile::link(QString::fromLatin1(second.slave), link));
        QTimer sender;
        QObject::connect(&sender, &QTimer::timeout, [&] { second.write("TD1 30.5 C\r\nTD2 31.5 C\r\n"); });
        sender.start(100);
        QTRY_VERIFY_WITH_TIMEOUT(rig.port.isOpen(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(rig.w.txtMessWert[0]->text(), QStringLiteral(" 30.5"), 5000);
        QTRY_COMPARE(rig.w.txtMessWert[1]->text(), QStringLiteral(" 31.5"));
        QVERIFY(rig.dialogs.boxes.isEmpty());
    }

    void adapterPluggedInAfterStartUp() {
        // Com1 names a device that is not there yet: start-up leaves the port closed,
        // without a message, and keeps trying on a timer.
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("ttyUSB-spaeter"));
        ProgramRig rig(link);
        QVERIFY(!rig.port.isOpen());
        QVERIFY(rig.program->receive.reconnect().retrying());
        QTest::qWait(2500);                       // at least one attempt finds nothing
        QVERIFY(!rig.port.isOpen());
        QVERIFY(rig.program->receive.reconnect().attempts() >= 1);
        QVERIFY(rig.dialogs.boxes.isEmpty());

        // Plugged in: the device appears and the readings come.
        Pty pty;
        QVERIFY(pty.ok());
        QVERIFY(QFile::link(QString::fromLatin1(pty.slave), link));
        Feeder feeder(pty, 100, [](int n) { return td(20.0 + n % 5, 30.0); });
        QTRY_VERIFY_WITH_TIMEOUT(rig.port.isOpen(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(rig.w.txtMessWert[1]->text(), QStringLiteral(" 30.0"), 5000);
        QVERIFY(!rig.program->receive.reconnect().retrying());
        QVERIFY(rig.dialogs.boxes.isEmpty());
    }

    void noRetryWithoutPort() {
        // Port number 0 (no port chosen) is never tried; an open port needs no retry.
        QTemporaryDir dir;
        ReceiveRig rig(dir.filePath(QStringLiteral("nichts")));
        rig.port.setPortNumber(0);
        rig.receive->openLater();
        QVERIFY(!rig.receive->reconnect().retrying());

        Pty pty;
        QVERIFY(pty.ok());
        ReceiveRig open(QString::fromLatin1(pty.slave));
        QVERIFY(open.port.open());
        open.receive->openLater();
        QVERIFY(!open.receive->reconnect().retrying());
    }

    void stummOhneLaufGemeldet() {
        // No run: the instrument stops sending. When the reading fields say "(kein)" the
        // program's watchers (live page, MQTT) hear once that it is silent, since its last
        // record; the next record tells them it sends again.
        Pty pty;
        QVERIFY(pty.ok());
        ProgramRig rig(QString::fromLatin1(pty.slave));
        QVERIFY(rig.port.isOpen());
        struct Ohr : WatcherBase {
            void instrumentSilent(bool stumm, const QDateTime& seit) override {
                meldungen << stumm;
                if (stumm) this->seit = seit;
            }
            QList<bool> meldungen;
            QDateTime seit;
        } ohr;
        rig.program->watchers.add(&ohr);

        for (int i = 0; i < 5; ++i) {
            QVERIFY(pty.write("TD1 20.0 C\r\n"));
            QTest::qWait(100);
        }
        QTRY_COMPARE(rig.w.txtMessWert[0]->text(), QStringLiteral(" 20.0"));
        const QDateTime zuletzt = QDateTime::currentDateTimeUtc();
        QTRY_COMPARE_WITH_TIMEOUT(rig.w.txtMessWert[0]->text(), QStringLiteral("(kein)"), 8000);
        QTRY_COMPARE_WITH_TIMEOUT(ohr.meldungen, QList<bool>{true}, 2000);
        QVERIFY2(qAbs(ohr.seit.msecsTo(zuletzt)) < 500, qPrintable(ohr.seit.toString(Qt::ISODateWithMs)));
        QTest::qWait(5500);                      // silent on: said once
        QCOMPARE(ohr.meldungen, QList<bool>{true});

        QVERIFY(pty.write("TD1 21.0 C\r\n"));
        QTRY_COMPARE(ohr.meldungen, (QList<bool>{true, false}));
        QCOMPARE(rig.w.txtMessWert[0]->text(), QStringLiteral(" 21.0"));
        rig.program->watchers.remove(&ohr);
    }
};

QTEST_MAIN(TstReconnect)
#include "tst_reconnect.moc"

// The adapter is pulled and plugged in again: the device path (a symlink) first points to
// one pty, whose master then closes; the readings show "(kein)" without a message box; the
// symlink is re-pointed to a second pty and the readings continue from there. And the
// adapter that is plugged in only after the program has started is found the same way.
// The attempts and the silences run on a clock the test moves; the bytes, and the port
// noticing that its device went away, travel in real time.
#include "ProgramRig.h"
#include "tst_receive_pty.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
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

        ManualClock clock;
        ReceiveRig rig(link, &clock);
        QVERIFY2(rig.port.open(), qPrintable(rig.port.errorText()));
        const QByteArray firstOne = "TD1 20.0 C\r\nTD2 21.0 C\r\n";
        QVERIFY(first.write(firstOne) && first.readByPort(firstOne.size()));
        QCOMPARE(rig.w.txtMessWert[1]->text(), QStringLiteral(" 21.0"));

        // Unplugged: the device disappears with it.
        first.close();
        QFile::remove(link);
        QTRY_COMPARE(rig.w.txtMessWert[0]->text(), QStringLiteral("(kein)"));
        QCOMPARE(rig.w.txtMessWert[1]->text(), QStringLiteral("(kein)"));
        QVERIFY(!rig.port.isOpen());
        QVERIFY(rig.dialogs.boxes.isEmpty());
        clock.advance(2500);                      // at least one attempt finds nothing
        QVERIFY(rig.receive->reconnect().attempts() >= 1);
        QVERIFY(!rig.port.isOpen());

        // Plugged in again, now on another pty: the next attempt opens it.
        Pty second;
        QVERIFY(second.ok());
        QVERIFY(QFile::link(QString::fromLatin1(second.slave), link));
        clock.advance(2000);
        QVERIFY(rig.port.isOpen());
        const QByteArray secondOne = "TD1 30.5 C\r\nTD2 31.5 C\r\n";
        QVERIFY(second.write(secondOne) && second.readByPort(secondOne.size()));
        QCOMPARE(rig.w.txtMessWert[0]->text(), QStringLiteral(" 30.5"));
        QCOMPARE(rig.w.txtMessWert[1]->text(), QStringLiteral(" 31.5"));
        QVERIFY(rig.dialogs.boxes.isEmpty());
    }

    void adapterPluggedInAfterStartUp() {
        // Com1 names a device that is not there yet: start-up leaves the port closed,
        // without a message, and keeps trying on a timer.
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("ttyUSB-spaeter"));
        ManualClock clock;
        ProgramRig rig(link, clock);
        QVERIFY(!rig.port.isOpen());
        QVERIFY(rig.program->receive.reconnect().retrying());
        clock.advance(2500);                      // at least one attempt finds nothing
        QVERIFY(!rig.port.isOpen());
        QVERIFY(rig.program->receive.reconnect().attempts() >= 1);
        QVERIFY(rig.dialogs.boxes.isEmpty());

        // Plugged in: the device appears and the readings come.
        Pty pty;
        QVERIFY(pty.ok());
        QVERIFY(QFile::link(QString::fromLatin1(pty.slave), link));
        Feeder feeder(pty, clock, 100, [](int n) { return td(20.0 + n % 5, 30.0); }, [&rig] { return rig.port.isOpen(); });
        clock.advance(2000);                      // the next attempt
        QVERIFY(rig.port.isOpen());
        clock.advance(200);
        QCOMPARE(rig.w.txtMessWert[1]->text(), QStringLiteral(" 30.0"));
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

    void silentWithoutRunReported() {
        // No run: the instrument stops sending. When the reading fields say "(kein)" the
        // program's watchers (live page, MQTT) hear once that it is silent, since its last
        // record; the next record tells them it sends again.
        Pty pty;
        QVERIFY(pty.ok());
        ManualClock clock;
        ProgramRig rig(QString::fromLatin1(pty.slave), clock);
        QVERIFY(rig.port.isOpen());
        struct Ear : WatcherBase {
            void instrumentSilent(bool silent, const QDateTime& since) override {
                messages << silent;
                if (silent) this->since = since;
            }
            QList<bool> messages;
            QDateTime since;
        } ear;
        rig.program->watchers.add(&ear);

        const QByteArray record = "TD1 20.0 C\r\n";
        QDateTime latest;
        for (int i = 0; i < 5; ++i) {
            clock.advance(100);
            QVERIFY(pty.write(record) && pty.readByPort(record.size()));
            latest = clock.now();
        }
        QCOMPARE(rig.w.txtMessWert[0]->text(), QStringLiteral(" 20.0"));
        clock.advance(4999);
        QCOMPARE(rig.w.txtMessWert[0]->text(), QStringLiteral(" 20.0"));
        QVERIFY(ear.messages.isEmpty());
        clock.advance(1);
        QCOMPARE(rig.w.txtMessWert[0]->text(), QStringLiteral("(kein)"));
        QCOMPARE(ear.messages, QList<bool>{true});
        QVERIFY2(qAbs(ear.since.msecsTo(latest)) < 500, qPrintable(ear.since.toString(Qt::ISODateWithMs)));
        clock.advance(5500);                     // silent on: said once
        QCOMPARE(ear.messages, QList<bool>{true});

        const QByteArray again = "TD1 21.0 C\r\n";
        QVERIFY(pty.write(again) && pty.readByPort(again.size()));
        QCOMPARE(ear.messages, (QList<bool>{true, false}));
        QCOMPARE(rig.w.txtMessWert[0]->text(), QStringLiteral(" 21.0"));
        rig.program->watchers.remove(&ear);
    }
};

QTEST_MAIN(TstReconnect)
#include "tst_reconnect.moc"

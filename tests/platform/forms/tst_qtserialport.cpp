// The real serial port against a pseudo terminal: the test holds the master side and
// plays the instrument; the port under test opens the slave as "Com 1".

#include "doubles/MemorySettingsStore.h"
#include "platform/qt/QtSerialPort.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Tests QtSerialPort over a pseudo terminal pair. A Pty owns the master end, mapCom enters the
// slave's path in the settings store under a Com number, and the port opens the device it finds
// there. Bytes written to the master reach the port through the event loop, so the tests wait with
// QTRY_COMPARE before they read. Closing the master early plays a device that has gone. The store
// is shared by all tests and emptied by init() before each of them.
struct Pty {
    int master = -1;
    QString slave;
    Pty() {
        // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
        master = posix_openpt(O_RDWR | O_NOCTTY);
        // The slave can be opened only after grantpt and unlockpt. If a step fails, slave stays
        // empty, which a test can check.
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        // ptsname returns a buffer that its next call may overwrite; the conversion copies it at
        // once.
        slave = QString::fromLocal8Bit(ptsname(master));
    }
    ~Pty() { closeMaster(); }
    void closeMaster() {
        if (master >= 0) ::close(master);
        // With -1 a second call does nothing. The destructor can so follow an explicit
        // closeMaster() without closing a descriptor number that has been given out again.
        master = -1;
    }
    void write(const QByteArray& bytes) const {
        // A short write counts as a failure too. QVERIFY returns from this helper alone, so the
        // calling test runs on with the failure recorded.
        QVERIFY(::write(master, bytes.constData(), size_t(bytes.size())) == bytes.size());
    }
};

// Reads until readChar() returns -1 for an empty buffer. c must stay an int: the byte 0xFF comes
// as 255 and would look like the end if it were narrowed to a signed char first.
QByteArray drain(SerialPort& port) {
    QByteArray got;
    for (int c = port.readChar(); c >= 0; c = port.readChar()) got.append(char(c));
    return got;
}

}  // namespace

class TstQtSerialPort : public QObject {
    Q_OBJECT

    MemorySettingsStore store;

    void mapCom(int n, const QString& device) { store.values[QStringLiteral("Schnittstellen|Com%1").arg(n)] = device; }

private slots:
    void init() { store.values.clear(); }

    void bytesWrittenToTheMasterArrive() {
        Pty pty;
        QVERIFY(!pty.slave.isEmpty());
        mapCom(1, pty.slave);
        QtSerialPort port(store);
        QCOMPARE(port.deviceName(1), pty.slave);
        QVERIFY(port.setPortNumber(1));
        QVERIFY(port.setSettings(QStringLiteral("1200,N,8,1")));
        QVERIFY2(port.open(), qPrintable(port.errorText()));
        QVERIFY(port.isOpen());
        int receives = 0;
        port.onReceive = [&] { ++receives; };

        // Nine characters, CR LF and two bytes above 0x7F make 13. The last two show that all
        // eight bits get through and that readChar() does not return them as negative numbers.
        pty.write("TEM 23.4C\r\n\x80\xff");
        QTRY_COMPARE(port.inBufferCount(), 13);
        // The bytes may come in several pieces, so the number of calls is open above one.
        QVERIFY(receives >= 1);
        QCOMPARE(drain(port), QByteArray("TEM 23.4C\r\n\x80\xff"));
        QCOMPARE(port.inBufferCount(), 0);
        QCOMPARE(port.readChar(), -1);

        // Changing the number of an open port fails and keeps the number.
        QVERIFY(!port.setPortNumber(2));
        QVERIFY(!port.errorText().isEmpty());
        QCOMPARE(port.portNumber(), 1);
        port.close();
        QVERIFY(!port.isOpen());
    }

    // A handler that, like the record reader, stops at each line feed: every record of a
    // chunk is handled without waiting for further bytes from the instrument.
    void everyRecordOfAChunkIsHandledWithoutMoreInput() {
        Pty pty;
        mapCom(1, pty.slave);
        QtSerialPort port(store);
        QVERIFY(port.setPortNumber(1));
        QVERIFY(port.open());
        QStringList records;
        QByteArray current;
        port.onReceive = [&] {
            // Holds back further calls while this one is reading.
            port.setReceiveThreshold(0);
            while (port.inBufferCount() > 0) {
                const int c = port.readChar();
                if (c == '\n') {
                    records << QString::fromLatin1(current);
                    current.clear();
                    // Leaves the rest of the chunk in the buffer. If all 21 bytes come at once,
                    // the first call takes 7 of them and 14 are still waiting.
                    break;
                }
                if (c != '\r') current.append(char(c));
            }
            // Going back to 1 with bytes waiting has to raise onReceive again. Nothing else would:
            // the instrument sends no more, and records 2 and 3 would stay in the buffer.
            port.setReceiveThreshold(1);
        };
        pty.write("TEM 1\r\nTEM 2\r\nTEM 3\r\n");
        QTRY_COMPARE(records, QStringList({"TEM 1", "TEM 2", "TEM 3"}));
    }

    void thresholdZeroBuffersSilentlyAndOneCatchesUp() {
        Pty pty;
        mapCom(1, pty.slave);
        QtSerialPort port(store);
        QVERIFY(port.setPortNumber(1));
        QVERIFY(port.open());
        int receives = 0;
        port.onReceive = [&] { ++receives; };

        port.setReceiveThreshold(0);
        QCOMPARE(port.receiveThreshold(), 0);
        pty.write("TEM 1\r\n");
        QTRY_COMPARE(port.inBufferCount(), 7);
        // Gives a call that was queued by mistake the chance to run before the count is checked.
        QCoreApplication::processEvents();
        QCOMPARE(receives, 0);

        port.setReceiveThreshold(1);
        QCOMPARE(receives, 0);  // raised from the event loop, not inside the setter
        QTRY_COMPARE(receives, 1);
        // The call only announces the bytes; they stay until someone reads them.
        QCOMPARE(port.inBufferCount(), 7);

        // Back to 1 with nothing waiting raises nothing.
        drain(port);
        port.setReceiveThreshold(0);
        port.setReceiveThreshold(1);
        // The call would come from the event loop, so the loop has to run for a moment before its
        // absence means anything.
        QTest::qWait(20);
        QCOMPARE(receives, 1);
    }

    void clearInputDiscardsEverythingWaiting() {
        Pty pty;
        mapCom(1, pty.slave);
        QtSerialPort port(store);
        QVERIFY(port.setPortNumber(1));
        QVERIFY(port.open());
        pty.write("abcdef");
        QTRY_COMPARE(port.inBufferCount(), 6);
        // One byte is read first, so that clearing is tried on a partly read buffer. The next byte
        // to come out must then be the new g and not b.
        QCOMPARE(port.readChar(), int('a'));
        port.clearInput();
        QCOMPARE(port.inBufferCount(), 0);
        pty.write("g");
        QTRY_COMPARE(port.inBufferCount(), 1);
        QCOMPARE(port.readChar(), int('g'));
    }

    void otherEndGoneClosesThePortAndReportsOnce() {
        Pty pty;
        mapCom(1, pty.slave);
        QtSerialPort port(store);
        QVERIFY(port.setPortNumber(1));
        QVERIFY(port.open());
        QStringList events;
        QString text;
        port.onReceive = [&] { events << QStringLiteral("receive"); };  // reads nothing
        port.onFatalError = [&](const QString& t) {
            events << QStringLiteral("fatal");
            text = t;
            QVERIFY(!port.isOpen());  // closed before the program hears of it
        };
        pty.write("TEM 1\r\n");
        QTRY_COMPARE(events, QStringList({"receive"}));
        pty.closeMaster();
        // The bytes still waiting are offered once more, then the failure is reported.
        QTRY_COMPARE(events, QStringList({"receive", "receive", "fatal"}));
        QVERIFY(!port.isOpen());
        QVERIFY(!text.isEmpty());
        QCOMPARE(port.errorText(), text);
        // The port has closed itself, but the 7 bytes received before can still be read.
        QCOMPARE(port.inBufferCount(), 7);
        // Time for a second report to show up; the failure must be told once and not again while
        // the port stays closed.
        QTest::qWait(100);
        QCOMPARE(events.count(QStringLiteral("fatal")), 1);

        // The program may open the port again once the device is back.
        Pty again;
        // The number is not set again, so open() has to look the device up in the store anew.
        mapCom(1, again.slave);
        QVERIFY(port.open());
        // Opening drops the 7 bytes left over from the lost connection, or they would run into the
        // new data.
        QCOMPARE(port.inBufferCount(), 0);
        again.write("x");
        QTRY_COMPARE(port.inBufferCount(), 1);
    }

    // The device in the settings may be a link, which lets it keep a fixed name while the terminal
    // behind it changes.
    void aSymlinkToThePtyOpensAsTheDevice() {
        Pty pty;
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("ttyInstrument"));
        QVERIFY(QFile::link(pty.slave, link));
        mapCom(3, link);
        QtSerialPort port(store);
        QVERIFY(port.setPortNumber(3));
        QVERIFY2(port.open(), qPrintable(port.errorText()));
        // Ten characters and LF make the 11 bytes awaited; this record has no CR.
        pty.write("TD1 -12.5C\n");
        QTRY_COMPARE(port.inBufferCount(), 11);
        QCOMPARE(drain(port), QByteArray("TD1 -12.5C\n"));
    }

    void openFailures() {
        QTemporaryDir dir;
        QtSerialPort port(store);
        // No port chosen.
        QVERIFY(port.setPortNumber(0));
        QVERIFY(!port.open());
        QVERIFY(!port.errorText().isEmpty());
        // A device that does not exist: the system's own words.
        mapCom(2, dir.filePath(QStringLiteral("missing")));
        QVERIFY(port.setPortNumber(2));
        QVERIFY(!port.open());
        QVERIFY(!port.isOpen());
        QVERIFY2(port.errorText().startsWith(dir.filePath(QStringLiteral("missing")) + QStringLiteral(": ")),
                 qPrintable(port.errorText()));   // the device is named, not only the system's words
        QVERIFY2(port.errorText().contains(QStringLiteral("No such file"), Qt::CaseInsensitive), qPrintable(port.errorText()));
        // The flag separates a missing device from one that exists but may not be opened, as in
        // deniedAccessIsReportedAsPermission.
        QVERIFY(!port.errorIsPermission());
        // A port number beyond the defaults without a device of its own.
        QVERIFY(port.setPortNumber(9));
        QVERIFY(!port.open());
        // There is no device path to name here, so the message names the port number.
        QVERIFY(port.errorText().contains(QStringLiteral("Com9")));
        QVERIFY(!port.setPortNumber(-1));
    }

    void aPortInUseCannotBeOpenedTwice() {
        Pty pty;
        mapCom(1, pty.slave);
        QtSerialPort first(store), second(store);
        QVERIFY(first.setPortNumber(1) && first.open());
        QVERIFY(second.setPortNumber(1));
        // The lock must hold within one process too, and the failed attempt must leave the first
        // port open.
        QVERIFY(!second.open());
        QVERIFY(!second.errorText().isEmpty());
        QVERIFY(first.isOpen());
    }

    void deniedAccessIsReportedAsPermission() {
        if (geteuid() == 0) QSKIP("root may open every device");
        Pty pty;
        // Mode 0 shuts out the owner as well, but not root, hence the skip before. The slave goes
        // away with its master, so the mode need not be put back.
        QVERIFY(::chmod(pty.slave.toLocal8Bit().constData(), 0) == 0);
        mapCom(1, pty.slave);
        QtSerialPort port(store);
        QVERIFY(port.setPortNumber(1));
        QVERIFY(!port.open());
        QVERIFY(port.errorIsPermission());
        QVERIFY(!port.errorText().isEmpty());
    }

    // The text has four fields split by commas: baud rate, parity, data bits and stop bits. Blanks
    // around a field and a small parity letter are accepted; a field too few or too many is not.
    void lineSettings_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("1200,N,8,1") << "1200,N,8,1" << true;
        QTest::newRow("9600,E,7,2") << "9600,E,7,2" << true;
        QTest::newRow("lower parity") << "300,o,7,1" << true;
        QTest::newRow("blanks") << " 2400 , N , 8 , 1" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("three fields") << "1200,N,8" << false;
        QTest::newRow("five fields") << "1200,N,8,1,1" << false;
        QTest::newRow("baud text") << "fast,N,8,1" << false;
        QTest::newRow("baud zero") << "0,N,8,1" << false;
        QTest::newRow("parity X") << "1200,X,8,1" << false;
        QTest::newRow("data 9") << "1200,N,9,1" << false;
        QTest::newRow("stop 3") << "1200,N,8,3" << false;
        QTest::newRow("stop 1.5") << "1200,N,8,1.5" << false;
    }
    void lineSettings() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QtSerialPort port(store);
        // Sets a known good value first, so that a refused text can be seen to leave it in force.
        QVERIFY(port.setSettings(QStringLiteral("4800,N,8,1")));
        QCOMPARE(port.setSettings(text), valid);
        // An accepted text is given back as it was passed, with its blanks and small letters.
        QCOMPARE(port.settings(), valid ? text : QStringLiteral("4800,N,8,1"));
        if (!valid) QVERIFY(!port.errorText().isEmpty());
    }

    void settingsAndHandshakeReachAnOpenPort() {
        Pty pty;
        mapCom(1, pty.slave);
        QtSerialPort port(store);
        QVERIFY(port.setPortNumber(1));
        QVERIFY(port.setSettings(QStringLiteral("9600,E,7,2")));
        QVERIFY(port.open());
        termios t{};
        // Line settings belong to the terminal and not to a descriptor, so a second one on the
        // same slave reads what the port has set. It is only asked for attributes and takes no
        // bytes from the port.
        const int fd = ::open(pty.slave.toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        QVERIFY(fd >= 0);
        QVERIFY(tcgetattr(fd, &t) == 0);
        QCOMPARE(cfgetispeed(&t), speed_t(B9600));
        // A pty always keeps 8 data bits without parity; speed and stop bits stick.
        QVERIFY(t.c_cflag & CSTOPB);

        // On an open port new settings take effect at once: speed and stop bits both change
        // without opening it again.
        QVERIFY(port.setSettings(QStringLiteral("1200,N,8,1")));
        QVERIFY(tcgetattr(fd, &t) == 0);
        QCOMPARE(cfgetispeed(&t), speed_t(B1200));
        QVERIFY(!(t.c_cflag & CSTOPB));

        // 3 turns on the RTS/CTS lines. Going to 1 must clear that flag again and switch to
        // XON/XOFF, where either direction satisfies the check.
        QVERIFY(port.setHandshake(3));
        QVERIFY(tcgetattr(fd, &t) == 0);
        QVERIFY(t.c_cflag & CRTSCTS);
        QVERIFY(port.setHandshake(1));
        QVERIFY(tcgetattr(fd, &t) == 0);
        QVERIFY(!(t.c_cflag & CRTSCTS));
        QVERIFY(t.c_iflag & IXOFF || t.c_iflag & IXON);
        // 4 is out of range: the call fails and the handshake stays at 1.
        QVERIFY(!port.setHandshake(4));
        QCOMPARE(port.handshake(), 1);
        QVERIFY(port.setRts(true));
        ::close(fd);
    }
};

// The port needs an event loop to receive but no windows, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TstQtSerialPort)
#include "tst_qtserialport.moc"

// The instrument simulator, run as a program: its records decode to the values it was
// asked to send, with each fault mode doing what it says, on a file and on a pty.
#include "device/core/RecordFramer.h"
#include "device/core/RecordParser.h"

#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
// TKV_BIN_DIR must be a string literal set by the build, because it is joined to the program name
// at compile time.
const QString kSim = QStringLiteral(TKV_BIN_DIR "/tkv-sim");

// records and readings run in parallel: index i is the same framed record, raw and parsed.
struct Run {
    QByteArray bytes;
    QList<DecodedRecord> readings;
    QList<QByteArray> records;
};

// Starts with a fresh framer each call, so it can be run again on a growing buffer and gives the
// whole result each time.
Run decode(const QByteArray& bytes) {
    Run r;
    r.bytes = bytes;
    RecordFramer f;
    f.feed(bytes.constData(), bytes.size(), [&](const QByteArray& rec) {
        r.records << rec;
        r.readings << parseRecord(rec);
    });
    return r;
}

// Runs the simulator against a file and returns what it wrote.
Run simToFile(const QStringList& args) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("line"));
    // Creates the empty file first, so the simulator is given a path that already exists.
    QFile(path).open(QIODevice::WriteOnly);
    QProcess p;
    p.start(kSim, QStringList{QStringLiteral("--device"), path, QStringLiteral("--interval"), QStringLiteral("0.001")} + args);
    // A timeout or nonzero exit gives an empty Run, which fails the callers' count or record
    // comparison before they index into the lists.
    if (!p.waitForFinished(10000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    // Standard output must be exactly the device path and a newline.
    if (p.readAllStandardOutput() != path.toUtf8() + '\n') return {};
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return decode(f.readAll());
}
}  // namespace

class TstSim : public QObject {
    Q_OBJECT
private slots:
    void valueListInTdPairs() {
        QTemporaryDir dir;
        const QString list = dir.filePath(QStringLiteral("werte.txt"));
        QFile lf(list);
        QVERIFY(lf.open(QIODevice::WriteOnly));
        // The comment and blank lines yield no records, and a row with one value serves both
        // channels, as 1023.5 does.
        lf.write("# channel 1, channel 2\n23.4 -12.5\n1023.5\n\n-123.4 5\n");
        lf.close();
        // The count is in pairs: 4 give eight records, and the fourth pair starts again at the
        // first of the three rows.
        const Run r = simToFile({"--kind", "TD", "--wave", "file", "--file", list, "--count", "4"});
        QCOMPARE(r.records, (QList<QByteArray>{"TD1 23.4 C", "TD2-12.5 C", "TD11023.5 C", "TD21023.5 C",
                                               "TD1-123.4 C", "TD2  5.0 C", "TD1 23.4 C", "TD2-12.5 C"}));
        QCOMPARE(r.readings[2].wert, 1023.5);
        QCOMPARE(r.readings[4].wert, -123.4);
        // kanal counts from 0, so a TD2 record gives 1.
        QCOMPARE(r.readings[5].kanal, 1);
        QVERIFY(r.bytes.endsWith("\r\n"));
    }

    void kindsAndUnits_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("prefix");
        QTest::addColumn<bool>("fahrenheit");
        QTest::newRow("TEM C") << QStringList{"--kind", "TEM"} << QByteArray("TEM") << false;
        QTest::newRow("TE1 F") << QStringList{"--kind", "TE1", "--unit", "F"} << QByteArray("TE1") << true;
        QTest::newRow("TE2 sine") << QStringList{"--kind", "TE2", "--wave", "sine"} << QByteArray("TE2") << false;
    }
    void kindsAndUnits() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, prefix);
        QFETCH(bool, fahrenheit);
        const Run r = simToFile(args + QStringList{"--count", "20", "--noise", "0.5"});
        QCOMPARE(r.readings.size(), 20);
        for (int i = 0; i < r.readings.size(); ++i) {
            QVERIFY(r.records[i].startsWith(prefix));
            QCOMPARE(r.readings[i].fahrenheit, fahrenheit);
            // Fahrenheit readings are converted back so that one range fits both units: 68 becomes
            // (68 - 32) * 5 / 9 = 20.
            const double c = fahrenheit ? (r.readings[i].wert - 32) * 5 / 9 : r.readings[i].wert;
            // The extremes are 20 - 10 - 0.5 = 9.5 and 30.5; the extra 0.1 leaves room for
            // rounding to one decimal.
            QVERIFY2(c >= 9.4 && c <= 30.6, r.records[i]);   // base 20, amplitude 10, noise 0.5
        }
    }

    void faultModes() {
        // Garbage between records never hides one; overlong records are dropped by the framer.
        Run r = simToFile({"--garbage", "--overlong", "--count", "50"});
        QCOMPARE(r.readings.size(), 50);
        int valid = 0;
        for (const auto& x : r.readings) valid += x.valid();
        // All 50 records get through the framer, but ten of them must be judged invalid by the
        // parser.
        QCOMPARE(valid, 40);
        // Looked for in the raw bytes, since the framer drops these records and the decoded lists
        // cannot show them.
        QVERIFY(r.bytes.contains("overlong"));

        r = simToFile({"--lf-only", "--count", "5"});
        QVERIFY(!r.bytes.contains('\r'));
        QCOMPARE(r.readings.size(), 5);

        // Amplitude 0 holds the sine at its base of 20, so the converted value is exact: 20 * 9 /
        // 5 + 32 = 68. The unit changes every ten records, hence the checks at 9, 10 and 20.
        r = simToFile({"--unit-switch", "--count", "30", "--wave", "sine", "--amplitude", "0"});
        QCOMPARE(r.readings.size(), 30);
        QVERIFY(!r.readings[9].fahrenheit);
        QVERIFY(r.readings[10].fahrenheit);
        QCOMPARE(r.readings[10].wert, 68.0);   // 20 °C
        QVERIFY(!r.readings[20].fahrenheit);

        // The simulator must also exit normally after falling silent, or simToFile would return no
        // readings.
        r = simToFile({"--silence-after", "3", "--count", "10"});
        QCOMPARE(r.readings.size(), 3);
    }

    void memoryMode() {
        // No signal is sent here: writing to a file, the simulator sends its memory unasked and
        // then ends. TE1 gives one record per stored value.
        const Run r = simToFile({"--memory", "50", "--delay", "0", "--baud", "0", "--kind", "TE1"});
        QCOMPARE(r.readings.size(), 50);
        QCOMPARE(r.readings.first().wert, 10.0);   // the ramp from base - amplitude
    }

    void badOptionsAreRefused() {
        // Each set has one fault: an unknown kind, a zero interval, a file wave without a file, an
        // unknown option.
        for (const QStringList& args : {QStringList{"--kind", "TX"}, QStringList{"--interval", "0"},
                                        QStringList{"--wave", "file"}, QStringList{"--bogus"}}) {
            QProcess p;
            p.start(kSim, args);
            QVERIFY(p.waitForFinished(5000));
            QCOMPARE(p.exitCode(), 2);
            QVERIFY(!p.readAllStandardError().isEmpty());
        }
        QProcess help;
        help.start(kSim, {"--help"});
        QVERIFY(help.waitForFinished(5000));
        QVERIFY(help.readAllStandardOutput().contains("--silence-after"));
    }

    // On a pty: the first line names the device; records arrive through the kernel; the
    // memory is sent on SIGUSR1; SIGTERM ends the simulator.
    void ptyAndSignals() {
        QProcess p;
        p.start(kSim, {"--memory", "5", "--baud", "0", "--kind", "TD"});
        QVERIFY(p.waitForReadyRead(5000));
        const QByteArray dev = p.readLine().trimmed();
        QVERIFY(dev.startsWith("/dev/pts/"));
        // O_NOCTTY keeps the pty from becoming the test's controlling terminal; O_NONBLOCK keeps
        // the read in the notifier from stalling the event loop.
        const int fd = ::open(dev.constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        QVERIFY(fd >= 0);
        QByteArray got;
        QSocketNotifier n(fd, QSocketNotifier::Read);
        connect(&n, &QSocketNotifier::activated, [&] {
            char buf[256];
            const ssize_t k = ::read(fd, buf, sizeof buf);
            if (k > 0) got.append(buf, k);
        });
        // qWait runs the event loop, so the notifier would collect any early bytes; a plain sleep
        // would let this check pass unseen.
        QTest::qWait(100);
        QVERIFY(got.isEmpty());                    // nothing before the request
        ::kill(pid_t(p.processId()), SIGUSR1);
        // Five stored values on two channels make ten records. The whole buffer is decoded at
        // every retry, so a record split across reads does no harm.
        QTRY_COMPARE(decode(got).readings.size(), 10);
        QCOMPARE(decode(got).records.first().left(3), QByteArray("TD1"));
        p.terminate();
        QVERIFY(p.waitForFinished(5000));
        QCOMPARE(p.exitCode(), 0);
        ::close(fd);
    }
};

// Supplies the QCoreApplication whose event loop the notifier needs, without requiring a display.
QTEST_GUILESS_MAIN(TstSim)
#include "tst_sim.moc"

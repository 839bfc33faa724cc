// tkv-record on a sigrok type: libsigrok's real FS9721 driver (peaktech-3330) reads a
// multimeter written here (SigrokGenerators.h) over a pty; the recorder in this process
// records a run on a manual clock that moves on only once the instrument (on real time, as
// is libsigrok's thread) has sent something new. Its values and time stamps are the
// instrument's, in order; °F, overload, hold and a meter switched to volts give what the
// manual says; the command line's faults give their message and exit code; the sigrok
// module comes into the process only with a sigrok type.
#include "RecordTestSupport.h"
#include "Recorder.h"
#include "SigrokGenerators.h"
#include "doubles/MemorySettingsStore.h"
#include "files/core/TimeStamps.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstdio>
#include <functional>

namespace {

const QString kDriver = QStringLiteral("peaktech-3330");

bool sigrokLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libsigrok");
}

// Counts what the watchers hear of the instrument.
struct Counter final : Watcher {
    int readings = 0, invalid = 0;
    bool lost = false;    // the instrument's line went away, not yet opened again
    QList<double> values;
    void reading(const Reading& a) override {
        ++readings;
        values << a.wert;
    }
    void instrumentSilent(bool, const QDateTime&) override {}
    void portChanged(bool open, const QString&) override { lost = !open; }
    void invalidRecord() override { ++invalid; }
    void runStateChanged(const RunStatus&) override {}
    void valueRecorded(const RecordedValue&) override {}
    void conditionMet(const ConditionHit&) override {}
};

// The recorder in this process on a manual clock, its output caught in files.
struct Recording {
    MemorySettingsStore settings;
    ManualClock clock;
    Recorder recorder;
    Counter counter;
    std::FILE* off = std::tmpfile();
    std::FILE* err = std::tmpfile();
    int code = -1;
    int stepped = 0;   // the records heard at the last step

    explicit Recording(const RecordOptions& opt) : recorder(opt, settings, clock) {
        recorder.off = off;
        recorder.error = err;
        recorder.watchers().add(&counter);
        QObject::connect(&recorder, &Recorder::done, &recorder, [this](int c) { code = c; });
    }
    ~Recording() {
        recorder.watchers().remove(&counter);
        std::fclose(off);
        std::fclose(err);
    }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // Starts and drives the clock until the recorder is over.
    bool runRecorder(int records = 1) {
        recorder.start();
        return drive([this] { return code != -1; }, records);
    }
    // Moves the clock on, one timer at a time, until `over` holds. Before each step the
    // instrument has sent `records` records (readings or not) since the step before, or the
    // recorder has lost it and waits to open it again: so every interval the recorder sees
    // has a frame of its own, as on the real clock, without waiting out the interval. False
    // when the instrument sent nothing for a generous 20 s of real time, or the clock ran
    // past ten minutes.
    bool drive(const std::function<bool()>& over, int records = 1) {
        const std::int64_t until = clock.elapsedMs() + 600000;
        while (!over()) {
            if (clock.elapsedMs() > until) return false;
            if (!QTest::qWaitFor([&] { return over() || heard() >= stepped + records || counter.lost; }, 20000))
                return false;
            if (over()) break;
            stepped = heard();
            if (!clock.step() && !QTest::qWaitFor(over, 20000)) return false;
        }
        return true;
    }
    int heard() const { return counter.readings + counter.invalid; }
    QString messages() { return QString::fromUtf8(content(err)); }
};

RecordOptions options(const QString& series, const QString& port, const QString& channels = QString(),
                       const QString& driver = kDriver) {
    RecordOptions opt;
    opt.series = series;
    opt.sigrok = driver + QStringLiteral(":conn=") + port;
    opt.channels = channels;
    opt.start = QStringLiteral("now");
    opt.waitPort = 5;
    return opt;
}

// The values of a one-channel values file ("0,20.3" a line).
QList<double> valuesIn(const QString& dat) {
    QList<double> w;
    for (const QByteArray& z : readIn(dat).split('\n')) {
        const QByteArray t = z.trimmed();
        if (t.isEmpty()) continue;
        const QList<QByteArray> parts = t.split(',');
        if (parts.size() != 2 || parts[0] != "0") return {};
        w << parts[1].toDouble();
    }
    return w;
}

}  // namespace

class TstRecordSigrok : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Nothing of libsigrok before a sigrok type is used.
        QVERIFY(!sigrokLoaded());
    }

    // The instrument counts up by a tenth with every frame: the run's values are the
    // instrument's, rising, one time stamp for each.
    void runWithTheDeviceValues_data() {
        QTest::addColumn<bool>("fahrenheit");
        QTest::newRow("°C") << false;
        QTest::newRow("°F") << true;
    }
    void runWithTheDeviceValues() {
        QFETCH(bool, fahrenheit);
        QTemporaryDir dir;
        const QString dat = dir.filePath(QStringLiteral("s.DAT"));
        PtyDevice device(50, [fahrenheit](int k) {
            Fs9721Display a;
            a.kind = fahrenheit ? Fs9721Display::Kind::Fahrenheit : Fs9721Display::Kind::Celsius;
            a.wert = 20.0 + 0.1 * k;
            return fs9721Frame(a);
        });
        QVERIFY(device.ok());
        RecordOptions opt = options(dat, device.port());
        opt.interval = QStringLiteral("0.5");
        opt.count = QStringLiteral("5");
        Recording a(opt);
        QVERIFY(a.runRecorder());
        QCOMPARE(a.code, int(RecordExit::Ok));
        QVERIFY(sigrokLoaded());
        const QList<double> values = valuesIn(dat);
        QCOMPARE(values.size(), 6);  // the start value and five more
        const double last = 20.0 + 0.1 * device.sent();
        for (int i = 0; i < values.size(); ++i) {
            const double w = values[i];
            QVERIFY2(w >= 20.0 && w <= last + 1e-9, qPrintable(QString::number(w)));
            QVERIFY2(std::fabs(w * 10 - std::round(w * 10)) < 1e-6, qPrintable(QString::number(w)));   // a value sent
            if (i > 0) QVERIFY2(w > values[i - 1], qPrintable(QString::number(w)));
        }
        const TimeStamps::TimReading tim = TimeStamps::read(readIn(dir.filePath(QStringLiteral("s.TIM"))));
        QCOMPARE(tim.result, TimeStamps::TimReading::Result::Valid);
        QCOMPARE(int(tim.times.size()), 6);
        QCOMPARE(a.recorder.v().Celsius, !fahrenheit);
        QVERIFY(a.recorder.v().EinheitText.contains(fahrenheit ? QStringLiteral("°F") : QStringLiteral("°C")));
        QVERIFY(!a.counter.values.isEmpty());
        QCOMPARE(a.counter.invalid, 0);
    }

    // What the meter shows besides a live temperature is no reading: counted invalid,
    // nothing recorded; a meter on volts is named in the status line.
    void noReadingInRecord_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("overload");
        QTest::addColumn<bool>("hold");
        QTest::addColumn<QString>("status");
        QTest::newRow("Überlauf") << int(Fs9721Display::Kind::Celsius) << true << false << QString();
        QTest::newRow("Hold") << int(Fs9721Display::Kind::Celsius) << false << true << QString();
        QTest::newRow("Volt") << int(Fs9721Display::Kind::Volt) << false << false
                              << QStringLiteral("Das Messgerät misst Spannung, keine Temperatur: kein Messwert");
    }
    void noReadingInRecord() {
        QFETCH(int, kind);
        QFETCH(bool, overload);
        QFETCH(bool, hold);
        QFETCH(QString, status);
        QTemporaryDir dir;
        const QString dat = dir.filePath(QStringLiteral("s.DAT"));
        PtyDevice device(50, [&](int) {
            Fs9721Display a;
            a.kind = Fs9721Display::Kind(kind);
            a.wert = 21.5;
            a.overload = overload;
            a.hold = hold;
            return fs9721Frame(a);
        });
        QVERIFY(device.ok());
        RecordOptions opt = options(dat, device.port());
        opt.interval = QStringLiteral("0.2");
        opt.count = QStringLiteral("1");
        Recording a(opt);
        a.recorder.start();
        // Ten frames or more, and the clock past the first value's second and ten intervals.
        QVERIFY(a.drive([&] {
            return (a.counter.invalid >= 10 && a.clock.elapsedMs() >= 1000 + 10 * 200) || a.code != -1;
        }));
        QCOMPARE(a.code, -1);   // the run waits for a value
        a.recorder.end();
        QVERIFY(QTest::qWaitFor([&] { return a.code != -1; }, 60000));
        QCOMPARE(a.code, int(RecordExit::Ok));
        QCOMPARE(a.counter.readings, 0);
        QCOMPARE(linesIn(dat), 0);
        const QString err = a.messages();
        if (!status.isEmpty()) {
            QVERIFY2(err.contains(status), qPrintable(err));
            QCOMPARE(err.count(status), 1);   // told once
        } else {
            QVERIFY2(!err.contains(QStringLiteral("keine Temperatur")), qPrintable(err));
        }
    }

    // A meter switched to volts mid-run and back: only the temperatures are recorded, and
    // the status line says why the intervals pass.
    void switchedMidway() {
        QTemporaryDir dir;
        const QString dat = dir.filePath(QStringLiteral("s.DAT"));
        // °C, switched to volts after the run's first values, then °C again.
        std::atomic<bool> volt{false};
        PtyDevice device(50, [&volt](int k) {
            Fs9721Display a;
            a.kind = volt ? Fs9721Display::Kind::Volt : Fs9721Display::Kind::Celsius;
            a.wert = volt ? 230.0 : 20.0 + 0.1 * k;
            return fs9721Frame(a);
        });
        QVERIFY(device.ok());
        RecordOptions opt = options(dat, device.port());
        opt.interval = QStringLiteral("0.5");
        opt.count = QStringLiteral("8");
        Recording a(opt);
        a.recorder.start();
        QVERIFY(a.drive([&] { return linesIn(dat) >= 3 || a.code != -1; }));
        QCOMPARE(a.code, -1);
        volt = true;
        // Ten frames of volts or more, and ten intervals on the clock.
        const int before = a.counter.invalid;
        const std::int64_t since = a.clock.elapsedMs();
        QVERIFY(a.drive([&] {
            return (a.counter.invalid >= before + 10 && a.clock.elapsedMs() >= since + 10 * 500) || a.code != -1;
        }));
        QCOMPARE(a.code, -1);
        volt = false;
        QVERIFY(a.drive([&] { return a.code != -1; }));
        QCOMPARE(a.code, int(RecordExit::Ok));
        const QList<double> values = valuesIn(dat);
        QCOMPARE(values.size(), 9);
        for (int i = 0; i < values.size(); ++i) {
            QVERIFY2(values[i] < 100, qPrintable(QString::number(values[i])));  // never the volts
            if (i > 0) QVERIFY(values[i] >= values[i - 1]);
        }
        QVERIFY(a.counter.invalid > 0);
        QVERIFY2(a.messages().contains(QStringLiteral("misst Spannung")), qPrintable(a.messages()));
    }

    // The meter's line goes away mid-run (a pty closed, as an adapter pulled): the session
    // ends instead of polling the dead line, the recorder says so and opens the port again
    // every 2 s; when the meter is back under the same name, the run goes on with its values.
    void lineGoneAndBack() {
        QTemporaryDir dir;
        const QString dat = dir.filePath(QStringLiteral("s.DAT"));
        auto first = std::make_unique<PtyDevice>(50, [](int k) {
            Fs9721Display a;
            a.wert = 20.0 + 0.1 * (k % 100);
            return fs9721Frame(a);
        });
        QVERIFY(first->ok());
        PtyLink link;
        QVERIFY(link.ok());
        QVERIFY(link.pointAt(first->port()));
        const QString port = link.path();
        RecordOptions opt = options(dat, port);
        opt.interval = QStringLiteral("0.5");
        opt.count = QStringLiteral("9");
        Recording a(opt);
        a.recorder.start();
        QVERIFY(a.drive([&] { return linesIn(dat) >= 2 || a.code != -1; }));
        first.reset();
        link.remove();
        const QString gone = QStringLiteral("Schnittstelle %1 nicht mehr verfügbar, sie wird neu geöffnet").arg(port);
        QVERIFY(QTest::qWaitFor([&] { return a.messages().contains(gone); }, 60000));
        QCOMPARE(a.code, -1);   // the run goes on
        const int before = linesIn(dat);
        PtyDevice secondOne(50, [](int k) {
            Fs9721Display a;
            a.wert = 50.0 + 0.1 * (k % 100);
            return fs9721Frame(a);
        });
        QVERIFY(secondOne.ok());
        QVERIFY(link.pointAt(secondOne.port()));
        // While the line is gone the clock goes on to the recorder's next try to open it.
        QVERIFY(a.drive([&] { return a.code != -1; }));
        QCOMPARE(a.code, int(RecordExit::Ok));
        QVERIFY2(a.messages().contains(QStringLiteral("Schnittstelle wieder verbunden")), qPrintable(a.messages()));
        const QList<double> values = valuesIn(dat);
        QCOMPARE(values.size(), 10);
        QVERIFY2(values.last() >= 50.0, qPrintable(QString::number(values.last())));
        for (int i = 0; i < before; ++i) QVERIFY(values[i] < 50.0);
    }

    // Two of a four-channel logger's channels are Kanal 1 and Kanal 2: the run writes pairs,
    // T1 then T3, each from the logger's answers, rising.
    void twoChannelsOfOneLogger() {
        QTemporaryDir dir;
        const QString dat = dir.filePath(QStringLiteral("s.DAT"));
        PtyDevice device(
            10,
            [](int k) {
                const double kanal[4] = {20.0 + 0.1 * k, 99.0, 30.0 + 0.1 * k, 98.0};
                return center309Frame(kanal);
            },
            PtyDevice::Kind::OnRequest);
        QVERIFY(device.ok());
        RecordOptions opt = options(dat, device.port(), QStringLiteral("T1,T3"), QStringLiteral("center-309"));
        opt.interval = QStringLiteral("0.5");
        opt.count = QStringLiteral("4");
        Recording a(opt);
        QVERIFY(a.runRecorder(2));   // an interval for each answer (T1 and T3)
        QCOMPARE(a.code, int(RecordExit::Ok));
        const QList<QByteArray> lines = readIn(dat).trimmed().split('\n');
        QCOMPARE(lines.size(), 10);    // five pairs
        double before = 0;
        for (int i = 0; i < lines.size(); i += 2) {
            QVERIFY2(lines[i].startsWith("0,") && lines[i + 1].startsWith("1,"), lines[i] + " " + lines[i + 1]);
            const double t1 = lines[i].mid(2).trimmed().toDouble(), t3 = lines[i + 1].mid(2).trimmed().toDouble();
            QVERIFY2(t1 >= 20.0 && t1 > before, lines[i]);
            // T3 of the same answer as T1, or of the one before it
            QVERIFY2(std::fabs(t3 - t1 - 10.0) < 0.05 || std::fabs(t3 - t1 - 9.9) < 0.05, lines[i] + " " + lines[i + 1]);
            before = t1;
        }
        QCOMPARE(linesIn(dir.filePath(QStringLiteral("s.TIM"))), 5);
        QCOMPARE(a.recorder.v().KanalModus, 2);
    }

    // Below zero: the logger sends -12.3 °C on T1 and -150.5 °C on T3 (T2 and T4 above
    // zero); every pair in the values file holds exactly those, negative.
    void negativeValuesOfTheLogger() {
        QTemporaryDir dir;
        const QString dat = dir.filePath(QStringLiteral("s.DAT"));
        PtyDevice device(
            10,
            [](int) {
                const double kanal[4] = {-12.3, 21.5, -150.5, 0.0};
                return center309Frame(kanal);
            },
            PtyDevice::Kind::OnRequest);
        QVERIFY(device.ok());
        RecordOptions opt = options(dat, device.port(), QStringLiteral("T1,T3"), QStringLiteral("center-309"));
        opt.interval = QStringLiteral("0.5");
        opt.count = QStringLiteral("2");
        Recording a(opt);
        QVERIFY(a.runRecorder(2));
        QCOMPARE(a.code, int(RecordExit::Ok));
        const QList<QByteArray> lines = readIn(dat).trimmed().split('\n');
        QCOMPARE(lines.size(), 6);    // three pairs
        for (int i = 0; i < lines.size(); i += 2) {
            QCOMPARE(lines[i].trimmed(), QByteArray("0,-12.3"));
            QCOMPARE(lines[i + 1].trimmed(), QByteArray("1,-150.5"));
        }
        QVERIFY(a.counter.values.contains(-12.3));
    }

    // A channel the instrument does not have: its message, exit 2, nothing recorded.
    void channelMissing_data() {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("channels");
        QTest::addColumn<QString>("message");
        QTest::newRow("Multimeter") << kDriver << "T3" << "Das Messgerät hat keinen Kanal T3 (es hat P1; --channels)";
        QTest::newRow("Logger") << "center-309" << "T1,T5"
                                << "Das Messgerät hat keinen Kanal T5 (es hat T1, T2, T3, T4; --channels)";
    }
    void channelMissing() {
        QFETCH(QString, driver);
        QFETCH(QString, channels);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const bool logger = driver == QLatin1String("center-309");
        PtyDevice device(
            logger ? 10 : 50,
            [logger](int) {
                const double kanal[4] = {20, 21, 22, 23};
                return logger ? center309Frame(kanal) : fs9721Frame(Fs9721Display{});
            },
            logger ? PtyDevice::Kind::OnRequest : PtyDevice::Kind::Streaming);
        QVERIFY(device.ok());
        Recording a(options(dir.filePath(QStringLiteral("s.DAT")), device.port(), channels, driver));
        QVERIFY(a.runRecorder());
        QCOMPARE(a.code, int(RecordExit::Arguments));
        QVERIFY2(a.messages().contains(message), qPrintable(a.messages()));
        QCOMPARE(linesIn(dir.filePath(QStringLiteral("s.DAT"))), 0);
    }

    // The built tkv-record: the message, the exit code, and nothing written.
    void wrongDetails_data() {
        QTest::addColumn<QStringList>("args");   // "@" stands for the temporary folder
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("Treiber fehlt") << QStringList{"--sigrok", "kein-treiber:conn=/dev/ttyUSB9", "@/s"} << 2
                                       << "Der sigrok-Treiber \"kein-treiber\" ist nicht installiert";
        QTest::newRow("Schnittstelle fehlt")
            << QStringList{"--sigrok", kDriver + ":conn=@/tty-fehlt", "--wait-port", "1", "@/s"} << 3
            << "Die serielle Schnittstelle ist nicht verfügbar";
        QTest::newRow("Download") << QStringList{"--sigrok", kDriver + ":conn=/dev/ttyUSB0", "--download", "@/s"} << 2
                                  << "Den Messwertspeicher übertragen nur die Messgeräte QX9100/9200 und QX8100/8200";
        QTest::newRow("mit --type") << QStringList{"--sigrok", kDriver + ":conn=/dev/ttyUSB0", "--type", kType, "@/s"}
                                    << 2 << "--sigrok nennt Messgerät und Schnittstelle selbst";
        QTest::newRow("falsche Angabe") << QStringList{"--sigrok", kDriver + ":port=/dev/ttyUSB0", "@/s"} << 2
                                        << "--sigrok: \"port=/dev/ttyUSB0\" verstehe ich nicht";
        QTest::newRow("kein Treiber") << QStringList{"--sigrok", ":conn=/dev/ttyUSB0", "@/s"} << 2
                                      << "--sigrok braucht einen Treiber";
        QTest::newRow("drei Kanäle") << QStringList{"--sigrok", "center-309:conn=/dev/ttyUSB0", "--channels", "T1,T2,T3", "@/s"}
                                     << 2 << "--channels: höchstens zwei Kanäle";
        QTest::newRow("Kanal doppelt") << QStringList{"--sigrok", "center-309:conn=/dev/ttyUSB0", "--channels", "T1,T1", "@/s"}
                                       << 2 << "--channels: Kanal 1 und Kanal 2 sind derselbe Kanal T1";
        QTest::newRow("Kanal leer") << QStringList{"--sigrok", "center-309:conn=/dev/ttyUSB0", "--channels", "T1,", "@/s"}
                                    << 2 << "--channels: ein Kanalname fehlt";
        QTest::newRow("Kanäle ohne sigrok") << QStringList{"--type", kType, "--channels", "T1", "@/s"} << 2
                                            << "--channels gilt nur mit --sigrok";
    }
    void wrongDetails() {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        QTemporaryDir dir;
        for (QString& a : args) a.replace(QLatin1Char('@'), dir.path());
        QProcess p;
        p.setProcessEnvironment(emptyProfile(dir.filePath(QStringLiteral("profil"))));
        p.start(kRecord, args);
        QVERIFY(p.waitForFinished(30000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(err.contains(message), qPrintable(err));
        QCOMPARE(p.exitCode(), code);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }
};

QTEST_GUILESS_MAIN(TstRecordSigrok)
#include "tst_record_sigrok.moc"

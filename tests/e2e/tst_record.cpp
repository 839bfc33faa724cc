// tkv-record: the same instrument stream through the recorder and through the program's
// run engine gives the same files; bad command lines give their message and exit code and
// write nothing; SIGTERM mid-run leaves a whole series; a full disk ends the run with 4;
// a port that does not open ends it with 3.
// The recorder in this process runs on a clock the test moves (the records travel over a
// real pty); the built tkv-record runs on the real clock.
#include "RecordTestSupport.h"
#include "ProgramRig.h"
#include "RecordEnd.h"
#include "Recorder.h"
#include "files/core/HedFile.h"
#include "files/core/ItemReader.h"
#include "files/core/TimeStamps.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

namespace {

// The instrument sends the value of the measurement that is due next, again and again, so
// both runs record the same values whatever their timing: value k belongs to measurement k.
QByteArray nextValue(const QString& datPath, int channels) {
    const int k = linesIn(datPath) / channels;
    return channels == 1 ? tem(20 + 0.5 * k) : td(20 + 0.5 * k, -10 - 0.5 * k);
}

RecordOptions options(const QString& series, const QString& port) {
    RecordOptions opt;
    opt.series = series;
    opt.port = port;
    opt.type = kType;
    opt.start = QStringLiteral("now");
    return opt;
}

// The recorder in this process on a clock the test moves, its standard output and error
// output caught in files.
struct Recording {
    MemorySettingsStore settings;
    ManualClock clock;
    Recorder recorder;
    std::FILE* off = std::tmpfile();
    std::FILE* err = std::tmpfile();

    explicit Recording(const RecordOptions& opt) : recorder(opt, settings, clock) {
        recorder.off = off;
        recorder.error = err;
    }
    ~Recording() {
        std::fclose(off);
        std::fclose(err);
    }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    int execute() { return recordingRuns(recorder, clock); }
    QByteArray output() { return content(off); }
    QString messages() { return QString::fromUtf8(content(err)); }
    // The instrument on the pty, a record every `ms` of the recorder's clock.
    std::unique_ptr<Feeder> device(Pty& pty, int ms, std::function<QByteArray(int)> record) {
        return std::make_unique<Feeder>(pty, clock, ms, std::move(record), [this] { return recorder.port().isOpen(); });
    }
};

}  // namespace

class TstRecord : public QObject {
    Q_OBJECT
private slots:
    void lingerOnTheClock_data() {
        QTest::addColumn<int>("lingerMs");
        QTest::addColumn<int>("brokerMs");    // the broker's part is done this long after the end; -1: no broker
        QTest::addColumn<int>("endMs");       // when the program ends
        QTest::newRow("30 s") << 30000 << -1 << 30000;
        QTest::newRow("0,5 s") << 500 << -1 << 500;
        QTest::newRow("ohne") << 0 << -1 << 0;
        QTest::newRow("Broker länger") << 2000 << 4500 << 4500;
        QTest::newRow("Broker kürzer") << 30000 << 1200 << 30000;
        QTest::newRow("nur Broker") << 0 << 800 << 800;
    }
    // After the run the program ends when the linger is over on the recorder's clock, and
    // not a millisecond before, and when the broker's part is done.
    void lingerOnTheClock() {
        QFETCH(int, lingerMs);
        QFETCH(int, brokerMs);
        QFETCH(int, endMs);
        ManualClock clock;
        const std::int64_t start = clock.monotonicMs();
        std::int64_t endedAt = -1;
        int ends = 0;
        RecordEnd end(clock, [&] {
            endedAt = clock.monotonicMs() - start;
            ++ends;
        });
        std::unique_ptr<ClockTimer> broker;
        end.over();
        end.linger(lingerMs);
        if (brokerMs >= 0) {
            broker = clock.timer();
            broker->expired = end.part();
            broker->start(brokerMs);
        }
        end.ready();
        if (endMs > 0) {
            clock.advance(endMs - 1);
            QCOMPARE(ends, 0);
            QCOMPARE(end.lingering(), lingerMs > endMs - 1);
        }
        clock.advance(1);
        QCOMPARE(ends, 1);
        QCOMPARE(endedAt, std::int64_t(endMs));
        QVERIFY(!end.lingering());
        while (clock.step()) {}
        QCOMPARE(ends, 1);
    }

    void sameFilesAsTheProgram_data() {
        QTest::addColumn<int>("channels");
        QTest::newRow("ein Kanal") << 1;
        QTest::newRow("zwei Kanäle") << 2;
    }
    // 0.5 s, 9 values (10 measurements): HED (times aside) and DAT byte for byte, TIM of
    // the same length, one stdout line per measurement.
    void sameFilesAsTheProgram() {
        QFETCH(int, channels);
        QTemporaryDir dir;
        const QString gui = dir.filePath(QStringLiteral("gui.DAT")), rec = dir.filePath(QStringLiteral("rec.DAT"));
        {
            Pty pty;
            QVERIFY(pty.ok());
            ManualClock clock;
            ProgramRig r(QString::fromLatin1(pty.slave), clock);
            QVERIFY(r.newSeries(gui, QStringLiteral("0.5"), QStringLiteral("9")));
            Feeder device(pty, clock, 30, [&](int) { return nextValue(gui, channels); }, [&r] { return r.port.isOpen(); });
            r.w.mnuMessung_Starten->trigger();   // returns when the run has begun
            QVERIFY(r.runEnd());
            QCOMPARE(r.v.AnzMesswerte, 10);
        }
        QByteArray output;
        {
            Pty pty;
            QVERIFY(pty.ok());
            RecordOptions opt = options(rec, QString::fromLatin1(pty.slave));
            opt.interval = QStringLiteral("0.5");
            opt.count = QStringLiteral("9");
            Recording a(opt);
            const auto device = a.device(pty, 30, [&](int) { return nextValue(rec, channels); });
            QCOMPARE(a.execute(), int(RecordExit::Ok));
            output = a.output();
        }
        const QByteArray datGui = readIn(gui), datRec = readIn(rec);
        QCOMPARE(linesIn(gui), 10 * channels);
        QCOMPARE(datRec, datGui);
        const QString hedGui = dir.filePath(QStringLiteral("gui.HED")), hedRec = dir.filePath(QStringLiteral("rec.HED"));
        QCOMPARE(headerWithoutTime(hedRec), headerWithoutTime(hedGui));
        QCOMPARE(linesIn(dir.filePath(QStringLiteral("rec.TIM"))), 10);
        QCOMPARE(linesIn(dir.filePath(QStringLiteral("gui.TIM"))), 10);

        const QList<QByteArray> lines = output.trimmed().split('\n');
        QCOMPARE(lines.size(), 10);
        QVERIFY2(lines[0].startsWith("1 ") && lines[0].endsWith(channels == 1 ? " 20" : " 20 -10"), lines[0]);
        QVERIFY2(lines[9].startsWith("10 ") && lines[9].endsWith(channels == 1 ? " 24.5" : " 24.5 -14.5"), lines[9]);
    }

    void wrongDetails_data() {
        QTest::addColumn<QStringList>("args");   // "@" stands for the temporary folder
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QString t = QStringLiteral("--type=") + kType;
        QTest::newRow("unbekannte Option") << QStringList{"--bogus", "@/s"} << 2 << "Unbekannte Option: --bogus";
        QTest::newRow("keine Messreihe") << QStringList{t} << 2 << "Keine Messreihe angegeben";
        QTest::newRow("Wert fehlt") << QStringList{"@/s", "--count"} << 2 << "Zur Option --count fehlt der Wert";
        QTest::newRow("Intervall zu klein") << QStringList{t, "--interval", "0.05", "@/s"} << 2
                                           << "Die Intervallzeit darf zw. 0.1 und 32000 sek liegen";
        QTest::newRow("Intervall zu groß") << QStringList{t, "--interval", "40000", "@/s"} << 2
                                          << "Die Intervallzeit darf zw. 0.1 und 32000 sek liegen";
        QTest::newRow("Intervall kein Wert") << QStringList{t, "--interval", "1x", "@/s"} << 2
                                            << "Die Intervallzeit darf zw. 0.1 und 32000 sek liegen";
        QTest::newRow("Intervall zwei Punkte") << QStringList{t, "--interval", "1.2.3", "@/s"} << 2
                                              << "Die Intervallzeit darf zw. 0.1 und 32000 sek liegen";
        QTest::newRow("Intervall nur Punkt") << QStringList{t, "--interval", "-.", "@/s"} << 2
                                            << "Die Intervallzeit darf zw. 0.1 und 32000 sek liegen";
        QTest::newRow("Anzahl 0") << QStringList{t, "--count", "0", "@/s"} << 2
                                  << "Die Anzahl der Messwerte darf zw. 1 und 10000 liegen";
        QTest::newRow("Anzahl 10001") << QStringList{t, "--count", "10001", "@/s"} << 2
                                      << "Die Anzahl der Messwerte darf zw. 1 und 10000 liegen";
        QTest::newRow("TimeOut") << QStringList{t, "--download", "--timeout", "70000", "@/s"} << 2
                                 << "Der TimeOut darf zw. 0 und 65000 ms liegen";
        const QString afterRun = QStringLiteral("Nachlaufzeit der Fernanzeige nicht korrekt (0 bis 86400 s): ");
        QTest::newRow("Nachlauf negativ") << QStringList{t, "--listen-linger", "-1", "@/s"} << 2 << afterRun + "-1";
        QTest::newRow("Nachlauf zu lang") << QStringList{t, "--listen-linger", "86401", "@/s"} << 2 << afterRun + "86401";
        QTest::newRow("Nachlauf kein Wert") << QStringList{t, "--listen-linger", "1e3", "@/s"} << 2 << afterRun + "1e3";
        QTest::newRow("Start-Zeit") << QStringList{t, "--start", "25:00", "@/s"} << 2 << "Start-Zeit nicht korrekt";
        QTest::newRow("Start-Zeit Form") << QStringList{t, "--start", "morgen", "@/s"} << 2 << "Start-Zeit nicht korrekt";
        QTest::newRow("Start-Zeit einstellig") << QStringList{t, "--start", "7:30", "@/s"} << 2
                                              << "Start-Zeit nicht korrekt";
        QTest::newRow("Start-Datum Form") << QStringList{t, "--start", "2030-1-01T10:00", "@/s"} << 2
                                         << "Start-Zeit nicht korrekt";
        QTest::newRow("Start-Datum ohne T") << QStringList{t, "--start", "2030-01-01 10:00", "@/s"} << 2
                                           << "Start-Zeit nicht korrekt";
        QTest::newRow("Start-Datum") << QStringList{t, "--start", "2030-02-31T10:00", "@/s"} << 2
                                     << "Start-Datum nicht korrekt";
        QTest::newRow("Ordner fehlt") << QStringList{t, "@/fehlt/s"} << 2 << "existiert nicht";
        QTest::newRow("kein Gerät") << QStringList{t, "--port", "@/datei", "@/s"} << 2 << "ist keine serielle Schnittstelle";
        QTest::newRow("port und com") << QStringList{"--port", "/dev/ttyS0", "--com", "2", "@/s"} << 2
                                      << "--port und --com schließen sich aus";
        QTest::newRow("kein Typ") << QStringList{"@/s"} << 2 << "Unbekannter Messgerätetyp \"kein\"";
        QTest::newRow("Typ unbekannt") << QStringList{"--type", "QX1", "@/s"} << 2 << "Unbekannter Messgerätetyp \"QX1\"";
    }
    // A clear message on stderr, the exit code, and nothing written.
    void wrongDetails() {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        QTemporaryDir dir;
        {
            QFile f(dir.filePath(QStringLiteral("datei")));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        for (QString& a : args) a.replace(QLatin1Char('@'), dir.path());
        QProcess p;
        p.setProcessEnvironment(emptyProfile(dir.filePath(QStringLiteral("profil"))));
        p.start(kRecord, args);
        QVERIFY(p.waitForFinished(15000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(err.contains(message), qPrintable(err));
        QCOMPARE(p.exitCode(), code);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("datei")});
    }

    // A port that does not open within --wait-port: exit 3 with the message, nothing
    // written (the recorder in this process: the second of waiting passes on its clock).
    void portDoesNotOpen() {
        QTemporaryDir dir;
        const OptionsResult r = ParseRecordOptions({QStringLiteral("--type"), kType, QStringLiteral("--port"),
                                                    QStringLiteral("/dev/null"), QStringLiteral("--wait-port"),
                                                    QStringLiteral("1"), dir.filePath(QStringLiteral("s"))});
        QVERIFY2(r.ok(), qPrintable(r.error));
        Recording a(r.opt);
        QCOMPARE(a.execute(), int(RecordExit::NoPort));
        QVERIFY2(a.messages().contains(QStringLiteral("Die serielle Schnittstelle ist nicht verfügbar")),
                 qPrintable(a.messages()));
        QVERIFY(a.clock.elapsedMs() >= 1000);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    // A series whose values file is gone (only the header is left): the run records into a
    // new values file, as into an empty one, instead of ending at once with 0.
    void headerWithoutValuesFile() {
        QTemporaryDir dir;
        Pty pty;
        QVERIFY(pty.ok());
        const QString dat = dir.filePath(QStringLiteral("rest.DAT"));
        RecordOptions opt = options(dat, QString::fromLatin1(pty.slave));
        opt.interval = QStringLiteral("0.1");
        opt.count = QStringLiteral("2");
        const auto wert = [](int n) { return tem(20 + 0.1 * n); };
        {
            Recording a(opt);
            const auto device = a.device(pty, 20, wert);
            QCOMPARE(a.execute(), int(RecordExit::Ok));
        }
        QVERIFY(QFile::remove(dat));
        QFile::remove(dir.filePath(QStringLiteral("rest.TIM")));
        Recording a(opt);
        const auto device = a.device(pty, 20, wert);
        QCOMPARE(a.execute(), int(RecordExit::Ok));
        QCOMPARE(linesIn(dat), 3);
        QCOMPARE(linesIn(dir.filePath(QStringLiteral("rest.TIM"))), 3);
        QVERIFY2(a.messages().contains(QStringLiteral("Messreihe wurde abgeschlossen")), qPrintable(a.messages()));
    }

    // SIGTERM mid-run ends it like Stop: exit 0, the header states every value on disk.
    void sigtermMidway() {
        QTemporaryDir dir;
        Pty pty;
        QVERIFY(pty.ok());
        Feeder device(pty, 40, [](int n) { return td(20 + 0.1 * n, 30); });
        QProcess p;
        p.setProcessEnvironment(emptyProfile(dir.filePath(QStringLiteral("profil"))));
        const QString series = dir.filePath(QStringLiteral("lang"));
        p.start(kRecord, {QStringLiteral("--type"), kType, QStringLiteral("--port"), QString::fromLatin1(pty.slave),
                          QStringLiteral("--interval"), QStringLiteral("0.2"), QStringLiteral("--count"),
                          QStringLiteral("1000"), QStringLiteral("--start"), QStringLiteral("now"), series});
        QVERIFY(p.waitForStarted());
        QTRY_VERIFY2_WITH_TIMEOUT(linesIn(series + ".DAT") >= 10, p.readAllStandardError().constData(), 15000);
        p.terminate();
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const int values = linesIn(series + ".DAT") / 2;
        QVERIFY(values >= 5);
        ItemReader reader;
        QVERIFY(reader.openFile(series + ".HED"));
        const HedReading L = HedFile::parse(reader, HedData{});
        QVERIFY(L.ok);
        QCOMPARE(L.data.AnzMesswerte, values);
        QCOMPARE(L.data.KanalModus, 2);
        QCOMPARE(linesIn(series + ".TIM"), values);
    }

    // --start with a time that has passed: the run starts at once (not at the next clock
    // tick 10 s later), and the header keeps the start time as given, as the program's timed
    // start writes it.
    void startZeitPast() {
        QTemporaryDir dir;
        Pty pty;
        QVERIFY(pty.ok());
        const QString dat = dir.filePath(QStringLiteral("frueher.DAT"));
        RecordOptions opt = options(dat, QString::fromLatin1(pty.slave));
        opt.start = QStringLiteral("2020-01-01T08:15");
        opt.interval = QStringLiteral("0.2");
        opt.count = QStringLiteral("2");
        Recording a(opt);
        const auto device = a.device(pty, 40, [](int n) { return tem(20 + 0.1 * n); });
        QCOMPARE(a.execute(), int(RecordExit::Ok));
        const qint64 duration = a.clock.elapsedMs();
        const QString messages = a.messages();
        QVERIFY2(duration < 9000, qPrintable(QStringLiteral("%1 ms; %2").arg(duration).arg(messages)));
        QCOMPARE(linesIn(dat), 3);
        ItemReader reader;
        QVERIFY(reader.openFile(dir.filePath(QStringLiteral("frueher.HED"))));
        const HedData d = HedFile::parse(reader, HedData{}).data;
        QCOMPARE(QList<int>({d.Day, d.Month, d.Year, d.Std, d.Min}), QList<int>({1, 1, 2020, 8, 15}));
        QCOMPARE(d.AnzMesswerte, 3);
    }

    void startZeitComes_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow("Datum und Zeit") << QStringLiteral("yyyy-MM-ddThh:mm");
        QTest::newRow("Zeit heute") << QStringLiteral("hh:mm");
    }
    // --start with a time to come: the recorder says on stderr that it waits for it and
    // records nothing while the instrument sends; the stop (SIGTERM's end) then ends it
    // with 0, no values written, the header holding the start time as given.
    void startZeitComes() {
        QFETCH(QString, format);
        QTemporaryDir dir;
        Pty pty;
        QVERIFY(pty.ok());
        const QString series = dir.filePath(QStringLiteral("spaeter"));
        RecordOptions opt = options(series, QString::fromLatin1(pty.slave));
        opt.interval = QStringLiteral("0.2");
        // HH:MM means today: two minutes ahead, unless that is tomorrow already (the
        // recorder's clock starts where every ManualClock starts).
        const QDateTime now = ManualClock().now();
        const QDateTime start = now.addSecs(format.size() > 5 ? 86400 : 120);
        if (start.date() != now.date() && format.size() == 5) QSKIP("too close to midnight");
        opt.start = start.toString(format);
        Recording a(opt);
        const auto device = a.device(pty, 40, [](int n) { return td(20 + 0.1 * n, 30); });
        int code = -1;
        bool done = false;
        QObject::connect(&a.recorder, &Recorder::done, &a.recorder, [&](int c) {
            code = c;
            done = true;
        });
        a.recorder.start();
        a.clock.advance(60000);  // a run started by mistake would have recorded many values by now
        QVERIFY(!done);
        QCOMPARE(readIn(series + ".DAT"), QByteArray());
        a.recorder.end();
        QVERIFY(a.clock.runWhile([&] { return !done; }));
        QCOMPARE(code, 0);
        const QByteArray err = a.messages().toUtf8();
        QVERIFY2(err.contains("Warte auf Start-Zeit"), err.constData());
        QVERIFY2(err.contains(start.toString(QStringLiteral("dd.MM.yyyy hh:mm")).toUtf8()), err.constData());
        QVERIFY(a.output().isEmpty());
        QCOMPARE(readIn(series + ".DAT"), QByteArray());
        ItemReader reader;
        QVERIFY(reader.openFile(series + ".HED"));
        const HedData d = HedFile::parse(reader, HedData{}).data;
        const QDate day = start.date();
        const QTime time = start.time();
        QCOMPARE(QList<int>({d.Day, d.Month, d.Year, d.Std, d.Min}),
                 QList<int>({day.day(), day.month(), day.year(), time.hour(), time.minute()}));
        QCOMPARE(d.AnzMesswerte, 100);   // the count of "Neu": no run took place
    }

    // A values file that cannot be written: the run ends, exit 4.
    void fullDisk() {
        if (!QFile::exists(QStringLiteral("/dev/full"))) QSKIP("no /dev/full");
        QTemporaryDir dir;
        Pty pty;
        QVERIFY(pty.ok());
        const QString series = dir.filePath(QStringLiteral("voll"));
        QVERIFY(HedFile::write(series + ".HED", [] {
                    HedData d;
                    d.IntervallZeit = 0.2;
                    d.AnzMesswerte = 50;
                    d.ObereGrenze = 100;
                    d.Day = 1, d.Month = 1, d.Year = 2020;
                    return d;
                }()) == 0);
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), series + ".DAT"));
        RecordOptions opt = options(series, QString::fromLatin1(pty.slave));
        opt.start.clear();   // interval and count from the header, as a bare command line
        Recording a(opt);
        const auto device = a.device(pty, 40, [](int n) { return tem(20 + 0.1 * n); });
        QCOMPARE(a.execute(), int(RecordExit::WriteError));
        QVERIFY2(a.messages().contains(QStringLiteral("Fehler beim Speichern der .DAT Datei")), qPrintable(a.messages()));
    }
    // The adapter pulled mid-run and put back (the device path points at a new pty): the
    // port is reopened, the run goes on to its count, stderr tells both changes.
    void unpluggedAndBack() {
        QTemporaryDir dir;
        Pty first, secondOne;
        QVERIFY(first.ok() && secondOne.ok());
        const QString link = dir.filePath(QStringLiteral("ttyTKV"));
        QVERIFY(QFile::link(QString::fromLatin1(first.slave), link));
        const QString dat = dir.filePath(QStringLiteral("ab.DAT"));
        RecordOptions opt = options(dat, link);
        opt.interval = QStringLiteral("0.2");
        opt.count = QStringLiteral("14");
        Recording a(opt);
        const auto device = a.device(first, 40, [](int n) { return tem(20 + 0.1 * n); });
        bool changed = false;
        device->afterSend = [&] {
            if (changed || linesIn(dat) < 5) return;
            changed = true;
            device->pty = nullptr;
            // Unplugged: the device name goes first, as it does with a USB adapter. Closing
            // the pty frees its number, which another program (a test beside this one) may get
            // at once; a name still pointing there would give the recorder that program's line.
            QFile::remove(link);
            first.close();
            QVERIFY(waitReal([&] { return !a.recorder.port().isOpen(); }));    // the port notices at once
            a.clock.after(3000, [&] {  // plugged in again, as another pty behind the same name
                QFile::remove(link);
                QFile::link(QString::fromLatin1(secondOne.slave), link);
                device->pty = &secondOne;
            });
        };
        QCOMPARE(a.execute(), int(RecordExit::Ok));
        const QString messages = a.messages();
        QVERIFY(changed);
        QCOMPARE(linesIn(dat), 15);
        for (const QByteArray& z : readIn(dat).split('\n').mid(0, 15))  // this instrument's channel only
            QVERIFY2(z.startsWith("0,"), z.constData());
        QVERIFY2(messages.contains(QStringLiteral("nicht mehr verfügbar")), qPrintable(messages));
        QVERIFY2(messages.contains(QStringLiteral("Schnittstelle wieder verbunden")), qPrintable(messages));
    }

    // A fast run (0.1 s, a record every 10 ms) with the adapter pulled twice for longer
    // than the run waits before it reports the silence: each return is one line on stderr,
    // however many records come before the run takes the next value.
    void returnReportedOnce() {
        QTemporaryDir dir;
        Pty ptys[3];
        for (Pty& p : ptys) QVERIFY(p.ok());
        const QString link = dir.filePath(QStringLiteral("ttyTKV"));
        QVERIFY(QFile::link(QString::fromLatin1(ptys[0].slave), link));
        const QString dat = dir.filePath(QStringLiteral("schnell.DAT"));
        RecordOptions opt = options(dat, link);
        opt.interval = QStringLiteral("0.1");
        opt.count = QStringLiteral("39");
        Recording a(opt);
        const auto device = a.device(ptys[0], 10, [](int n) { return tem(20 + 0.1 * (n % 100)); });
        int dragged = 0;
        bool gone = false;
        device->afterSend = [&] {
            if (gone || dragged == 2 || linesIn(dat) < 5 + 10 * dragged) return;
            gone = true;
            device->pty = nullptr;
            QFile::remove(link);
            ptys[dragged].close();
            ++dragged;
            QVERIFY(waitReal([&] { return !a.recorder.port().isOpen(); }));    // the port notices at once
            a.clock.after(5600, [&] {
                QFile::remove(link);
                QFile::link(QString::fromLatin1(ptys[dragged].slave), link);
                device->pty = &ptys[dragged];
                gone = false;
            });
        };
        QCOMPARE(a.execute(), int(RecordExit::Ok));
        const QString messages = a.messages();
        QCOMPARE(dragged, 2);
        QCOMPARE(linesIn(dat), 40);
        QVERIFY2(messages.count(QStringLiteral("Keine Messwerte vom Messgerät seit")) == 2, qPrintable(messages));
        QVERIFY2(messages.count(QStringLiteral("nicht mehr verfügbar")) == 2, qPrintable(messages));
        const int again = int(messages.count(QStringLiteral("Schnittstelle wieder verbunden")) +
                               messages.count(QStringLiteral("Messgerät sendet wieder")));
        QVERIFY2(again == 2, qPrintable(messages));
    }

    // An instrument that falls silent during a run is reported once, by the run, and its
    // return is reported too; the run goes on.
    void silentDeviceReportedOnce() {
        QTemporaryDir dir;
        Pty pty;
        QVERIFY(pty.ok());
        const QString dat = dir.filePath(QStringLiteral("still.DAT"));
        RecordOptions opt = options(dat, QString::fromLatin1(pty.slave));
        opt.interval = QStringLiteral("0.2");
        opt.count = QStringLiteral("14");
        Recording a(opt);
        const auto device = a.device(pty, 40, [](int n) { return tem(20 + 0.1 * n); });
        bool still = false;
        device->afterSend = [&] {
            if (still || linesIn(dat) < 5) return;
            still = true;
            device->pty = nullptr;   // silent for longer than both the run's and the recorder's limit
            a.clock.after(11000, [&] { device->pty = &pty; });
        };
        QCOMPARE(a.execute(), int(RecordExit::Ok));
        const QString messages = a.messages();
        QVERIFY(still);
        QCOMPARE(linesIn(dat), 15);
        QVERIFY2(messages.count(QStringLiteral("Keine Messwerte vom Messgerät seit")) == 1, qPrintable(messages));
        QVERIFY2(!messages.contains(QStringLiteral("sendet nicht")), qPrintable(messages));
        QVERIFY2(messages.contains(QStringLiteral("Messgerät sendet wieder")), qPrintable(messages));
    }

    // --download: waits for the first value, ends TimeOut ms after the last, stores values,
    // end mark and header, prints the count.
    void download() {
        QTemporaryDir dir;
        Pty pty;
        QVERIFY(pty.ok());
        const QString dat = dir.filePath(QStringLiteral("dl.DAT"));
        RecordOptions opt = options(dat, QString::fromLatin1(pty.slave));
        opt.download = true;
        opt.timeout = QStringLiteral("400");
        Recording a(opt);
        a.clock.after(800, [&] {
            QByteArray burst;
            for (int i = 0; i < 25; ++i) burst += td(10 + i, 50 - i);
            QVERIFY(pty.write(burst));
            QVERIFY(pty.readByPort(burst.size()));
        });
        QCOMPARE(a.execute(), int(RecordExit::Ok));
        QCOMPARE(a.output().trimmed(), QByteArray("25"));
        const QList<QByteArray> lines = readIn(dat).split('\n');
        QCOMPARE(lines.size(), 25 * 2 + 2);    // the end mark, then nothing after its line end
        QCOMPARE(lines[0], QByteArray("0,10\r"));
        QCOMPARE(lines[49], QByteArray("1,26\r"));
        QCOMPARE(lines[50], QByteArray("-1\r"));
        ItemReader reader;
        QVERIFY(reader.openFile(dir.filePath(QStringLiteral("dl.HED"))));
        QCOMPARE(HedFile::parse(reader, HedData{}).data.AnzMesswerte, 25);
    }
};

QTEST_MAIN(TstRecord)
#include "tst_record.moc"

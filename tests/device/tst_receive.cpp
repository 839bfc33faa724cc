// The receive path against the serial port double: what each record does to the shared
// state and the reading fields, chunked input, polling during a download, and the
// reconnect after the port's device went away.
#include "device/core/ReceivePath.h"
#include "base/core/Watcher.h"
#include "device/core/ReceivePathReconnect.h"
#include "device/core/SilenceWatch.h"
#include "doubles/ManualClock.h"
#include "doubles/FakeSubsystems.h"
#include "doubles/TestContext.h"

#include <QtTest>

namespace {
// What a watcher of the list hears of the instrument, in order: "stumm <time>", "wieder",
// "ablesung".
struct Ear : WatcherBase {
    void reading(const Reading&) override { heard << QStringLiteral("ablesung"); }
    void instrumentSilent(bool silent, const QDateTime& since) override {
        heard << (silent ? QStringLiteral("stumm ") + (since.isValid() ? since.toString(Qt::ISODateWithMs) : QStringLiteral("-"))
                          : QStringLiteral("wieder"));
    }
    int count(const QString& was) const {
        return int(std::count_if(heard.begin(), heard.end(), [&](const QString& g) { return g.startsWith(was); }));
    }
    QStringList heard;
};

struct Rig : ReceivePath::Display, WatcherBase {
    TestContext t;
    std::array<QString, 2> field{QStringLiteral("alt0"), QStringLiteral("alt1")};
    QStringList unitCaptions;
    int watchdogRestarts = 0, checks = 0;
    bool checkResult = false;
    CallLog log;
    FakeConditions conditions{t.v, log};
    WatcherList watchers;
    ReceivePath path{t.v, conditions, t.port, *this, watchers};
    ReadingLog run;   // stands in for the run: the readings handed on outside a download

    Rig() {
        path.setRun(&run);
        conditions.checkUeberwachung = [this] { ++checks; return checkResult; };
        t.port.onReceive = [this] { path.onReceive(); };
        watchers.add(this);   // the reading fields are a watcher
    }
    int alarms() const { return log.count(QStringLiteral("AlarmUeberwachung")); }
    void setReading(int k, const QString& s) override { field[k] = s; }
    void setUnitLabels(const QString& c) override { unitCaptions << c; }
    void restartWatchdog() override { ++watchdogRestarts; }
    void reading(const Reading& a) override { field[size_t(a.kanal)] = a.text; }
};
// The receive path with the silence watch (limit in ms) on a clock of the test's, and an
// ear on the list.
struct SilenceRig {
    explicit SilenceRig(int limitMs) : watch(clock, r.t.v, r.watchers, limitMs) {
        r.watchers.add(&ear);
        r.watchers.add(&watch);
    }
    Rig r;
    Ear ear;
    ManualClock clock;
    SilenceWatch watch;
};
// A run as the watch tells it: its status line's silence, in order.
struct ProgramRun : SilenceListener {
    void silenceChanged(bool silent, const QDateTime& since) override {
        heard << (silent ? QStringLiteral("still ") + since.toString(Qt::ISODateWithMs) : QStringLiteral("wieder"));
    }
    QStringList heard;
};
}  // namespace

class TstReceive : public QObject {
    Q_OBJECT
private slots:
    void temCelsius() {
        Rig r;
        r.t.port.feed("TEM 23.4 C\r\n");
        QCOMPARE(r.run.readings.size(), 1);
        QCOMPARE(r.run.last(0).wert, 23.4);
        QCOMPARE(r.run.last(0).text, QStringLiteral(" 23.4"));
        QCOMPARE(r.run.last(0).kanalModus, 1);
        QVERIFY(r.run.last(0).celsius);
        QCOMPARE(r.field[0], QStringLiteral(" 23.4"));
        QCOMPARE(r.field[1], QStringLiteral("alt1"));
        QCOMPARE(r.t.v.AktKanal, 0);
        QVERIFY(r.t.v.Celsius);
        QVERIFY(r.unitCaptions.isEmpty());       // the unit did not change
        QCOMPARE(r.t.v.KanalModus, 0);            // the series' channels are the run's to set
        QVERIFY(r.t.v.EmpfangsSatz.isEmpty());
        QCOMPARE(r.checks, 1);
        QCOMPARE(r.t.port.receiveThreshold(), 1);
    }

    void unitFollowsInstrument() {
        Rig r;
        r.t.port.feed("TEM1023.5 F\r\n");
        QCOMPARE(r.run.last(0).wert, 1023.5);
        QVERIFY(!r.run.last(0).celsius);
        QCOMPARE(r.field[0], QStringLiteral("1023.5"));
        QVERIFY(!r.t.v.Celsius);
        QCOMPARE(r.unitCaptions, QStringList{QStringLiteral("°F")});
        QCOMPARE(r.t.v.EinheitText, QStringLiteral(" °F"));
        r.t.port.feed("TEM1023.6 F\r\n");
        QCOMPARE(r.unitCaptions.size(), 1);       // rewritten only on a change
        r.t.port.feed("TEM 20.0 C\r\n");
        QVERIFY(r.t.v.Celsius);
        QCOMPARE(r.unitCaptions.last(), QStringLiteral("°C"));
        QCOMPARE(r.t.v.EinheitText, QStringLiteral(" °C"));
    }

    void tdChannelAndKanalModus() {
        Rig r;
        r.t.port.feed("TD2-12.5 C\r\n");
        QCOMPARE(r.run.last(1).wert, -12.5);
        QCOMPARE(r.run.last(1).kanalModus, 2);
        QCOMPARE(r.t.v.AktKanal, 1);
        QCOMPARE(r.field[1], QStringLiteral("-12.5"));
        r.t.port.feed("TD1 20.0 C\r\n");
        QCOMPARE(r.run.last(0).kanalModus, 2);
        QCOMPARE(r.t.v.AktKanal, 0);
        r.t.port.feed("TE1 20.0 C\r\n");
        QCOMPARE(r.run.last(0).kanalModus, 1);
        QCOMPARE(r.t.v.KanalModus, 0);
    }

    void singleChannelKindsEmptyTheOtherField() {
        Rig r;
        r.t.port.feed("TE2 21.5 C\r\n");
        QCOMPARE(r.field[0], QString());
        QCOMPARE(r.field[1], QStringLiteral(" 21.5"));
        QCOMPARE(r.run.last(1).wert, 21.5);
        r.t.port.feed("TE1 19.0 C\n");
        QCOMPARE(r.field[0], QStringLiteral(" 19.0"));
        QCOMPARE(r.field[1], QString());
    }

    void ignoredInputChangesNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("unknown kind") << QByteArray("TX 23.4 C\r\n");
        QTest::newRow("TE3") << QByteArray("TE3 23.4 F\r\n");
        QTest::newRow("overlong record") << QByteArray("TEM 23.4 F123456789012345\r\n");
        QTest::newRow("noise only") << QByteArray("\x01\xff\r\nabc\n\n\r");
        QTest::newRow("CR without LF") << QByteArray("TEM 23.4 F\r");
    }
    void ignoredInputChangesNothing() {
        QFETCH(QByteArray, bytes);
        Rig r;
        r.t.port.feed(bytes);
        QVERIFY(r.run.readings.isEmpty());
        QCOMPARE(r.field[0], QStringLiteral("alt0"));
        QCOMPARE(r.field[1], QStringLiteral("alt1"));
        QVERIFY(r.t.v.Celsius);
        QCOMPARE(r.checks, 0);
    }

    void crWaitsForItsLineFeed() {
        Rig r;
        r.t.port.feed("xyTEM 2");
        QCOMPARE(r.t.v.EmpfangsSatz, QStringLiteral("TEM 2"));
        r.t.port.feed("3.4 C\r");
        QCOMPARE(r.t.v.EmpfangsSatz, QStringLiteral("TEM 23.4 C"));
        QVERIFY(r.run.readings.isEmpty());
        r.t.port.feed("\n");
        QCOMPARE(r.run.last(0).wert, 23.4);
        QVERIFY(r.t.v.EmpfangsSatz.isEmpty());
        QCOMPARE(r.watchdogRestarts, 3);          // every receive event
    }

    void chunkOfRecordsRestartsWatchdogOnce() {
        Rig r;
        r.t.port.feed("TD1 20.0 C\r\nTD2 21.0 C\r\nTD1 20.1 C\r\nTD2 2");
        QCOMPARE(r.run.readings.size(), 3);       // every record of the chunk taken
        QCOMPARE(r.watchdogRestarts, 1);          // one receive event
        r.t.port.feed("1.1 C\r\n");
        QCOMPARE(r.run.last(1).wert, 21.1);
        QCOMPARE(r.watchdogRestarts, 2);
        r.path.receiveChars();                    // called alone it restarts it as well
        QCOMPARE(r.watchdogRestarts, 3);
    }

    void monitoringOnEveryShownRecord() {
        Rig r;
        r.checkResult = true;
        r.t.port.feed("TD1 20.0 C\r\nTD2 21.0 C\r\nTD1 20.1 C\r\n");
        QCOMPARE(r.checks, 3);
        QCOMPARE(r.alarms(), 3);
        // The check is handed the last value of each channel: the reading's and the other's.
        QCOMPARE(r.conditions.values[0], 20.1);
        QCOMPARE(r.conditions.values[1], 21.0);
        r.checkResult = false;                     // condition not met: no alarm
        r.t.port.feed("TD1 20.0 C\r\n");
        QCOMPARE(r.alarms(), 3);
    }

    // A record whose value field holds no number is no reading: its field shows it as
    // received, nothing is stored or checked, the channel's flag stays unset, and the
    // watchers hear of an invalid record. Numbers accepted before stay accepted.
    void recordWithoutNumber_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("reading");
        QTest::addColumn<double>("wert");
        QTest::addColumn<QString>("field");
        QTest::newRow("letters") << QByteArray("TEM  abc C") << false << 0.0 << "  abc";
        QTest::newRow("dashes") << QByteArray("TEM ----C") << false << 0.0 << " ----";
        QTest::newRow("only a point") << QByteArray("TEM    . C") << false << 0.0 << "    . ";
        QTest::newRow("sign alone") << QByteArray("TD2   - C") << false << 0.0 << "   - ";
        QTest::newRow("noise") << QByteArray("TEM\x01\x7f?? C") << false << 0.0 << QString::fromLatin1("\x01\x7f?? ");
        QTest::newRow("minus zero") << QByteArray("TEM -0.0 C") << true << 0.0 << " -0.0";
        QTest::newRow("plus sign") << QByteArray("TEM+12.5 C") << true << 12.5 << "+12.5";
        QTest::newRow("point last") << QByteArray("TEM   5. C") << true << 5.0 << "   5. ";
        QTest::newRow("four places") << QByteArray("TEM1150.0 C") << true << 1150.0 << "1150.0";
        QTest::newRow("inner blanks") << QByteArray("TEM 2 3.4 C") << true << 23.4 << " 2 3.4";
    }
    void recordWithoutNumber() {
        QFETCH(QByteArray, record);
        QFETCH(bool, reading);
        QFETCH(double, wert);
        QFETCH(QString, field);
        Rig r;
        struct : WatcherBase {
            void invalidRecord() override { ++invalid; }
            void reading(const Reading&) override { ++readings; }
            int invalid = 0, readings = 0;
        } ear;
        r.watchers.add(&ear);
        const int kanal = record.startsWith("TD2") ? 1 : 0;
        r.t.port.feed(record + "\r\n");
        QCOMPARE(r.field[size_t(kanal)], field);
        QCOMPARE(r.run.has(kanal), reading);    // the run takes only a reading with a number
        if (reading) QCOMPARE(r.run.last(kanal).wert, wert);
        QCOMPARE(r.checks, reading ? 1 : 0);
        QCOMPARE(ear.readings, reading ? 1 : 0);
        QCOMPARE(ear.invalid, reading ? 0 : 1);
    }

    void downloadStoresButDoesNotShow() {
        Rig r;
        ReadingLog download;
        r.path.setReadingTaker(&download);
        r.t.v.DownloadLaeuft = true;
        r.t.port.feed("TE2 21.5 C\r\n");
        QCOMPARE(download.readings.size(), 1);
        QCOMPARE(download.last(1).wert, 21.5);
        QCOMPARE(download.last(1).kanalModus, 1);
        QVERIFY(r.run.readings.isEmpty());        // the download takes it alone
        QCOMPARE(r.field[0], QStringLiteral("alt0"));
        QCOMPARE(r.field[1], QStringLiteral("alt1"));
        QCOMPARE(r.checks, 0);
    }

    // Several records in one chunk are all parsed before the event returns; a burst of
    // ten thousand records as well.
    void wholeChunkIsParsed() {
        Rig r;
        QByteArray burst;
        for (int i = 0; i < 10000; ++i) burst += "TD" + QByteArray::number(1 + i % 2) + QByteArray::number(i % 1000 + 0.5, 'f', 1).rightJustified(5, ' ') + " C\r\n";
        burst += "TEM";   // start of the next record stays assembled
        r.t.port.feed(burst);
        QCOMPARE(r.checks, 10000);
        QCOMPARE(r.run.readings.size(), 10000);
        QCOMPARE(r.run.last(0).wert, 998.5);
        QCOMPARE(r.run.last(1).wert, 999.5);
        QCOMPARE(r.t.v.EmpfangsSatz, QStringLiteral("TEM"));
        QCOMPARE(r.t.port.inBufferCount(), 0);
        QCOMPARE(r.t.port.receiveThreshold(), 1);
    }

    // With receive events off the download polls: one record per ReceiveChars call, so
    // that it can take each value before the next one overwrites it.
    void pollingTakesOneRecordPerCall() {
        Rig r;
        r.t.port.setReceiveThreshold(0);
        r.t.port.feed("TE1 1.0 C\r\nTE1 2.0 C\r\n");
        QCOMPARE(r.checks, 0);                     // no event
        r.path.receiveChars();                     // stops at the first CR
        QVERIFY(r.run.readings.isEmpty());
        r.path.receiveChars();
        QCOMPARE(r.run.last(0).wert, 1.0);
        QVERIFY(r.t.port.inBufferCount() > 0);
        r.path.receiveChars();
        r.path.receiveChars();
        QCOMPARE(r.run.readings.size(), 2);
        QCOMPARE(r.run.last(0).wert, 2.0);
        QCOMPARE(r.t.port.inBufferCount(), 0);
        QCOMPARE(r.t.port.receiveThreshold(), 0);  // left as the poller set it
    }

    void clearReceiveDropsTheRecord() {
        Rig r;
        r.t.port.setReceiveThreshold(0);
        r.t.port.feed("TEM 23.4 C");
        r.path.receiveChars();
        QCOMPARE(r.t.v.EmpfangsSatz, QStringLiteral("TEM 23.4 C"));
        r.t.port.feed("junk");
        r.path.clearReceive();
        QVERIFY(r.t.v.EmpfangsSatz.isEmpty());
        QCOMPARE(r.t.port.inBufferCount(), 0);
        r.t.port.setReceiveThreshold(1);
        r.t.port.feed("\n");                       // nothing assembled, nothing parsed
        QVERIFY(r.run.readings.isEmpty());
    }

    void showUnitWritesLabelsAndText() {
        Rig r;
        r.t.v.Celsius = false;
        r.path.showUnit();
        QCOMPARE(r.unitCaptions, QStringList{QStringLiteral("°F")});
        QCOMPARE(r.t.v.EinheitText, QStringLiteral(" °F"));
    }

    void reconnectReopensUntilBack() {
        FakeSerialPort port;
        port.setPortNumber(3);
        QVERIFY(port.open());
        int lost = 0;
        WatcherList watchers;
        ManualClock clock;
        ReceivePathReconnect rc(clock, port, watchers, [&] { ++lost; }, 10);
        port.onFatalError = [&](const QString& text) { rc.portFailed(text); };
        port.missingPorts.insert(3);
        port.failFatally(QStringLiteral("No such file or directory"));
        QVERIFY(!port.isOpen());
        QCOMPARE(lost, 1);
        QVERIFY(rc.retrying());
        clock.advance(9);
        QCOMPARE(rc.attempts(), 0);                // the first attempt after the retry time
        clock.advance(11);
        QCOMPARE(rc.attempts(), 2);
        QVERIFY(!port.isOpen());
        port.missingPorts.clear();
        clock.advance(10);
        QVERIFY(port.isOpen());
        QVERIFY(!rc.retrying());
        QCOMPARE(rc.attempts(), 3);
        clock.advance(1000);
        QCOMPARE(rc.attempts(), 3);                // no more attempts once open
    }

    void reconnectStopsWithoutPort() {
        FakeSerialPort port;
        WatcherList watchers;
        ManualClock clock;
        ReceivePathReconnect rc(clock, port, watchers, nullptr, 10);
        port.onFatalError = [&](const QString& text) { rc.portFailed(text); };
        port.failFatally(QStringLiteral("gone"));
        QVERIFY(!rc.retrying());
        port.setPortNumber(2);
        QVERIFY(port.open());
        rc.portFailed(QStringLiteral("gone"));
        QVERIFY(rc.retrying());
        port.setPortNumber(0);                     // the port was taken away meanwhile
        clock.advance(10);
        QVERIFY(!rc.retrying());
        QCOMPARE(rc.attempts(), 0);
    }

    // The silence watch outside a run, with the list that tells each change once.
    void silenceWithoutRun() {
        SilenceRig s(150);
        Rig& r = s.r;
        Ear& ear = s.ear;
        s.watch.startWatching();

        // Readings faster than the limit: nothing said.
        for (int i = 0; i < 6; ++i) {
            r.t.port.feed("TEM 23.4 C\r\n");
            s.clock.advance(50);
        }
        QCOMPARE(ear.count("stumm"), 0);
        const QDateTime last = s.clock.now();
        r.t.port.feed("TEM 23.5 C\r\n");
        // Silent for several limits: said once, since the last reading.
        s.clock.advance(600);
        QCOMPARE(ear.heard.filter(QStringLiteral("stumm ")), QStringList{"stumm " + last.toString(Qt::ISODateWithMs)});
        QVERIFY(r.watchers.silent());
        // The run finds it silent too: still said once.
        r.watchers.instrumentSilent(true, QDateTime());
        QCOMPARE(ear.count("stumm"), 1);

        // The next reading: "sends again" first, then the reading; once.
        ear.heard.clear();
        r.t.port.feed("TEM 23.6 C\r\n");
        r.t.port.feed("TEM 23.7 C\r\n");
        r.watchers.instrumentSilent(false, QDateTime());   // the run's own return, late
        QCOMPARE(ear.heard, (QStringList{"wieder", "ablesung", "ablesung"}));
        QVERIFY(!r.watchers.silent());

        // Silent again: said again, once.
        s.clock.advance(400);
        QCOMPARE(ear.count("stumm"), 1);
    }

    void silenceFromTheStart() {
        // No reading since the watch began: silent with no time; an invalid line, or a
        // record without a number, is no reading.
        SilenceRig s(100);
        s.clock.advance(250);
        QCOMPARE(s.ear.count("stumm"), 0);    // not watching yet
        s.watch.startWatching();
        s.r.t.port.feed("XYZ\r\nTEM ----C\r\n");
        s.clock.advance(300);
        QCOMPARE(s.ear.heard, QStringList{"stumm -"});
    }

    void silenceInRun() {
        // During a run the watch counts from the run's start with the run's limit, and the
        // run hears each change; the watchers hear a silence once, also one that began
        // before the run.
        SilenceRig s(100);
        ProgramRun run;
        s.watch.startWatching();
        s.clock.advance(150);
        QCOMPARE(s.ear.heard, QStringList{"stumm -"});
        const QDateTime runStart = s.clock.now();
        s.watch.runBegins(run, 300);
        s.clock.advance(299);
        QVERIFY(run.heard.isEmpty());
        s.clock.advance(1);
        QCOMPARE(run.heard, QStringList{"still " + runStart.toString(Qt::ISODateWithMs)});
        QCOMPARE(s.ear.count("stumm"), 1);
        s.clock.advance(5000);
        QCOMPARE(run.heard.size(), 1);      // said once, not on every wake-up

        // A reading: the run's text comes back; the next silence names that reading.
        s.r.t.port.feed("TEM 23.4 C\r\n");
        const QDateTime last = s.clock.now();
        QCOMPARE(run.heard.last(), QStringLiteral("wieder"));
        QCOMPARE(s.ear.heard.mid(1), (QStringList{"wieder", "ablesung"}));
        s.clock.advance(300);
        QCOMPARE(run.heard.last(), "still " + last.toString(Qt::ISODateWithMs));

        // After the run the limit outside a run again, counted from the run's end; the run
        // hears nothing more.
        s.r.t.port.feed("TEM 23.5 C\r\n");
        s.watch.runEnds();
        const qsizetype heard = run.heard.size();
        s.clock.advance(99);
        QCOMPARE(s.ear.count("stumm"), 2);
        s.clock.advance(1);
        QCOMPARE(s.ear.count("stumm"), 3);
        QCOMPARE(run.heard.size(), heard);
    }

    void silenceInDownloadSaysNothing() {
        // During a memory download the watch says nothing; afterwards it counts from the
        // download's end.
        SilenceRig s(100);
        V& v = s.r.t.v;
        s.watch.startWatching();
        v.DownloadLaeuft = true;
        s.clock.advance(450);
        QVERIFY(s.ear.heard.isEmpty());
        v.DownloadLaeuft = false;
        s.watch.downloadEnds();   // as the program tells it at the download's end
        s.clock.advance(99);
        QVERIFY(s.ear.heard.isEmpty());
        s.clock.advance(1);
        QCOMPARE(s.ear.count("stumm"), 1);
    }
};

QTEST_GUILESS_MAIN(TstReceive)
#include "tst_receive.moc"

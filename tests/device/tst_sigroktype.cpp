// A sigrok type: its command-line form, and what each measurement of its instrument is
// for the receive path (the family's records, or the reason there is none), also through
// the receive path itself with the feed.
#include "device/core/SigrokType.h"
#include "base/core/Watcher.h"
#include "device/core/ReceivePath.h"
#include "doubles/FakeSubsystems.h"
#include "doubles/TestContext.h"

#include <QtTest>
#include <cmath>
#include <limits>

namespace {

// The defaults describe a plain Celsius temperature with one decimal and no flags, so a row spells
// out only what differs. Unit and quantity are set independently: a row for volts has to pass both
// SigrokUnit::Other and its quantity name, or it would still claim to be a TEMPERATURE.
SigrokMeasurement measurement(const char* kanal, double wert, SigrokUnit unit = SigrokUnit::Celsius, int digits = 1,
                          unsigned flags = 0, const char* quantity = "TEMPERATURE") {
    SigrokMeasurement m;
    m.channel = QString::fromLatin1(kanal);
    m.quantity = QString::fromLatin1(quantity);
    m.unit = unit;
    m.value = wert;
    m.digits = digits;
    m.flags = flags;
    return m;
}

// The receive path over the doubles, with the feed in front of it.
struct Rig : ReceivePath::Display, WatcherBase {
    // Members are initialised in the order they stand here, and later ones hold on to earlier
    // ones: conditions needs t and log, path needs conditions and watchers, feed needs path,
    // watchers and notes. Keep that order when adding a member.
    TestContext t;
    CallLog log;
    FakeConditions conditions{t.v, log};
    WatcherList watchers;
    ReceivePath path{t.v, conditions, t.port, *this, watchers};
    ReadingLog run;
    QStringList notes;
    // Filled by setReading alone. This Rig does not override the watcher's reading(), so a text
    // that goes only to the watchers does not appear here.
    QString field[2];
    // Counts both a temperature record without a number, such as a held value, and a measurement
    // of another quantity.
    int invalid = 0;
    // The callback appends every text it is given, including the empty one that takes a note back,
    // so notes is the full sequence and not just the note now standing.
    SigrokFeed feed{path, watchers, [this](const QString& s) { notes << s; }};

    // Without setRun no reading would land in run, and without watchers.add the invalid count
    // would stay at 0. The port's receive event is not connected, because measurements enter
    // through feed and not as bytes.
    Rig() {
        path.setRun(&run);
        watchers.add(this);
    }
    void setReading(int k, const QString& s) override { field[k] = s; }
    void setUnitLabels(const QString&) override {}
    void restartWatchdog() override {}
    void invalidRecord() override { ++invalid; }
};

}  // namespace

// Makes the type known to Qt's meta-type system so that it can be a data column. It has to stand
// outside any namespace and ahead of the addColumn and QFETCH that use it.
Q_DECLARE_METATYPE(SigrokMeasurement)

class TstSigrokType : public QObject {
    Q_OBJECT
private slots:
    void readType_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("conn");
        QTest::addColumn<QString>("serialcomm");
        // For a rejected text the other three columns are left empty and are not compared.
        QTest::addColumn<QString>("error");    // a part of the message; empty: accepted
        QTest::newRow("Port") << "center-309:conn=/dev/ttyUSB0" << "center-309" << "/dev/ttyUSB0" << "" << "";
        QTest::newRow("serialcomm") << "peaktech-3330:conn=/dev/ttyS1:serialcomm=2400/8n1" << "peaktech-3330"
                                    << "/dev/ttyS1" << "2400/8n1" << "";
        QTest::newRow("ohne conn") << "demo" << "demo" << "" << "" << "";
        QTest::newRow("kein Treiber") << ":conn=/dev/ttyS0" << "" << "" << "" << "braucht einen Treiber";
        QTest::newRow("unbekannt") << "center-309:baud=9600" << "" << "" << "" << "\"baud=9600\" verstehe ich nicht";
        // A known key with nothing after the equals sign is refused with the same message as an
        // unknown key, quoting the offending part.
        QTest::newRow("ohne Wert") << "center-309:conn=" << "" << "" << "" << "\"conn=\" verstehe ich nicht";
    }
    void readType() {
        QFETCH(QString, text);
        QFETCH(QString, driver);
        QFETCH(QString, conn);
        QFETCH(QString, serialcomm);
        QFETCH(QString, error);
        SigrokType t;
        QString message;
        const bool ok = parseSigrokType(text, t, message);
        // An empty error column means the text must be accepted, so one comparison covers both
        // directions: a wrongly accepted and a wrongly rejected text.
        QCOMPARE(ok, error.isEmpty());
        if (!ok) {
            QVERIFY2(message.contains(error), qPrintable(message));
            return;
        }
        QCOMPARE(t.driver, driver);
        QCOMPARE(t.conn, conn);
        QCOMPARE(t.serialcomm, serialcomm);
    }

    void channelsMissing() {
        // The chosen channels come first, the instrument's own second. An empty result means all
        // chosen ones exist; otherwise the message names the missing one and lists what the
        // instrument has.
        QCOMPARE(missingSigrokChannel({"T1", "T3"}, {"T1", "T2", "T3", "T4"}), QString());
        QCOMPARE(missingSigrokChannel({"T1", "T5"}, {"T1", "T2", "T3", "T4"}),
                 QStringLiteral("Das Messgerät hat keinen Kanal T5 (es hat T1, T2, T3, T4; --channels)"));
    }

    // Each measurement, for one channel (P1) and for two (T1 and T3 of four).
    void mapMeasurement_data() {
        QTest::addColumn<QStringList>("channels");
        QTest::addColumn<SigrokMeasurement>("m");
        QTest::addColumn<int>("kind");         // SigrokOutcome::Kind
        QTest::addColumn<int>("kanal");
        QTest::addColumn<int>("kanalModus");
        QTest::addColumn<bool>("fahrenheit");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<double>("wert");
        // Plain int keeps the kind column free of a meta-type for the enum.
        const int Reading = int(SigrokOutcome::Kind::Reading), No = int(SigrokOutcome::Kind::NoReading),
                  Other = int(SigrokOutcome::Kind::OtherQuantity), Skip = int(SigrokOutcome::Kind::OtherChannel);
        // The expected kanal is the position in this chosen list, not the instrument's numbering:
        // T3 is second in two and so becomes kanal 1. The length of the list gives kanalModus, 1
        // or 2.
        const QStringList one{"P1"}, two{"T1", "T3"};
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("°C") << one << measurement("P1", 23.4) << Reading << 0 << 1 << false << QByteArray("23.4") << 23.4;
        QTest::newRow("°F") << one << measurement("P1", 74.1, SigrokUnit::Fahrenheit) << Reading << 0 << 1 << true
                            << QByteArray("74.1") << 74.1;
        // 300.0 - 273.15 = 26.85. The text keeps both decimals although the measurement declares
        // one digit, so the conversion loses nothing to rounding.
        QTest::newRow("Kelvin wird °C") << one << measurement("P1", 300.0, SigrokUnit::Kelvin) << Reading << 0 << 1
                                        << false << QByteArray("26.85") << 26.85;
        QTest::newRow("Stellen des Geräts") << one << measurement("P1", 19.0, SigrokUnit::Celsius, 2) << Reading << 0 << 1
                                            << false << QByteArray("19.00") << 19.0;
        // Negative digits mean a resolution coarser than one degree; the text then simply has no
        // decimals.
        QTest::newRow("Zehner") << one << measurement("P1", 1230.0, SigrokUnit::Celsius, -1) << Reading << 0 << 1 << false
                                << QByteArray("1230") << 1230.0;
        // At one decimal -0.04 rounds to zero. The text must not read "-0.0", and the number is
        // rounded along with it, so wert is 0.0 and not -0.04.
        QTest::newRow("minus null") << one << measurement("P1", -0.04, SigrokUnit::Celsius, 1) << Reading << 0 << 1
                                    << false << QByteArray("0.0") << 0.0;
        QTest::newRow("negativ") << one << measurement("P1", -12.5) << Reading << 0 << 1 << false << QByteArray("-12.5")
                                 << -12.5;
        // Kanal and kanalModus are still expected here, since a record without a number is shown
        // in its channel's field.
        QTest::newRow("Überlauf") << one << measurement("P1", inf) << No << 0 << 1 << false << QByteArray("OL") << 0.0;
        QTest::newRow("offener Fühler") << one << measurement("P1", std::nan("")) << No << 0 << 1 << false
                                        << QByteArray("OL") << 0.0;
        // The value 23.4 is finite and would pass as a reading; the flag alone turns it into a
        // record without a number, with the flag's name as text. The Min, Max and Relative rows
        // follow the same rule.
        QTest::newRow("Hold") << one << measurement("P1", 23.4, SigrokUnit::Celsius, 1, SigrokFlag::Hold) << No << 0 << 1
                              << false << QByteArray("HOLD") << 0.0;
        QTest::newRow("Min") << one << measurement("P1", 23.4, SigrokUnit::Celsius, 1, SigrokFlag::Min) << No << 0 << 1
                             << false << QByteArray("MIN") << 0.0;
        QTest::newRow("Max") << one << measurement("P1", 23.4, SigrokUnit::Celsius, 1, SigrokFlag::Max) << No << 0 << 1
                             << false << QByteArray("MAX") << 0.0;
        QTest::newRow("Relativ") << one << measurement("P1", 1.2, SigrokUnit::Celsius, 1, SigrokFlag::Relative) << No << 0
                                 << 1 << false << QByteArray("REL") << 0.0;
        QTest::newRow("Volt") << one << measurement("P1", 230.0, SigrokUnit::Other, 1, 0, "VOLTAGE") << Other << 0 << 0
                              << false << QByteArray() << 0.0;
        // T3 is a chosen channel, so it is the quantity that rules this one out.
        QTest::newRow("Feuchte") << two << measurement("T3", 45.0, SigrokUnit::Other, 1, 0, "RELATIVE_HUMIDITY") << Other
                                 << 0 << 0 << false << QByteArray() << 0.0;
        QTest::newRow("Kanal 1 von zwei") << two << measurement("T1", 21.0) << Reading << 0 << 2 << false
                                          << QByteArray("21.0") << 21.0;
        QTest::newRow("Kanal 2 von zwei") << two << measurement("T3", 22.0) << Reading << 1 << 2 << false
                                          << QByteArray("22.0") << 22.0;
        QTest::newRow("nicht gewählt") << two << measurement("T2", 22.0) << Skip << 0 << 0 << false << QByteArray() << 0.0;
    }
    void mapMeasurement() {
        QFETCH(QStringList, channels);
        QFETCH(SigrokMeasurement, m);
        QFETCH(int, kind);
        QFETCH(int, kanal);
        QFETCH(int, kanalModus);
        QFETCH(bool, fahrenheit);
        QFETCH(QByteArray, text);
        QFETCH(double, wert);
        const SigrokOutcome o = mapSigrokMeasurement(m, channels);
        QCOMPARE(int(o.kind), kind);
        if (kind == int(SigrokOutcome::Kind::OtherQuantity)) {
            // Only the start and end are checked, because the middle names the quantity and
            // differs from row to row.
            QVERIFY2(o.status.startsWith(QStringLiteral("Das Messgerät misst ")) &&
                         o.status.endsWith(QStringLiteral(", keine Temperatur: kein Messwert")),
                     qPrintable(o.status));
            return;
        }
        if (kind == int(SigrokOutcome::Kind::OtherChannel)) return;
        // A NoReading outcome has to carry a valid record too; only hasNumber tells it from a
        // reading, and its wert is 0.0.
        QVERIFY(o.record.valid());
        QCOMPARE(o.record.kanal, kanal);
        QCOMPARE(o.record.kanalModus, kanalModus);
        QCOMPARE(o.record.fahrenheit, fahrenheit);
        QCOMPARE(o.record.wertText, text);
        QCOMPARE(o.record.hasNumber, kind == int(SigrokOutcome::Kind::Reading));
        QCOMPARE(o.record.wert, wert);
    }

    // The Center 309 kind's signed counts as an unsigned reading gives them: turned back
    // into the negative reading for its drivers only; a signed reading, an overload and
    // every other driver's values pass unchanged.
    void signedCounts_data() {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<double>("wert");
        QTest::addColumn<int>("digits");
        QTest::addColumn<double>("expected");
        const double inf = std::numeric_limits<double>::infinity();
        // With one digit, 6541.3 is the count 65413. As a signed 16-bit number that is 65413 -
        // 65536 = -123, so -12.3.
        QTest::newRow("-12.3") << "center-309" << 6541.3 << 1 << -12.3;
        QTest::newRow("-0.1") << "center-309" << 6553.5 << 1 << -0.1;
        // Count 32768 is the first that turns negative, 32768 - 65536 = -32768; the next row's
        // 32767 is the last that stays positive.
        QTest::newRow("-3276.8") << "center-309" << 3276.8 << 1 << -3276.8;
        QTest::newRow("größter positiver") << "center-309" << 3276.7 << 1 << 3276.7;
        // The digits set the scale of a count: with none, 65531 is the count itself, and 65531 -
        // 65536 = -5.
        QTest::newRow("ganze Grad -5") << "voltcraft-k204" << 65531.0 << 0 << -5.0;
        QTest::newRow("ganze Grad 1370") << "voltcraft-k204" << 1370.0 << 0 << 1370.0;
        QTest::newRow("schon vorzeichenrichtig") << "center-309" << -12.3 << 1 << -12.3;
        QTest::newRow("Überlauf") << "center-309" << inf << 1 << inf;
        QTest::newRow("anderer Treiber") << "peaktech-3330" << 6541.3 << 1 << 6541.3;
    }
    void signedCounts() {
        QFETCH(QString, driver);
        QFETCH(double, wert);
        QFETCH(int, digits);
        QFETCH(double, expected);
        const SigrokMeasurement m = signedSigrokMeasurement(driver, measurement("T1", wert, SigrokUnit::Celsius, digits));
        // Infinity minus infinity is NaN, which would fail the tolerance check below, so the
        // overload is tested on its own.
        if (std::isinf(expected)) QVERIFY(std::isinf(m.value));
        else QVERIFY2(std::fabs(m.value - expected) < 1e-6, qPrintable(QString::number(m.value)));
        QCOMPARE(m.digits, digits);
    }

    // Through the receive path: the readings reach the run, a held value is shown and
    // counted, volts are counted and named once, and the next temperature clears the note.
    void throughReceivePath() {
        Rig r;
        r.feed.setChannels({"P1"});
        r.feed.take(measurement("P1", 23.4));
        QCOMPARE(r.run.readings.size(), 1);
        QCOMPARE(r.run.readings[0].wert, 23.4);
        QCOMPARE(r.run.readings[0].kanalModus, 1);
        // The same 23.4 as before, now held: the run must stay at one reading while the field
        // shows the flag's text.
        r.feed.take(measurement("P1", 23.4, SigrokUnit::Celsius, 1, SigrokFlag::Hold));
        QCOMPARE(r.run.readings.size(), 1);
        QCOMPARE(r.invalid, 1);
        QCOMPARE(r.field[0], QStringLiteral("HOLD"));
        r.feed.take(measurement("P1", 230, SigrokUnit::Other, 1, 0, "VOLTAGE"));
        r.feed.take(measurement("P1", 231, SigrokUnit::Other, 1, 0, "VOLTAGE"));
        // One held value plus two voltages: each measurement counts, though the two voltages leave
        // a single note.
        QCOMPARE(r.invalid, 3);
        QCOMPARE(r.notes, QStringList{QStringLiteral("Das Messgerät misst Spannung, keine Temperatur: kein Messwert")});
        r.feed.take(measurement("P1", 74.0, SigrokUnit::Fahrenheit));
        // The second entry is the empty text that clears the voltage note. The Celsius reading and
        // the held value before it added none, as there was no note to clear.
        QCOMPARE(r.notes.size(), 2);
        QCOMPARE(r.notes[1], QString());
        QCOMPARE(r.run.readings.size(), 2);
        QVERIFY(!r.run.readings[1].celsius);
        // The shared unit follows the instrument's Fahrenheit reading, just as it does for records
        // from the serial port.
        QVERIFY(!r.t.v.Celsius);
    }
};

// Runs the tests on a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(TstSigrokType)
#include "tst_sigroktype.moc"

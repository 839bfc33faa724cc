// The CSV of a series: byte for byte against a fixture, times from a TIM file that fits or
// computed (with the notice when a TIM file did not fit), RFC 4180 quoting, and the file
// read back by another program's CSV reader.
#include "base/core/DateValue.h"
#include "base/core/V.h"
#include "files/core/CsvExport.h"

#include <QtTest>

#include <ctime>

using TimeStamps::TimReading;

namespace {

const QString kData = QStringLiteral(TKV_TEST_DATA);

QByteArray file(const QString& name) {
    QFile f(kData + QLatin1Char('/') + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Three samples of a one-channel series that moved between the channels, started a minute
// before the clocks go forward, 30 s apart.
struct Example {
    std::vector<std::vector<double>> values{{20.5, 21, KEIN_WERT}, {-3.25, KEIN_WERT, 1150}, {}};
    CsvExport::Series series;
    Example() {
        series.startDatumZeit = DateValue::DateSerial(2026, 3, 29) + DateValue::TimeSerial(1, 59, 0);
        series.intervallZeit = 30;
        series.values = &values;
        series.count = 3;
    }
};

TimReading tim(const QByteArray& bytes) { return TimeStamps::read(bytes); }

QStringList lines(const QByteArray& csv) {
    QStringList l = QString::fromUtf8(csv).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

// Rows of a CSV file as Python's csv module reads them; empty when Python is not there.
QJsonArray pythonReads(const QString& path, QString& error) {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) return {};
    QProcess p;
    p.start(python, {QStringLiteral("-c"),
                     QStringLiteral("import csv, json, sys\n"
                                    "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                    "    print(json.dumps(list(csv.reader(f, strict=True))))\n"),
                     path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        error = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

}  // namespace

class TstCsvExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Central European time with its summer time rule, whatever the machine is set to.
        qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        tzset();
    }

    void computedTimesAgainstFixture() {
        Example b;
        const CsvExport::Result e = CsvExport::build(b.series, TimReading{});
        QCOMPARE(e.csv, file("csv_fixtures/sommerzeit.csv"));
        QVERIFY(!e.timesFromTim);
        QVERIFY(e.hint.isEmpty());     // no TIM file, nothing to say
    }

    void fahrenheitHead() {
        Example b;
        b.series.celsius = false;
        QCOMPARE(lines(CsvExport::build(b.series, TimReading{}).csv).first(), QString::fromUtf8("Zeit,Nr,Kanal 1 (°F),Kanal 2 (°F)"));
    }

    void timesFromTimThatFits() {
        Example b;
        const CsvExport::Result e = CsvExport::build(
            b.series, tim("2026-03-29T01:59:01.020+01:00\r\n2026-03-29T01:59:31.007+01:00\r\n2026-03-29T03:00:01+02:00\r\n"));
        QVERIFY(e.timesFromTim);
        QVERIFY(e.hint.isEmpty());
        QCOMPARE(lines(e.csv).mid(1), QStringList({"2026-03-29T01:59:01.020+01:00,1,20.5,-3.25",
                                                    "2026-03-29T01:59:31.007+01:00,2,21,",
                                                    "2026-03-29T03:00:01.000+02:00,3,,1150"}));
    }

    // A TIM file that is there but does not fit: the computed times, and a notice that says why.
    void timThatDoesNotFit_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("one line short") << QByteArray("2026-03-29T01:59:01.020+01:00\r\n2026-03-29T01:59:31.007+01:00\r\n")
                                        << QString("2 Zeilen für 3 Messungen");
        QTest::newRow("empty") << QByteArray() << QString("0 Zeilen für 3 Messungen");
        QTest::newRow("damaged") << QByteArray("2026-03-29T01:59:01.020+01:00\r\nkaputt\r\n2026-03-29T03:00:01+02:00\r\n")
                                 << QString("Zeile 2 ist keine gültige Zeitangabe");
        QTest::newRow("backwards")
            << QByteArray("2026-03-29T01:59:01.020+01:00\r\n2026-03-29T01:59:00+01:00\r\n2026-03-29T03:00:01+02:00\r\n")
            << QString("Zeile 2 liegt zeitlich vor der Zeile davor");
    }
    void timThatDoesNotFit() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        Example b;
        const CsvExport::Result e = CsvExport::build(b.series, tim(bytes));
        QCOMPARE(e.csv, file("csv_fixtures/sommerzeit.csv"));
        QVERIFY(!e.timesFromTim);
        QCOMPARE(e.hint, QStringLiteral("Zeiten aus Startzeit und Intervall berechnet, die TIM-Datei passt nicht: ") + reason);
        QVERIFY(!e.hint.contains(QLatin1Char('\n')));
    }

    // The computed times follow the spacing of the run engine: milliseconds appear only
    // when the interval has a fraction; an interval of 0 runs at 0.1 s.
    void computedSpacing_data() {
        QTest::addColumn<double>("interval");
        QTest::addColumn<QString>("third");
        QTest::newRow("0.5 s") << 0.5 << "2026-12-16T11:19:01.000+01:00";
        QTest::newRow("0 s") << 0.0 << "2026-12-16T11:19:00.200+01:00";
        QTest::newRow("2 s") << 2.0 << "2026-12-16T11:19:04+01:00";
        QTest::newRow("3600 s") << 3600.0 << "2026-12-16T13:19:00+01:00";
    }
    void computedSpacing() {
        QFETCH(double, interval);
        QFETCH(QString, third);
        Example b;
        b.series.startDatumZeit = DateValue::DateSerial(2026, 12, 16) + DateValue::TimeSerial(11, 19, 0);
        b.series.intervallZeit = interval;
        QCOMPARE(lines(CsvExport::build(b.series, TimReading{}).csv).at(3).section(QLatin1Char(','), 0, 0), third);
    }

    void emptySeriesIsTheHeadAlone() {
        Example b;
        b.series.count = 0;
        QCOMPARE(CsvExport::build(b.series, tim("")).csv, CsvExport::headerLine(true));
        QVERIFY(CsvExport::build(b.series, tim("")).timesFromTim);  // no line for no measurement fits
    }

    void quoting_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("plain") << "Kanal 1" << QByteArray("Kanal 1");
        QTest::newRow("umlaut") << QString::fromUtf8("°C größte") << QByteArray("\xc2\xb0" "C gr\xc3\xb6\xc3\x9f" "te");
        QTest::newRow("comma") << "a,b" << QByteArray("\"a,b\"");
        QTest::newRow("quote") << "sag \"ja\"" << QByteArray("\"sag \"\"ja\"\"\"");
        QTest::newRow("CR LF") << "zwei\r\nZeilen" << QByteArray("\"zwei\r\nZeilen\"");
        QTest::newRow("LF") << "a\nb" << QByteArray("\"a\nb\"");
        QTest::newRow("empty") << "" << QByteArray("");
    }
    void quoting() {
        QFETCH(QString, text);
        QFETCH(QByteArray, field);
        QCOMPARE(CsvExport::field(text), field);
    }

    // Another program's reader sees the head, every row and every tricky field as meant.
    void pythonReadsItBack() {
        if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty()) QSKIP("no python3");
        QTemporaryDir dir;
        Example b;
        b.series.celsius = false;
        QByteArray csv = CsvExport::build(b.series, TimReading{}).csv;
        const QStringList tricky = {"a,b", "sag \"ja\"", "zwei\r\nZeilen", QString::fromUtf8("größte °F"), ""};
        QList<QByteArray> fields;
        for (const QString& t : tricky) fields << CsvExport::field(t);
        csv += fields.join(',') + "\r\n";
        const QString path = dir.filePath("Ofen1.csv");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(csv);
        f.close();

        QString error;
        const QJsonArray rows = pythonReads(path, error);
        QVERIFY2(rows.size() == 5, qPrintable(error));
        auto row = [&rows](int i) {
            QStringList l;
            for (const QJsonValue& x : rows.at(i).toArray()) l << x.toString();
            return l;
        };
        QCOMPARE(row(0), QStringList({"Zeit", "Nr", QString::fromUtf8("Kanal 1 (°F)"), QString::fromUtf8("Kanal 2 (°F)")}));
        QCOMPARE(row(1), QStringList({"2026-03-29T01:59:00+01:00", "1", "20.5", "-3.25"}));
        QCOMPARE(row(2), QStringList({"2026-03-29T01:59:30+01:00", "2", "21", ""}));
        QCOMPARE(row(3), QStringList({"2026-03-29T03:00:00+02:00", "3", "", "1150"}));
        QCOMPARE(row(4), tricky);
    }
};

QTEST_APPLESS_MAIN(TstCsvExport)
#include "tst_csvexport.moc"

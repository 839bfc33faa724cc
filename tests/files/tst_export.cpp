// The table export compared byte for byte with small fixtures, and its failures.
#include "base/core/DateValue.h"
#include "base/core/NumText.h"
#include "doubles/FakeSubsystems.h"
#include "doubles/TestContext.h"
#include "files/core/Export.h"
#include "files/core/TableColumns.h"
#include "measurement/core/StatisticsCalculator.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

QString fixture(const QString& name) { return QStringLiteral(TKV_TEST_DATA "/export_fixtures/") + name; }

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// What the export works with: the series files faked (CloseDatFile is counted) and the
// statistics module's time labels (hh:mm, with :ss while the time step is below 60 s).
// The fake's own series names are taken back: each test names its series itself.
struct Parts {
    explicit Parts(TestContext& tc) : v(tc.v), base(v.BasisName), datName(v.DatName), open(v.DateiOffen),
                                      files(v, log), statistics(v) {
        v.BasisName = base;
        v.DatName = datName;
        v.DateiOffen = open;
    }
    int export_(TestContext& tc, const ExportFields& fields, bool datOpen) {
        return ExportTabelle(tc.ctx, files, statistics, fields, datOpen);
    }
    int closed() const { return log.count(QStringLiteral("CloseDatFile")); }
    V& v;
    QString base, datName;
    bool open;
    CallLog log;
    FakeSeriesFiles files;
    StatisticsCalculator statistics;
};

}  // namespace

class TstExport : public QObject {
    Q_OBJECT
private slots:
    void padLeft_data() {
        QTest::addColumn<QString>("s");
        QTest::addColumn<int>("w");
        QTest::addColumn<QString>("expected");
        QTest::newRow("right-aligned") << QString("7") << 3 << QString("  7");
        QTest::newRow("exact") << QString("123") << 3 << QString("123");
        QTest::newRow("cut on the left") << QString("1000") << 3 << QString("000");
        QTest::newRow("empty") << QString("") << 4 << QString("    ");
        QTest::newRow("beyond 60 blanks") << QString("x") << 70 << QString(60, ' ') + "x";
    }
    void padLeft() {
        QFETCH(QString, s);
        QFETCH(int, w);
        QFETCH(QString, expected);
        QCOMPARE(PadLeft(s, w), expected);
    }

    void table_data() {
        QTest::addColumn<QString>("dat");          // values fixture; "" = 1001 one-channel samples made here
        QTest::addColumn<QString>("tab");          // expected export
        QTest::addColumn<int>("kanalModus");
        QTest::addColumn<bool>("celsius");
        QTest::addColumn<double>("interval");
        QTest::addColumn<QString>("std");
        QTest::addColumn<QString>("min");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("descr");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("message");

        const QDate ids(2002, 3, 15);
        QTest::newRow("one channel on Kanal 1") << QString("kanal1.DAT") << QString("kanal1.TAB") << 1 << true << 10.0 << QString("8") << QString("5") << 1 << 3 << QString("Ofen 1") << ids << 34;
        QTest::newRow("one channel on Kanal 2, minutes only, hour wraps")
            << QString("kanal2.DAT") << QString("kanal2.TAB") << 1 << false << 60.0 << QString("23") << QString("59") << 1 << 3 << QString("Kühlraum") << QDate(1999, 12, 1) << 34;
        QTest::newRow("two channels, description from a header")
            << QString("zwei.DAT") << QString("zwei.TAB") << 2 << true << 5.0 << QString("10") << QString("0") << 1 << 3 << QString("Ofen 2\nzweite Zeile\n") << QDate(2004, 2, 29) << 34;
        QTest::newRow("range 3 to 5 of ten") << QString("zehn.DAT") << QString("bereich.TAB") << 1 << true << 20.0 << QString("12") << QString("0") << 3 << 5 << QString("Bereich") << ids << 34;
        QTest::newRow("0.5 s keeps the second") << QString("vier.DAT") << QString("halb.TAB") << 1 << true << 0.5 << QString("8") << QString("5") << 1 << 4 << QString("halb") << ids << 34;
        QTest::newRow("1.5 s advances by 2 s") << QString("vier.DAT") << QString("anderthalb.TAB") << 1 << true << 1.5 << QString("8") << QString("5") << 1 << 4 << QString("anderthalb") << ids << 34;
        QTest::newRow("empty range") << QString("kanal1.DAT") << QString("leer.TAB") << 1 << true << 10.0 << QString("8") << QString("5") << 4 << 4 << QString("leer") << ids << 34;
        QTest::newRow("cut two-channel sample") << QString("abgeschnitten.DAT") << QString("abgeschnitten.TAB") << 2 << true << 1.0 << QString("0") << QString("0") << 1 << 10 << QString("cut") << ids << 17;
        QTest::newRow("cut two-channel sample, end mark")
            << QString("abgeschnitten_endmarke.DAT") << QString("abgeschnitten.TAB") << 2 << true << 1.0 << QString("0") << QString("0") << 1 << 10 << QString("cut") << ids << 17;
        QTest::newRow("four-digit sample numbers whole") << QString("") << QString("vierstellig.TAB") << 1 << true << 1.0 << QString("0") << QString("0") << 999 << 1001 << QString("lang") << ids << 34;
    }
    void table() {
        QFETCH(QString, dat);
        QFETCH(QString, tab);
        QFETCH(int, kanalModus);
        QFETCH(bool, celsius);
        QFETCH(double, interval);
        QFETCH(QString, std);
        QFETCH(QString, min);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QString, descr);
        QFETCH(QDate, date);
        QFETCH(int, message);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        TestContext tc;
        Parts parts{tc};
        V& v = tc.v;
        v.BasisName = dir.filePath(QStringLiteral("serie."));
        v.DatName = v.BasisName + QStringLiteral("DAT");
        if (dat.isEmpty()) {
            QFile f(v.DatName);
            QVERIFY(f.open(QIODevice::WriteOnly));
            for (int i = 0; i < 1001; ++i) f.write("0,20\r\n");
        } else {
            QVERIFY(QFile::copy(fixture(dat), v.DatName));
        }
        v.KanalModus = kanalModus;
        v.Celsius = celsius;
        v.IntervallZeit = interval;
        v.ZeitSchritt = interval;
        v.StartDatumZeit = DateValue::DateSerial(date.year(), date.month(), date.day()) + DateValue::TimeSerial(23, 59, 0);
        v.ErsterWert = first;
        v.LetzterWert = last;
        v.AnzMesswerte = 10;

        const int result = parts.export_(tc, ExportFields{descr, std, min}, true);

        QCOMPARE(result, message == 34 ? 0 : -1);
        QCOMPARE(tc.dialogs.boxes.size(), 1);
        QCOMPARE(tc.dialogs.boxes[0].text, MeldungText(message, v.BasisName));
        QCOMPARE(tc.dialogs.boxes[0].icon, message == 34 ? MsgIcon::Information : MsgIcon::Critical);
        QCOMPARE(readAll(v.BasisName + QStringLiteral("TAB")), readAll(fixture(tab)));
        QCOMPARE(parts.closed(), 1);
    }

    // Values in the regional format, and the last value left where the receive path keeps it.
    void regionalSeparatorAndLastValue() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QTemporaryDir dir;
        TestContext tc;
        Parts parts{tc};
        V& v = tc.v;
        v.BasisName = dir.filePath(QStringLiteral("de."));
        v.DatName = v.BasisName + QStringLiteral("DAT");
        QVERIFY(QFile::copy(fixture(QStringLiteral("kanal1.DAT")), v.DatName));
        v.KanalModus = 1;
        v.IntervallZeit = v.ZeitSchritt = 10;
        v.ErsterWert = 1;
        v.LetzterWert = 3;
        QCOMPARE(parts.export_(tc, ExportFields{QStringLiteral("x"), QStringLiteral("8"), QStringLiteral("5")}, true), 0);
        QLocale::setDefault(QLocale::c());
        const QByteArray out = readAll(v.BasisName + QStringLiteral("TAB"));
        QVERIFY2(out.endsWith("  3      08:05:20       21,5 \xb0" "C\r\n"), out.constData());
    }

    // Each failure reports 17 and leaves the head lines and complete rows in the file.
    void failures_data() {
        QTest::addColumn<QString>("values");    // content of the values file; "<none>" = no file
        QTest::addColumn<bool>("datOpen");
        QTest::addColumn<int>("rows");
        QTest::newRow("values file not opened by the dialog") << QString("0,1\r\n") << false << 0;
        QTest::newRow("values file missing") << QString("<none>") << true << 0;
        QTest::newRow("text where a value belongs") << QString("0,1\r\n0,abc\r\n0,3\r\n") << true << 1;
        QTest::newRow("text where a slot belongs") << QString("0,1\r\nx,2\r\n") << true << 1;
        QTest::newRow("slot beyond 16 bits") << QString("0,1\r\n40000,2\r\n") << true << 1;
    }
    void failures() {
        QFETCH(QString, values);
        QFETCH(bool, datOpen);
        QFETCH(int, rows);
        QTemporaryDir dir;
        TestContext tc;
        Parts parts{tc};
        V& v = tc.v;
        v.BasisName = dir.filePath(QStringLiteral("f."));
        v.DatName = v.BasisName + QStringLiteral("DAT");
        if (values != QStringLiteral("<none>")) {
            QFile f(v.DatName);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(values.toLatin1());
        }
        v.KanalModus = 1;
        v.IntervallZeit = v.ZeitSchritt = 1;
        v.ErsterWert = 1;
        v.LetzterWert = 100;
        QCOMPARE(parts.export_(tc, ExportFields{QStringLiteral("d"), QStringLiteral("0"), QStringLiteral("0")}, datOpen), -1);
        QCOMPARE(tc.dialogs.texts(), QStringList{MeldungText(17, v.BasisName)});
        const QList<QByteArray> lines = readAll(v.BasisName + QStringLiteral("TAB")).split('\n');
        QCOMPARE(lines.size(), 1 + 7 + rows);   // the last split part is the empty rest after the final CR LF
        QVERIFY(lines.at(4).startsWith("Messung   Zeit"));
    }

    void noSeries() {
        QTemporaryDir dir;
        TestContext tc;
        Parts parts{tc};
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        const int result = parts.export_(tc, ExportFields{}, true);
        QDir::setCurrent(before);
        QCOMPARE(result, -1);
        QCOMPARE(tc.dialogs.texts(), QStringList{MeldungText(17, QString())});
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    void exportFileNotWritable() {
        QTemporaryDir dir;
        TestContext tc;
        Parts parts{tc};
        tc.v.BasisName = dir.filePath(QStringLiteral("w."));
        tc.v.DatName = tc.v.BasisName + QStringLiteral("DAT");
        QVERIFY(QFile::copy(fixture(QStringLiteral("kanal1.DAT")), tc.v.DatName));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("w.TAB")));   // a folder stands where the file belongs
        tc.v.ErsterWert = 1;
        tc.v.LetzterWert = 3;
        QCOMPARE(parts.export_(tc, ExportFields{}, true), -1);
        QCOMPARE(tc.dialogs.texts(), QStringList{MeldungText(17, tc.v.BasisName)});
        QCOMPARE(parts.closed(), 1);
    }
};

QTEST_GUILESS_MAIN(TstExport)
#include "tst_export.moc"

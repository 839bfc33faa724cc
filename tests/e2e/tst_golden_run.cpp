// The files of a run, byte for byte: a short run over the receive path and the series
// writers, on a clock that makes every time stamp known in advance, compared with the
// header, values file and time-stamp file kept beside this test (golden/). A change to
// the run, the receive path or the writers that changes a single byte fails here.
//
// TKV_GOLDEN_NEU=1 writes the files of this run into golden/ instead of comparing (only
// when a change of the files is meant).

#include "RecordTestSupport.h"
#include "RecordParts.h"
#include "RecordSeries.h"

#include "base/core/DateValue.h"
#include "device/core/ReceivePath.h"
#include "doubles/ManualClock.h"
#include "device/core/SilenceWatch.h"
#include "doubles/TestContext.h"
#include "measurement/core/ConditionCheck.h"
#include "measurement/core/RunEngine.h"
#include "measurement/core/StatisticsCalculator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>

namespace {

const QString kGolden = QStringLiteral(TKV_TEST_DATA "/golden");
const QDateTime kStart(QDate(2025, 11, 3), QTime(14, 7, 30, 250));

QByteArray record(const char* id, double wert) {
    return QByteArray(id) + QByteArray::number(wert, 'f', 1).rightJustified(5, ' ') + " C\r\n";
}

// A series with its run: the recorder's headless parts over the fake port and a real
// receive path, so the records take the whole way from the port's bytes to the files.
struct ProgramRun {
    TestContext tc;
    V& v = tc.v;
    RecordWindow window;
    RecordParameter parameter{v, tc.msg};
    StatisticsCalculator statistics{v};
    RecordSeries files{v, tc.msg, parameter, statistics};
    ConditionCheck conditions{v, tc.msg, tc.shell, files};
    HeadlessCurve curve;
    HeadlessViews withoutWindow;
    WatcherList watchers;
    ReceivePath receive{v, conditions, tc.port, withoutWindow, watchers};
    ManualClock clock{kStart};
    SilenceWatch silence{clock, v, watchers, 10000};
    std::unique_ptr<ClockTimer> messTimer = clock.timer();
    RunEngine engine{{v, tc.msg, window, parameter, files, conditions, curve, receive, statistics, watchers, silence},
                     withoutWindow,
                     clock, *messTimer};

    ProgramRun(const QString& base, int channels, int count) {
        tc.port.onReceive = [this] { receive.onReceive(); };
        tc.port.setReceiveThreshold(1);
        // The start written into the header; on the run's clock each measurement is taken
        // on the grid of the interval: 1 s after the start, then 0.5 s apart.
        parameter.checks.now = [] { return DateValue::FromDateTime(kStart); };
        files.name(base);
        files.newDefaults();
        parameter.fields.setText(Field::IntervallZeit, QStringLiteral("0.5"));
        parameter.fields.setText(Field::AnzMesswerte, QString::number(count));
        files.create();
        v.KanalModus = channels;
        channels_ = channels;
    }

    // The instrument sends the values of the measurement due next, so the values do not
    // depend on when the run takes them.
    void send() {
        const int k = int(v.MessZaehler);
        if (channels_ == 2) tc.port.feed(record("TD1", 20.5 + 0.5 * k) + record("TD2", -3.5 - k));
        else tc.port.feed(record("TEM", 18.5 + 0.5 * k));
    }

    void measure() {
        std::unique_ptr<ClockTimer> device = clock.timer();
        device->expired = [this, &device] {
            device->start(20);
            send();
        };
        device->start(20);
        watchers.add(&silence);
        engine.startImmediately();
        QVERIFY(clock.runWhile([this] { return engine.active(); }));
    }

    int channels_ = 1;
};

}  // namespace

class TstGoldenRun : public QObject {
    Q_OBJECT
private slots:
    void runFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("channels");
        QTest::newRow("ein Kanal") << "ein" << 1;
        QTest::newRow("zwei Kanäle") << "zwei" << 2;
    }
    void runFiles() {
        QFETCH(QString, name);
        QFETCH(int, channels);
        QTemporaryDir dir;
        const QString base = dir.filePath(name + QStringLiteral(".DAT"));
        ProgramRun run(base, channels, 3);
        run.measure();
        QCOMPARE(run.v.MessZaehler, 4.0);
        QCOMPARE(run.tc.dialogs.texts(), QStringList{"Messreihe wurde abgeschlossen"});

        const bool fresh = qEnvironmentVariableIsSet("TKV_GOLDEN_NEU");
        for (const char* ext : {"HED", "DAT", "TIM"}) {
            const QString file = name + QLatin1Char('.') + QLatin1String(ext);
            const QByteArray is = readIn(dir.filePath(file));
            QVERIFY2(!is.isEmpty(), qPrintable(file));
            const QString golden = kGolden + QLatin1Char('/') + file;
            if (fresh) {
                QDir().mkpath(kGolden);
                QFile f(golden);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(is);
                continue;
            }
            QCOMPARE(is, readIn(golden));
        }
    }
};

// The time stamps carry the offset of local time: the golden files are those of UTC.
int main(int argc, char** argv) {
    qputenv("TZ", "UTC");
    tzset();
    QCoreApplication app(argc, argv);
    TstGoldenRun t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_golden_run.moc"

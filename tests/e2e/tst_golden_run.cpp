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
#include "measurement/core/Bedingungspruefung.h"
#include "measurement/core/RunEngine.h"
#include "measurement/core/StatistikRechner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>

namespace {

const QString kGolden = QStringLiteral(TKV_TEST_DATA "/golden");
const QDateTime kStart(QDate(2025, 11, 3), QTime(14, 7, 30, 250));

QByteArray satz(const char* kennung, double wert) {
    return QByteArray(kennung) + QByteArray::number(wert, 'f', 1).rightJustified(5, ' ') + " C\r\n";
}

// A series with its run: the recorder's headless parts over the fake port and a real
// receive path, so the records take the whole way from the port's bytes to the files.
struct Lauf {
    TestContext tc;
    V& v = tc.v;
    RecordFenster fenster;
    RecordParameter parameter{v, tc.msg};
    StatistikRechner statistik{v};
    RecordSeries dateien{v, tc.msg, parameter, statistik};
    Bedingungspruefung bedingungen{v, tc.msg, tc.shell, dateien};
    HeadlessCurve kurve;
    HeadlessViews ohneFenster;
    WatcherList watchers;
    ReceivePath empfang{v, bedingungen, tc.port, ohneFenster, watchers};
    ManualClock uhr{kStart};
    SilenceWatch silence{uhr, v, watchers, 10000};
    std::unique_ptr<ClockTimer> messTimer = uhr.timer();
    RunEngine engine{{v, tc.msg, fenster, parameter, dateien, bedingungen, kurve, empfang, statistik, watchers, silence},
                     ohneFenster,
                     uhr, *messTimer};

    Lauf(const QString& basis, int kanaele, int anzahl) {
        tc.port.onReceive = [this] { empfang.onReceive(); };
        tc.port.setReceiveThreshold(1);
        // The start written into the header; on the run's clock each measurement is taken
        // on the grid of the interval: 1 s after the start, then 0.5 s apart.
        parameter.checks.now = [] { return DateValue::FromDateTime(kStart); };
        dateien.benennen(basis);
        dateien.neuVorgaben();
        parameter.felder.setText(Feld::IntervallZeit, QStringLiteral("0.5"));
        parameter.felder.setText(Feld::AnzMesswerte, QString::number(anzahl));
        dateien.anlegen();
        v.KanalModus = kanaele;
        kanaele_ = kanaele;
    }

    // The instrument sends the values of the measurement due next, so the values do not
    // depend on when the run takes them.
    void senden() {
        const int k = int(v.MessZaehler);
        if (kanaele_ == 2) tc.port.feed(satz("TD1", 20.5 + 0.5 * k) + satz("TD2", -3.5 - k));
        else tc.port.feed(satz("TEM", 18.5 + 0.5 * k));
    }

    void messen() {
        std::unique_ptr<ClockTimer> geraet = uhr.timer();
        geraet->expired = [this, &geraet] {
            geraet->start(20);
            senden();
        };
        geraet->start(20);
        watchers.add(&silence);
        engine.startSofort();
        QVERIFY(uhr.runWhile([this] { return engine.active(); }));
    }

    int kanaele_ = 1;
};

}  // namespace

class TstGoldenRun : public QObject {
    Q_OBJECT
private slots:
    void dateienDesLaufs_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kanaele");
        QTest::newRow("ein Kanal") << "ein" << 1;
        QTest::newRow("zwei Kanäle") << "zwei" << 2;
    }
    void dateienDesLaufs() {
        QFETCH(QString, name);
        QFETCH(int, kanaele);
        QTemporaryDir dir;
        const QString basis = dir.filePath(name + QStringLiteral(".DAT"));
        Lauf lauf(basis, kanaele, 3);
        lauf.messen();
        QCOMPARE(lauf.v.MessZaehler, 4.0);
        QCOMPARE(lauf.tc.dialogs.texts(), QStringList{"Messreihe wurde abgeschlossen"});

        const bool neu = qEnvironmentVariableIsSet("TKV_GOLDEN_NEU");
        for (const char* ext : {"HED", "DAT", "TIM"}) {
            const QString datei = name + QLatin1Char('.') + QLatin1String(ext);
            const QByteArray ist = lesen(dir.filePath(datei));
            QVERIFY2(!ist.isEmpty(), qPrintable(datei));
            const QString golden = kGolden + QLatin1Char('/') + datei;
            if (neu) {
                QDir().mkpath(kGolden);
                QFile f(golden);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(ist);
                continue;
            }
            QCOMPARE(ist, lesen(golden));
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

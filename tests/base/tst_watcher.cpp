// The watcher list: a watcher that throws stops neither the list nor the watchers after
// it, and is named in the log the first time it throws.
#include "base/core/Watcher.h"

#include <QtTest>
#include <stdexcept>

namespace {

struct Zaehler : WatcherBase {
    int ablesungen = 0;
    int zustaende = 0;
    void reading(const Reading&) override { ++ablesungen; }
    void runStateChanged(const RunStatus&) override { ++zustaende; }
};

struct WirftStdAusnahme : WatcherBase {
    void reading(const Reading&) override { throw std::runtime_error("Platte voll"); }
    void runStateChanged(const RunStatus&) override { throw std::logic_error("zweiter Fehler"); }
};

struct WirftZahl : WatcherBase {
    void reading(const Reading&) override { throw 42; }
};

QStringList gWarnungen;
void warnungSammeln(QtMsgType typ, const QMessageLogContext&, const QString& text) {
    if (typ == QtWarningMsg) gWarnungen << text;
}

}  // namespace

class TstWatcher : public QObject {
    Q_OBJECT
private slots:
    void throwingWatcherLoggedOnceOthersStillTold() {
        WatcherList liste;
        WirftStdAusnahme std;
        WirftZahl zahl;
        Zaehler zaehler;
        liste.add(&std);
        liste.add(&zahl);
        liste.add(&zaehler);

        gWarnungen.clear();
        const QtMessageHandler vorher = qInstallMessageHandler(warnungSammeln);
        for (int i = 0; i < 3; ++i) liste.reading(Reading{});
        liste.runStateChanged(RunStatus{});
        qInstallMessageHandler(vorher);

        QCOMPARE(zaehler.ablesungen, 3);
        QCOMPARE(zaehler.zustaende, 1);
        QCOMPARE(gWarnungen.size(), 2);
        QVERIFY2(gWarnungen[0].contains("WirftStdAusnahme") && gWarnungen[0].contains("Platte voll"),
                 qPrintable(gWarnungen[0]));
        QVERIFY2(gWarnungen[1].contains("WirftZahl"), qPrintable(gWarnungen[1]));

        // Taken off the list and put on again, a watcher's next throw is logged again.
        liste.remove(&zahl);
        liste.add(&zahl);
        gWarnungen.clear();
        qInstallMessageHandler(warnungSammeln);
        liste.reading(Reading{});
        qInstallMessageHandler(vorher);
        QCOMPARE(gWarnungen.size(), 1);
        QVERIFY2(gWarnungen[0].contains("WirftZahl"), qPrintable(gWarnungen[0]));
        QCOMPARE(zaehler.ablesungen, 4);
    }
};

QTEST_APPLESS_MAIN(TstWatcher)
#include "tst_watcher.moc"

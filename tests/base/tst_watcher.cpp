// The watcher list: a watcher that throws stops neither the list nor the watchers after
// it, and is named in the log the first time it throws.
#include "base/core/Watcher.h"

#include <QtTest>
#include <stdexcept>

namespace {

struct Counter : WatcherBase {
    int readings = 0;
    int runStates = 0;
    void reading(const Reading&) override { ++readings; }
    void runStateChanged(const RunStatus&) override { ++runStates; }
};

struct ThrowsStdException : WatcherBase {
    void reading(const Reading&) override { throw std::runtime_error("Platte voll"); }
    void runStateChanged(const RunStatus&) override { throw std::logic_error("zweiter Fehler"); }
};

struct ThrowsNumber : WatcherBase {
    void reading(const Reading&) override { throw 42; }
};

QStringList gWarnings;
void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg) gWarnings << text;
}

}  // namespace

class TstWatcher : public QObject {
    Q_OBJECT
private slots:
    void throwingWatcherLoggedOnceOthersStillTold() {
        WatcherList list;
        ThrowsStdException std;
        ThrowsNumber number;
        Counter counter;
        list.add(&std);
        list.add(&number);
        list.add(&counter);

        gWarnings.clear();
        const QtMessageHandler before = qInstallMessageHandler(collectWarnings);
        for (int i = 0; i < 3; ++i) list.reading(Reading{});
        list.runStateChanged(RunStatus{});
        qInstallMessageHandler(before);

        QCOMPARE(counter.readings, 3);
        QCOMPARE(counter.runStates, 1);
        QCOMPARE(gWarnings.size(), 2);
        QVERIFY2(gWarnings[0].contains("ThrowsStdException") && gWarnings[0].contains("Platte voll"),
                 qPrintable(gWarnings[0]));
        QVERIFY2(gWarnings[1].contains("ThrowsNumber"), qPrintable(gWarnings[1]));

        // Taken off the list and put on again, a watcher's next throw is logged again.
        list.remove(&number);
        list.add(&number);
        gWarnings.clear();
        qInstallMessageHandler(collectWarnings);
        list.reading(Reading{});
        qInstallMessageHandler(before);
        QCOMPARE(gWarnings.size(), 1);
        QVERIFY2(gWarnings[0].contains("ThrowsNumber"), qPrintable(gWarnings[0]));
        QCOMPARE(counter.readings, 4);
    }
};

QTEST_APPLESS_MAIN(TstWatcher)
#include "tst_watcher.moc"

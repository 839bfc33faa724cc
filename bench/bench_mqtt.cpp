// bench_mqtt: what the MQTT publisher costs a run, and how fast a whole run waiting for
// the broker goes out once it is back. Starts its own mosquitto on a free loopback port.
//
//   1. the watcher's call per recorded value (payloads built, queued), broker away
//   2. a whole run (10001 values) waiting, broker started: time until all are acknowledged
//   3. the same run told value by value with the broker there: time until all are acknowledged
#include "live/MqttBroker.h"
#include "live/MqttSender.h"
#include "platform/QtClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

namespace {

RecordedValue reading(int n) {
    RecordedValue w;
    w.no = n;
    w.time = QDateTime::currentDateTime();
    w.has[0] = w.has[1] = true;
    w.wert[0] = 20 + n / 10.0;
    w.wert[1] = 18.5;
    return w;
}

RunStatus running() {
    RunStatus s;
    s.runState = RunState::Running;
    s.series = QStringLiteral("OFEN1");
    s.interval = 1;
    s.scheduled = 10000;
    s.start = QDateTime::currentDateTime();
    return s;
}

bool wait(const std::function<bool()>& until, int ms) {
    QElapsedTimer t;
    t.start();
    while (!until()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!TestBroker::present()) {
        std::fprintf(stderr, "bench_mqtt: mosquitto and mosquitto-clients are needed (scripts/setup)\n");
        return 1;
    }
    constexpr int kValues = 10001;
    QtClock clock;   // the real one: the figures are wall time
    TestBroker broker;
    MqttSettings e;
    e.host = QStringLiteral("127.0.0.1");
    e.port = broker.port();
    e.prefix = QStringLiteral("bench/tkv");

    {
        MqttSender sender(e, clock);
        sender.start();
        sender.runStateChanged(running());
        std::vector<RecordedValue> values;
        for (int n = 1; n <= kValues; ++n) values.push_back(reading(n));
        QElapsedTimer t;
        t.start();
        for (const RecordedValue& w : values) sender.valueRecorded(w);
        const double us = t.nsecsElapsed() / 1000.0 / kValues;
        std::printf("watcher call per value, broker away:        %.2f us (%d values queued)\n", us,
                    sender.queue().values());

        if (!broker.start()) {
            std::fprintf(stderr, "bench_mqtt: the broker did not start\n");
            return 1;
        }
        t.start();
        const bool empty = wait([&] { return sender.queue().empty(); }, 60000 + MqttSender::kRepeatMs);
        std::printf("a waiting run of %d values sent:          %s %.0f ms after the broker started "
                    "(reconnect wait up to %d ms included)\n",
                    kValues, empty ? "" : "NOT ALL", double(t.elapsed()), MqttSender::kRepeatMs);
    }
    {
        MqttSender sender(e, clock);
        sender.start();
        if (!wait([&] { return sender.connected(); }, 5000)) return 1;
        sender.runStateChanged(running());
        QElapsedTimer t;
        t.start();
        qint64 inCall = 0;
        for (int n = 1; n <= kValues; ++n) {
            const RecordedValue w = reading(n);
            QElapsedTimer r;
            r.start();
            sender.valueRecorded(w);
            inCall += r.nsecsElapsed();
            QCoreApplication::processEvents();
        }
        const bool empty = wait([&] { return sender.queue().empty(); }, 60000);
        std::printf("%d values told one by one, broker there:  %s %.0f ms until all acknowledged, "
                    "%.2f us per watcher call\n",
                    kValues, empty ? "" : "NOT ALL", double(t.elapsed()), inCall / 1000.0 / kValues);
    }
    return 0;
}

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

RecordedValue messwert(int n) {
    RecordedValue w;
    w.nr = n;
    w.zeit = QDateTime::currentDateTime();
    w.hat[0] = w.hat[1] = true;
    w.wert[0] = 20 + n / 10.0;
    w.wert[1] = 18.5;
    return w;
}

RunStatus laufend() {
    RunStatus s;
    s.zustand = RunState::Laeuft;
    s.messreihe = QStringLiteral("OFEN1");
    s.intervall = 1;
    s.geplant = 10000;
    s.start = QDateTime::currentDateTime();
    return s;
}

bool warte(const std::function<bool()>& bis, int ms) {
    QElapsedTimer t;
    t.start();
    while (!bis()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!TestBroker::vorhanden()) {
        std::fprintf(stderr, "bench_mqtt: mosquitto and mosquitto-clients are needed (scripts/setup)\n");
        return 1;
    }
    constexpr int kWerte = 10001;
    QtClock clock;   // the real one: the figures are wall time
    TestBroker broker;
    MqttEinstellungen e;
    e.host = QStringLiteral("127.0.0.1");
    e.port = broker.port();
    e.praefix = QStringLiteral("bench/tkv");

    {
        MqttSender sender(e, clock);
        sender.starten();
        sender.runStateChanged(laufend());
        std::vector<RecordedValue> werte;
        for (int n = 1; n <= kWerte; ++n) werte.push_back(messwert(n));
        QElapsedTimer t;
        t.start();
        for (const RecordedValue& w : werte) sender.valueRecorded(w);
        const double us = t.nsecsElapsed() / 1000.0 / kWerte;
        std::printf("watcher call per value, broker away:        %.2f us (%d values queued)\n", us,
                    sender.warteschlange().werte());

        if (!broker.starten()) {
            std::fprintf(stderr, "bench_mqtt: the broker did not start\n");
            return 1;
        }
        t.start();
        const bool leer = warte([&] { return sender.warteschlange().leer(); }, 60000 + MqttSender::kWiederholungMs);
        std::printf("a waiting run of %d values sent:          %s %.0f ms after the broker started "
                    "(reconnect wait up to %d ms included)\n",
                    kWerte, leer ? "" : "NOT ALL", double(t.elapsed()), MqttSender::kWiederholungMs);
    }
    {
        MqttSender sender(e, clock);
        sender.starten();
        if (!warte([&] { return sender.verbunden(); }, 5000)) return 1;
        sender.runStateChanged(laufend());
        QElapsedTimer t;
        t.start();
        qint64 inRufen = 0;
        for (int n = 1; n <= kWerte; ++n) {
            const RecordedValue w = messwert(n);
            QElapsedTimer r;
            r.start();
            sender.valueRecorded(w);
            inRufen += r.nsecsElapsed();
            QCoreApplication::processEvents();
        }
        const bool leer = warte([&] { return sender.warteschlange().leer(); }, 60000);
        std::printf("%d values told one by one, broker there:  %s %.0f ms until all acknowledged, "
                    "%.2f us per watcher call\n",
                    kWerte, leer ? "" : "NOT ALL", double(t.elapsed()), inRufen / 1000.0 / kWerte);
    }
    return 0;
}

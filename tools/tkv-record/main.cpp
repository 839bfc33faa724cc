// tkv-record: a measurement run (or a memory download) without a screen, through the
// program's own run engine, writing the same series files. SIGINT and SIGTERM end the run
// like "Stop": the signal handler only writes a byte into a pipe, and the event loop
// turns it into the stop. With --listen the live service shows the ended run for
// --listen-linger seconds more, so that a scraper sees its end; a signal ends that wait.
// The live service and MQTT come from the network module, loaded only for --listen and
// --mqtt.
#include "RecordMqtt.h"
#include "RecordOptions.h"
#include "Recorder.h"

#include "live/core/LiveModule.h"
#include "live/core/LiveModuleLoader.h"
#include "platform/QtClock.h"
#include "platform/qt/QtSettingsStore.h"
#include "platform/qt/SignalPipe.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    // Qt's own event dispatcher instead of GLib's main loop: less work on every wake-up
    // (each record, each timer). It is chosen when the application object is made; the
    // variable goes again after that, so alarm programs do not inherit it.
    const bool ohneGlib = !qEnvironmentVariableIsSet("QT_NO_GLIB");
    if (ohneGlib) qputenv("QT_NO_GLIB", "1");
    QCoreApplication app(argc, argv);
    if (ohneGlib) qunsetenv("QT_NO_GLIB");
    QCoreApplication::setApplicationName(Settings::Application);
    QCoreApplication::setOrganizationName(Settings::Application);

    QStringList args = app.arguments();
    args.removeFirst();
    const OptionsResult r = ParseRecordOptions(args);
    if (r.opt.hilfe) {
        std::fputs(qUtf8Printable(RecordUsage()), stdout);
        return RecordExit::Ok;
    }
    if (!r.ok()) {
        std::fprintf(stderr, "tkv-record: %s\n%s", qUtf8Printable(r.fehler),
                     "Aufruf: tkv-record [Optionen] MESSREIHE (tkv-record --help)\n");
        return RecordExit::Argumente;
    }
    // The options of the live service and of the broker are checked before the port or
    // the series is touched.
    LiveModule* modul = nullptr;
    QString fehler;
    if (listenGiven(r.opt.listen, r.opt.listenToken) || mqttGiven(r.opt.mqtt)) {
        modul = loadLiveModule(fehler);
        if (!modul) {
            std::fprintf(stderr, "tkv-record: %s\n", qUtf8Printable(fehler));
            return RecordExit::Modul;
        }
    }
    MqttPruefung mqtt;
    bool live = false;
    if (modul) {
        mqtt = modul->checkMqtt(r.opt.mqtt);
        if (!mqtt.ok()) {
            std::fprintf(stderr, "tkv-record: %s\n", qUtf8Printable(mqtt.fehler));
            return RecordExit::Argumente;
        }
        if (!modul->checkListen(r.opt.listen, r.opt.listenToken, live, fehler)) {
            std::fprintf(stderr, "tkv-record: %s\n", qUtf8Printable(fehler));
            return RecordExit::Argumente;
        }
    }
    SignalPipe signale({SIGINT, SIGTERM});
    if (!signale.ok()) {
        std::perror("tkv-record");
        return 1;
    }

    QtSettingsStore settings;
    QtClock clock;
    Recorder recorder(r.opt, settings, clock);
    std::unique_ptr<LiveServer> dienst;
    if (live) {
        dienst = modul->startServer(recorder.v(), clock, r.opt.listen, r.opt.listenToken, fehler);
        if (!dienst) {
            std::fprintf(stderr, "tkv-record: %s\n", qUtf8Printable(fehler));
            return RecordExit::Argumente;
        }
        recorder.watchers().add(&dienst->watcher());
        std::fprintf(stderr, "tkv-record: Fernanzeige auf http://%s/\n", qUtf8Printable(dienst->address()));
        const QString warning = dienst->warning();
        if (!warning.isEmpty()) std::fprintf(stderr, "tkv-record: %s\n", qUtf8Printable(warning));
        std::fflush(stderr);
    }
    int code = RecordExit::Ok;
    bool vorbei = false;       // the run is over: a signal ends the program at once
    bool signalKam = false;    // a signal ended the run: no lingering either
    QObject::connect(&signale, &SignalPipe::arrived, &recorder, [&] {
        signalKam = true;
        if (vorbei) QCoreApplication::exit(code);
        else recorder.beenden();
    });
    std::unique_ptr<RecordMqtt> mqttLink;
    if (mqtt.einstellungen.aktiv()) {
        mqttLink = std::make_unique<RecordMqtt>(
            modul->makePublisher(mqtt.einstellungen, clock, RecordMqtt::logTo(clock, stderr)), recorder);
        mqttLink->starten();
    }
    // The program ends when the broker has what waits for it (a few seconds more at most;
    // the files are complete already) and the live service has shown the end long enough.
    int offen = 0;
    auto teilFertig = [&] {
        if (--offen == 0) QCoreApplication::exit(code);
    };
    QTimer nachlauf;
    nachlauf.setSingleShot(true);
    QObject::connect(&nachlauf, &QTimer::timeout, &app, teilFertig);
    QObject::connect(&recorder, &Recorder::fertig, &app, [&](int c) {
        code = c;
        vorbei = true;
        offen = 1;
        // Only a run or download that took place is shown on; a check that failed before it
        // ends the program at once.
        const bool gelaufen = c == RecordExit::Ok || c == RecordExit::Schreibfehler;
        if (dienst && r.opt.linger > 0 && gelaufen && !signalKam) {
            ++offen;
            std::fprintf(stderr, "tkv-record: Fernanzeige zeigt das Ende noch %s s\n",
                         qUtf8Printable(QString::number(r.opt.linger)));
            std::fflush(stderr);
            nachlauf.start(int(r.opt.linger * 1000));
        }
        if (mqttLink) {
            ++offen;
            mqttLink->beenden(teilFertig);
        }
        teilFertig();
    });
    QTimer::singleShot(0, &recorder, [&recorder] { recorder.starten(); });
    app.exec();
    // The watchers go before the recorder that tells them.
    mqttLink.reset();
    if (dienst) recorder.watchers().remove(&dienst->watcher());
    return code;
}

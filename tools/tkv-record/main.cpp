// tkv-record: a measurement run (or a memory download) without a screen, through the
// program's own run engine, writing the same series files. SIGINT and SIGTERM end the run
// like "Stop": the signal handler only writes a byte into a pipe, and the event loop
// turns it into the stop. With --listen the live service shows the ended run for
// --listen-linger seconds more, so that a scraper sees its end; a signal ends that wait.
// The live service and MQTT come from the network module, loaded only for --listen and
// --mqtt.
#include "RecordEnd.h"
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
#include <QTranslator>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

// LeakSanitizer checks at the normal exit: a sanitizer build keeps it.
#if defined(__SANITIZE_ADDRESS__)
#define TKV_EXIT_NORMALLY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define TKV_EXIT_NORMALLY 1
#endif
#endif

namespace {

int record(int argc, char** argv) {
    // Qt's own event dispatcher instead of GLib's main loop: less work on every wake-up
    // (each record, each timer). It is chosen when the application object is made; the
    // variable goes again after that, so alarm programs do not inherit it.
    const bool withoutGlib = !qEnvironmentVariableIsSet("QT_NO_GLIB");
    if (withoutGlib) qputenv("QT_NO_GLIB", "1");
    QCoreApplication app(argc, argv);
    if (withoutGlib) qunsetenv("QT_NO_GLIB");
    QCoreApplication::setApplicationName(Settings::Application);
    QCoreApplication::setOrganizationName(Settings::Application);

    // Its messages in English when the locale prefers English (the program's catalogue, the
    // same texts as the window's); German, the language they are written in, otherwise.
    QTranslator english;
    InstallUiTranslation(english);

    QStringList args = app.arguments();
    args.removeFirst();
    const OptionsResult r = ParseRecordOptions(args);
    if (r.opt.help) {
        std::fputs(qUtf8Printable(RecordUsage()), stdout);
        return RecordExit::Ok;
    }
    if (!r.ok()) {
        std::fprintf(stderr, "tkv-record: %s\n%s\n", qUtf8Printable(r.error),
                     qUtf8Printable(QCoreApplication::translate("TkvRecord",
                                                                "Aufruf: tkv-record [Optionen] MESSREIHE (tkv-record --help)")));
        return RecordExit::Arguments;
    }
    // The options of the live service and of the broker are checked before the port or
    // the series is touched.
    LiveModule* module = nullptr;
    QString error;
    if (listenGiven(r.opt.listen, r.opt.listenToken) || mqttGiven(r.opt.mqtt)) {
        module = loadLiveModule(error);
        if (!module) {
            std::fprintf(stderr, "tkv-record: %s\n", qUtf8Printable(error));
            return RecordExit::Module;
        }
    }
    MqttCheck mqtt;
    bool live = false;
    if (module) {
        mqtt = module->checkMqtt(r.opt.mqtt);
        if (!mqtt.ok()) {
            std::fprintf(stderr, "tkv-record: %s\n", qUtf8Printable(mqtt.error));
            return RecordExit::Arguments;
        }
        if (!module->checkListen(r.opt.listen, r.opt.listenToken, live, error)) {
            std::fprintf(stderr, "tkv-record: %s\n", qUtf8Printable(error));
            return RecordExit::Arguments;
        }
    }
    SignalPipe caughtSignals({SIGINT, SIGTERM});
    if (!caughtSignals.ok()) {
        std::perror("tkv-record");
        return 1;
    }

    QtSettingsStore settings;
    QtClock clock;
    Recorder recorder(r.opt, settings, clock);
    std::unique_ptr<LiveServer> service;
    if (live) {
        service = module->startServer(recorder.v(), clock, r.opt.listen, r.opt.listenToken, error);
        if (!service) {
            std::fprintf(stderr, "tkv-record: %s\n", qUtf8Printable(error));
            return RecordExit::Arguments;
        }
        recorder.watchers().add(&service->watcher());
        std::fprintf(stderr, "tkv-record: %s\n",
                     qUtf8Printable(QCoreApplication::translate("TkvRecord", "Fernanzeige auf http://%1/").arg(service->address())));
        const QString warning = service->warning();
        if (!warning.isEmpty()) std::fprintf(stderr, "tkv-record: %s\n", qUtf8Printable(warning));
        std::fflush(stderr);
    }
    int code = RecordExit::Ok;
    bool over = false;         // the run is over: a signal ends the program at once
    bool signalArrived = false;  // a signal ended the run: no lingering either
    // The program ends when the broker has what waits for it (a few seconds more at most;
    // the files are complete already) and the live service has shown the end long enough.
    RecordEnd end(clock, [&code] { QCoreApplication::exit(code); });
    QObject::connect(&caughtSignals, &SignalPipe::arrived, &recorder, [&] {
        signalArrived = true;
        if (over) QCoreApplication::exit(code);
        else recorder.end();
    });
    std::unique_ptr<RecordMqtt> mqttLink;
    if (mqtt.settings.active()) {
        mqttLink = std::make_unique<RecordMqtt>(
            module->makePublisher(mqtt.settings, clock, RecordMqtt::logTo(clock, stderr)), recorder);
        mqttLink->start();
    }
    QObject::connect(&recorder, &Recorder::done, &app, [&](int c) {
        code = c;
        over = true;
        end.over();
        // Only a run or download that took place is shown on; a check that failed before it
        // ends the program at once.
        const bool ran = c == RecordExit::Ok || c == RecordExit::WriteError;
        if (service && r.opt.linger > 0 && ran && !signalArrived) {
            std::fprintf(stderr, "tkv-record: %s\n",
                         qUtf8Printable(QCoreApplication::translate("TkvRecord", "Fernanzeige zeigt das Ende noch %1 s")
                                            .arg(QString::number(r.opt.linger))));
            std::fflush(stderr);
            end.linger(int(r.opt.linger * 1000));
        }
        if (mqttLink) mqttLink->end(end.part());
        end.ready();
    });
    QTimer::singleShot(0, &recorder, [&recorder] { recorder.start(); });
    app.exec();
    // The watchers go before the recorder that tells them.
    mqttLink.reset();
    if (service) recorder.watchers().remove(&service->watcher());
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    const int code = record(argc, argv);
    // The run's files are written, synced and closed, and everything record() made is gone.
    // What the libraries would still do at exit only frees memory the kernel frees anyway,
    // and their clean-up code is paged in for it: a block of each library, about 0.2 MB on
    // top of the recorder's peak at its very end. So the process ends here, its output
    // flushed.
    std::fflush(nullptr);
#ifndef TKV_EXIT_NORMALLY
    std::_Exit(code);
#endif
    return code;
}

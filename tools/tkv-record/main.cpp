// tkv-record: a measurement run (or a memory download) without a screen, through the
// program's own run engine, writing the same series files. SIGINT and SIGTERM end the run
// like "Stop": the signal handler only writes a byte into a pipe, and the event loop
// turns it into the stop.
#include "RecordOptions.h"
#include "Recorder.h"

#include "live/LiveService.h"
#include "live/MqttSender.h"
#include "platform/QtClock.h"
#include "platform/qt/QtSettingsStore.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const int saved = errno;
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &c, 1);
    errno = saved;
}

bool signaleAnPipe() {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &sa, nullptr) == 0 && ::sigaction(SIGTERM, &sa, nullptr) == 0;
}

}  // namespace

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
    const MqttPruefung mqtt = pruefeMqtt(r.opt.mqtt);
    if (!mqtt.ok()) {
        std::fprintf(stderr, "tkv-record: %s\n", qUtf8Printable(mqtt.fehler));
        return RecordExit::Argumente;
    }
    LiveEinstellung live;
    QString liveFehler;
    if (!LiesLiveEinstellung(r.opt.listen, r.opt.listenToken, live, liveFehler)) {
        std::fprintf(stderr, "tkv-record: %s\n", qUtf8Printable(liveFehler));
        return RecordExit::Argumente;
    }
    if (!signaleAnPipe()) {
        std::perror("tkv-record");
        return 1;
    }

    QtSettingsStore settings;
    QtClock clock;
    Recorder recorder(r.opt, settings, clock);
    std::unique_ptr<LiveService> dienst;
    if (live.an) {
        dienst = std::make_unique<LiveService>(recorder.v(), live);
        if (!dienst->starten(liveFehler)) {
            std::fprintf(stderr, "tkv-record: %s\n", qUtf8Printable(liveFehler));
            return RecordExit::Argumente;
        }
        recorder.watchers().add(dienst.get());
        std::fprintf(stderr, "tkv-record: Fernanzeige auf http://%s/\n", qUtf8Printable(dienst->adresse()));
        std::fflush(stderr);
    }
    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &recorder, [&recorder] {
        char buf[16];
        while (::read(signalPipe[0], buf, sizeof buf) > 0) {
        }
        recorder.beenden();
    });
    std::unique_ptr<MqttSender> sender;
    if (mqtt.einstellungen.aktiv()) {
        sender = std::make_unique<MqttSender>(mqtt.einstellungen, [&clock](const QString& zeile) {
            std::fprintf(stderr, "%s %s\n", qUtf8Printable(clock.now().toString(QStringLiteral("hh:mm:ss"))),
                         qUtf8Printable(zeile));
            std::fflush(stderr);
        });
        recorder.watchers().add(sender.get());
        sender->starten();
    }
    int code = RecordExit::Ok;
    QObject::connect(&recorder, &Recorder::fertig, &app, [&](int c) {
        code = c;
        // What waits for the broker gets a few seconds more; the files are complete already.
        if (sender) sender->beenden(10000, [&] { QCoreApplication::exit(code); });
        else QCoreApplication::exit(code);
    });
    QTimer::singleShot(0, &recorder, [&recorder] { recorder.starten(); });
    app.exec();
    // The watchers go before the recorder that tells them.
    if (sender) recorder.watchers().remove(sender.get());
    if (dienst) recorder.watchers().remove(dienst.get());
    return code;
}

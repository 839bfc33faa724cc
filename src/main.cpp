// The program: the command line is read first (--help and --version need no display);
// then the Qt platform objects and the shared state are created here, the composition
// root puts the main window and the subsystems together, and the window loads.
#include "app/core/ProgramOptions.h"
#include "app/core/UiLanguage.h"
#include "base/core/Context.h"
#include "platform/QtClock.h"
#include "base/core/Version.h"
#include "base/forms/FrmMain.h"
#include "app/forms/LiveStart.h"
#include "app/forms/Program.h"
#include "app/forms/QtTexts.h"
#include "app/forms/SessionEnd.h"
#include "app/forms/Startup.h"
#include "live/core/LiveModuleLoader.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtSerialPort.h"
#include "platform/qt/QtSettingsStore.h"
#include "platform/qt/QtShell.h"
#include "platform/qt/X11Updates.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QTranslator>
#include <QWindow>
#include <cstdio>
#include <memory>

namespace {
class ExitWhenExposed : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Expose && static_cast<QWindow*>(o)->isExposed())
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        return false;
    }
};
}  // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const ProgramOptionsResult options = ParseProgramOptions(args, QDir::currentPath());
    if (!options.ok()) {
        // The message in the language of the locale, still without a display: the catalogue
        // goes into an application object of QtCore's, and the options are read once more
        // with it (the option errors are made while they are read).
        QCoreApplication core(argc, argv);
        QTranslator english;
        InstallUiTranslation(english);
        const QString error = ParseProgramOptions(args, QDir::currentPath()).error;
        std::fprintf(stderr, "tkv: %s\n%s\n", qUtf8Printable(error),
                     qUtf8Printable(QCoreApplication::translate("TkvProgram", "Aufruf: tkv [Optionen] [MESSREIHE] (tkv --help)")));
        return ProgramExit::Arguments;
    }
    if (options.opt.help || options.opt.version) {
        std::fputs(qUtf8Printable(options.opt.help ? ProgramUsage() : VersionText() + QLatin1Char('\n')), stdout);
        return ProgramExit::Ok;
    }

    SmallScreenUpdates();
    QApplication app(argc, argv);
    QApplication::setApplicationName(Settings::Application);
    QApplication::setOrganizationName(Settings::Application);
    LoadProgramTexts(app);
    // The program's own folder is the current folder.
    QDir::setCurrent(ProgramFolder());

    QtSettingsStore settings;
    QtSerialPort port(settings);
    auto v = std::make_unique<V>();   // the series in memory is large: not on the stack
    FrmMain* mainWindow = nullptr;
    QtDialogs dialogs([&mainWindow]() -> QWidget* {
        if (QWidget* active = QApplication::activeModalWidget()) return active;
        return mainWindow;
    });
    QtShell shell;
    QtClipboard clipboard;
    Messages msg(dialogs, *v);
    QtClock clock;
    Context ctx{*v, msg, port, settings, dialogs, shell, clipboard, clock};

    // MQTT: the settings store's [Netz] with the command line over it, from the network module
    // (loaded only when MQTT is asked for). A fault is told once, and the program runs on
    // without publishing.
    const MqttDetails mqttDetails = mqttDetailsTogether(mqttDetailsFromSettings(settings), options.opt.mqtt);
    MqttCheck mqtt;
    std::unique_ptr<MqttPublisher> mqttSender;   // made before the program, so it outlives the program's watcher list
    if (mqttGiven(mqttDetails)) {
        if (LiveModule* module = loadLiveModule(mqtt.error)) {
            mqtt = module->checkMqtt(mqttDetails);
            if (mqtt.ok() && mqtt.settings.active()) {
                mqttSender = module->makePublisher(mqtt.settings, clock, [](const QString& line) {
                    std::fprintf(stderr, "tkv: %s\n", qUtf8Printable(line));
                });
            }
        }
    }

    auto program = std::make_unique<Program>(ctx);
    FrmMain& w = program->w;
    mainWindow = &w;
    program->launch(ProgramFolder(), options.opt);
    // SIGTERM, SIGHUP, SIGINT and the logout end a run truthfully, then the program.
    SessionEnd sessionEnd(w);
    // The live service watches like the window does; it goes before the program.
    std::unique_ptr<LiveServer> live = startLiveService(options.opt, settings, dialogs, msg, *v, clock);
    if (live) program->watchers.add(&live->watcher());
    if (!mqtt.ok()) {
        QTimer::singleShot(0, &w, [&dialogs, text = mqtt.error] {
            dialogs.messageBox(MsgIcon::Exclamation, QStringLiteral("TKV"), text, MsgButtons::Ok);
        });
    }
    if (mqttSender) {
        program->watchers.add(&mqttSender->watcher());
        mqttSender->start();
    }

    // For start-up measurements: end as soon as the window is on the screen.
    ExitWhenExposed exitWhenExposed;
    if (qEnvironmentVariableIsSet("TKV_EXIT_AFTER_SHOW") && w.windowHandle()) {
        w.windowHandle()->installEventFilter(&exitWhenExposed);
        if (w.windowHandle()->isExposed()) QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    }
    const int code = app.exec();
    if (live) program->watchers.remove(&live->watcher());
    // The broker gets what waits (the end of a run above all) and "offline" before the
    // program ends: a few seconds at most, on the event loop once more.
    if (mqttSender) {
        program->watchers.remove(&mqttSender->watcher());
        mqttSender->finish(5000, [] { QCoreApplication::exit(0); });
        app.exec();
    }
    return code;
}

#include "app/forms/Program.h"

#include "base/core/Context.h"
#include "app/forms/Startup.h"
#include "device/core/PortSettings.h"

#include <QTimer>

Program::Program(Context& c, Notifier* notifier)
    : ctx(c),
      window(c.v, w),
      parameter(c, w),
      statistics(c.v, w),
      conditionControls(c, w),
      sessionBus(notifier ? nullptr : std::make_unique<DBusNotifier>()),
      alarmMessage(notifier ? *notifier : *sessionBus, conditionControls),
      conditions(c.v, c.msg, c.shell, conditionControls),
      receive(c, w, conditions, watchers),
      silence(c.clock, c.v, watchers, 5000),
      device(c, w, window, receive.path()),
      sigrok(c, w, receive, watchers),
      files(c, w, parameter, receive.path(), statistics),
      curve(c, w, {parameter, statistics, files, window}),
      run({c.v, c.msg, window, parameter, files, conditions, curve.view(), receive.path(), statistics, watchers,
           silence},
          window, w, c.clock),
      download({c.v, c.msg, window, parameter, files, receive.path()}, w, c.clock),
      output(c, w, files, statistics, curve.view(), curve.surface()),
      fileCommands(c, w, {window, files, statistics, curve.view(), parameter}, output),
      shell(c, w, curve.view()) {
    watchers.add(&alarmMessage);
    watchers.add(&silence);
    window.setRunControl(&stop);
    device.typeChosen = [this] { sigrok.follow(); };
    device.measuringChannels = [this](const QString& driver, const QString& conn, QStringList& channels) {
        return sigrok.channelsOf(driver, conn, channels);
    };
    QObject::connect(&download.engine(), &DownloadEngine::ended, &w, [this] { silence.downloadEnds(); });
    // Controls that the subsystems added get their accessible names too.
    ApplyAccessibility(w);
}

void Program::Stop::StopMessung() {
    // A download in progress ends as "Abbrechen" ends it; otherwise the run's Stop.
    if (p.download.engine().running()) p.download.engine().cancel();
    else p.run.engine().StopMessung();
}

void Program::start(const QString& programFolder) {
    shell.programFolder = programFolder;
    const StartupResult e = RunStartup(ctx, w, {window, device, parameter}, programFolder);
    // A viewer beside another TKV window leaves the port to it, also after it has ended.
    if (e.viewOnly) device.ViewOnly();
    // A sigrok type's instrument is libsigrok's to open.
    else if (ctx.v.GerTyp == PortSettings::TypeSigrok) {
        if (!sigrok.active()) sigrok.follow();   // unless the first start's dialog has started it
    }
    // An adapter plugged in later is found without a word.
    else receive.openLater();
    // The reading fields' watchdog, which start-up gave its interval, on the program's clock.
    receive.restartWatchdog();
    silence.startWatching();
}

void Program::launch(const QString& programFolder, const ProgramOptions& options) {
    start(programFolder);
    w.show();
    if (!options.series.isEmpty())
        QTimer::singleShot(0, &w, [this, series = options.series] { fileCommands.commands().OpenPath(series); });
}

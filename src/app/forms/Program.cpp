#include "app/forms/Program.h"

#include "base/core/Context.h"
#include "app/forms/Startup.h"

#include <QTimer>

Program::Program(Context& c, Notifier* notifier)
    : ctx(c),
      fenster(c.v, w),
      parameter(c, w),
      statistik(c.v, w),
      conditionControls(c, w),
      alarmMeldung(notifier ? *notifier : sitzungsBus, conditionControls),
      bedingungen(c.v, c.msg, c.shell, conditionControls),
      receive(c, w, bedingungen, watchers),
      silence(c.clock, c.v, watchers, 5000),
      device(c, w, fenster, receive.path()),
      dateien(c, w, parameter, receive.path(), statistik),
      curve(c, w, {parameter, statistik, dateien, fenster}),
      run({c.v, c.msg, fenster, parameter, dateien, bedingungen, curve.view(), receive.path(), statistik, watchers,
           silence},
          fenster, w, c.clock),
      download({c.v, c.msg, fenster, parameter, dateien, receive.path()}, w, c.clock),
      output(c, w, dateien, statistik, curve.view(), curve.surface()),
      fileCommands(c, w, {fenster, dateien, statistik, curve.view(), parameter}, output),
      shell(c, w, curve.view()) {
    watchers.add(&alarmMeldung);
    watchers.add(&silence);
    fenster.setRunControl(&stop);
    QObject::connect(&download.engine(), &DownloadEngine::ended, &w, [this] { silence.downloadEnds(); });
    // Controls that the subsystems added get their accessible names too.
    ApplyAccessibility(w);
}

void Program::Stop::StopMessung() {
    // A download in progress ends as "Abbrechen" ends it; otherwise the run's Stop.
    if (p.download.engine().laeuft()) p.download.engine().abbrechen();
    else p.run.engine().StopMessung();
}

void Program::start(const QString& programFolder) {
    shell.programFolder = programFolder;
    const StartupErgebnis e = RunStartup(ctx, w, {fenster, device, parameter}, programFolder);
    // A viewer beside another TKV window leaves the port to it, also after it has ended.
    if (e.nurAnsicht) device.NurAnsicht();
    // An adapter plugged in later is found without a word.
    else receive.openLater();
    // The reading fields' watchdog, which start-up gave its interval, on the program's clock.
    receive.restartWatchdog();
    silence.beginnen();
}

void Program::launch(const QString& programFolder, const ProgramOptions& optionen) {
    start(programFolder);
    w.show();
    if (!optionen.serie.isEmpty())
        QTimer::singleShot(0, &w, [this, serie = optionen.serie] { fileCommands.commands().OeffnenPfad(serie); });
}

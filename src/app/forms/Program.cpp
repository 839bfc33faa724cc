#include "app/forms/Program.h"

#include "base/core/Context.h"
#include "app/forms/Startup.h"

#include <QTimer>

Program::Program(Context& c)
    : ctx(c),
      fenster(c.v, w),
      parameter(c, w),
      statistik(c.v, w),
      conditionControls(c, w),
      bedingungen(c.v, c.msg, c.shell, conditionControls),
      receive(c, w, bedingungen),
      device(c, w, fenster, receive.path()),
      dateien(c, w, parameter, receive.path(), statistik),
      curve(c, w, {parameter, statistik, dateien, fenster}),
      run({c.v, c.msg, fenster, parameter, dateien, bedingungen, curve.view(), receive.path(), statistik}, fenster, w),
      download({c.v, c.msg, c.port, fenster, parameter, dateien, receive.path()}, w),
      output(c, w, dateien, statistik, curve.view(), curve.surface()),
      fileCommands(c, w, {fenster, dateien, statistik, curve.view(), parameter}, output),
      shell(c, w, curve.view()) {
    // Controls that the subsystems added get their accessible names too.
    ApplyAccessibility(w);
}

void Program::start(const QString& programFolder) {
    shell.programFolder = programFolder;
    RunStartup(ctx, w, {fenster, device, parameter}, programFolder);
    // An adapter plugged in later is found without a word.
    receive.openLater();
}

void Program::launch(const QString& programFolder, const ProgramOptions& optionen) {
    start(programFolder);
    w.show();
    if (!optionen.serie.isEmpty())
        QTimer::singleShot(0, &w, [this, serie = optionen.serie] { fileCommands.commands().OeffnenPfad(serie); });
}

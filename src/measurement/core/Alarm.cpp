#include "measurement/core/Alarm.h"

#include "base/core/Messages.h"
#include "base/core/V.h"
#include "platform/Shell.h"

#include <QCoreApplication>

bool StartProgram(const QString& command, Shell& shell, Messages& msg) {
    if (command.trimmed().isEmpty()) {
        msg.SetStatus(QCoreApplication::translate("RunEngine", " Programm konnte nicht gestartet werden: keine Befehlszeile angegeben"));
        return false;
    }
    if (!shell.startProgram(command)) {
        msg.SetStatus(QCoreApplication::translate("RunEngine", " Programm konnte nicht gestartet werden: ") + command);
        return false;
    }
    return true;
}

void AlarmTrigger(const AlarmAction& a, Shell& shell, Messages& msg) {
    if (a.beep) shell.beep();
    if (a.program) StartProgram(a.command, shell, msg);
}

void AlarmUeberwachung(V& v, const AlarmAction& a, Shell& shell, Messages& msg) {
    if (a.beep) shell.beep();
    if (v.UeberwachungPrgGestartet || !v.MessungLaeuft) return;
    if (a.program) StartProgram(a.command, shell, msg);
    v.UeberwachungPrgGestartet = true;
}

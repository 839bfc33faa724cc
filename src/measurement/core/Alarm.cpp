#include "measurement/core/Alarm.h"

#include "base/core/Messages.h"
#include "base/core/V.h"
#include "platform/Shell.h"

bool StarteProgramm(const QString& befehl, Shell& shell, Messages& msg) {
    if (befehl.trimmed().isEmpty()) {
        msg.SetStatus(QStringLiteral(" Programm konnte nicht gestartet werden: keine Befehlszeile angegeben"));
        return false;
    }
    if (!shell.startProgram(befehl)) {
        msg.SetStatus(QStringLiteral(" Programm konnte nicht gestartet werden: ") + befehl);
        return false;
    }
    return true;
}

void AlarmAusloesen(const AlarmAktion& a, Shell& shell, Messages& msg) {
    if (a.hupe) shell.beep();
    if (a.programm) StarteProgramm(a.befehl, shell, msg);
}

void AlarmUeberwachung(V& v, const AlarmAktion& a, Shell& shell, Messages& msg) {
    if (a.hupe) shell.beep();
    if (v.UeberwachungPrgGestartet || !v.MessungLaeuft) return;
    if (a.programm) StarteProgramm(a.befehl, shell, msg);
    v.UeberwachungPrgGestartet = true;
}

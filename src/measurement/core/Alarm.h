#pragma once
// The alarm actions of the conditions: a beep and the launch of a program.

#include <QString>

struct V;
class Messages;
class Shell;

// The alarm settings of one condition as the window shows them at the moment of the alarm.
struct AlarmAction {
    bool beep = false;       // chkHupe*
    bool program = false;    // chkLaunchPrg*
    QString command;         // txtLaunchPrg*: the command line, passed on unchanged
};

// Starts a command line detached. A line that cannot be started changes nothing but the
// status line, which names it; no box interrupts a run or the receive path.
bool StartProgram(const QString& command, Shell& shell, Messages& msg);

// Start and stop alarm: beep when ticked, then the program when ticked.
void AlarmTrigger(const AlarmAction& a, Shell& shell, Messages& msg);

// Monitoring alarm: beeps every time when ticked; the program is launched at most once
// per run and only during a run, and the first firing of a run uses that chance up even
// when the program box is not ticked.
void AlarmUeberwachung(V& v, const AlarmAction& a, Shell& shell, Messages& msg);

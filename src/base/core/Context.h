#pragma once
// The shared state, the messages and the platform services, handed over once. The
// subsystems reach each other through their own interfaces, not through this.

#include "base/core/Messages.h"
#include "base/core/V.h"

class SerialPort;
class SettingsStore;
class Dialogs;
class Shell;
class Clipboard;
class Clock;

struct Context {
    V& v;
    Messages& msg;
    SerialPort& port;
    SettingsStore& settings;
    Dialogs& dialogs;
    Shell& shell;
    Clipboard& clipboard;
    Clock& clock;       // every timer that waits on something and every time stamp
};

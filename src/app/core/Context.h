#pragma once
// Everything a subsystem needs from the rest of the program, handed over once.

#include "app/core/Messages.h"
#include "app/core/Ops.h"
#include "app/core/V.h"

class SerialPort;
class SettingsStore;
class Dialogs;
class Shell;
class Clipboard;

struct Context {
    V& v;
    Ops& ops;
    Messages& msg;
    SerialPort& port;
    SettingsStore& settings;
    Dialogs& dialogs;
    Shell& shell;
    Clipboard& clipboard;
};

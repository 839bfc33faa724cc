#pragma once
// A complete Context over the doubles, for logic and form tests.

#include "app/core/Context.h"
#include "doubles/FakeClipboard.h"
#include "doubles/FakeSerialPort.h"
#include "doubles/FakeShell.h"
#include "doubles/MemorySettingsStore.h"
#include "doubles/ScriptedDialogs.h"

#include <memory>

struct TestContext {
    std::unique_ptr<V> vPtr = std::make_unique<V>();
    V& v = *vPtr;
    Ops ops;
    ScriptedDialogs dialogs;
    Messages msg{dialogs, v};
    FakeSerialPort port;
    MemorySettingsStore settings;
    FakeShell shell;
    FakeClipboard clipboard;
    Context ctx{v, ops, msg, port, settings, dialogs, shell, clipboard};
};

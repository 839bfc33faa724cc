#pragma once
// A complete Context over the doubles, for logic and form tests. The port and the
// clipboard may be the real Qt ones (end-to-end tests on a pty, clipboard read-back):
// BasicTestContext<QtSerialPort> builds the port over the settings double, whose
// Schnittstellen/ComN keys then name its devices. Every timer and time stamp runs on the
// real clock, or on one the test hands (a ManualClock).

#include "base/core/Context.h"
#include "doubles/FakeClipboard.h"
#include "doubles/FakeSerialPort.h"
#include "doubles/FakeShell.h"
#include "doubles/MemorySettingsStore.h"
#include "doubles/ScriptedDialogs.h"
#include "platform/QtClock.h"

#include <memory>
#include <type_traits>

template <class Port = FakeSerialPort, class Clip = FakeClipboard>
struct BasicTestContext {
    std::unique_ptr<V> vPtr = std::make_unique<V>();   // the series in memory is large
    V& v = *vPtr;
    ScriptedDialogs dialogs;
    Messages msg{dialogs, v};
    MemorySettingsStore settings;   // before the port: a real port reads its devices here
    Port port = makePort(settings);
    FakeShell shell;
    Clip clipboard;
    QtClock realClock;
    Clock& clock;   // the real clock unless the test hands its own (a ManualClock)
    Context ctx{v, msg, port, settings, dialogs, shell, clipboard, clock};

    explicit BasicTestContext(Clock* c = nullptr) : clock(c ? *c : realClock) {}
    BasicTestContext(const BasicTestContext&) = delete;
    BasicTestContext& operator=(const BasicTestContext&) = delete;

private:
    static Port makePort(SettingsStore& s) {
        if constexpr (std::is_constructible_v<Port, SettingsStore&>) return Port{s};
        else return Port{};
    }
};

using TestContext = BasicTestContext<>;

#pragma once
// Wires the measurement run to the main window: the Start and Stop buttons, the two start
// commands of the "&Messung" menu, MessTimer and tmMinute, and installs StopMessung,
// LockMenus and UnlockMenus. Also installs the memory download.

struct Context;
class FrmMain;
class RunEngine;

void installRun(Context& ctx, FrmMain& w);

// The engine installed on a main window (nullptr before installRun).
RunEngine* runEngineOf(FrmMain& w);

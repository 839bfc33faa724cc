#pragma once
// The measurement subsystem's controls and operations on the main window.

struct Context;
class FrmMain;

void installMeasurement(Context& ctx, FrmMain& w);

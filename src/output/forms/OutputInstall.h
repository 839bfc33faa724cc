#pragma once
struct Context;
class FrmMain;

// Curve print and copy, parameter text, value table print and copy.
void installOutput(Context& ctx, FrmMain& w);

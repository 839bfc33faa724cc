#pragma once
// Wires the curve view into the main window: its operations, the curve area picP1
// (mouse and keys), the zoom buttons and fields, the drag band and cmdGrenze.

struct Context;
class FrmMain;
class Surface;

void installCurve(Context& ctx, FrmMain& w);

// The curve area's drawing surface (what V::Ziel is on screen); null before installCurve.
Surface* curveAreaSurface(FrmMain& w);

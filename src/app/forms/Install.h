#pragma once
// Puts the program together: every subsystem installs its operations and wires its
// controls of the main window.

struct Context;
class FrmMain;

void installAll(Context& ctx, FrmMain& w);

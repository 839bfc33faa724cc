#pragma once
struct Context;
class FrmMain;

// Installs the Datei commands (New, Open, Save, Save As), the series view on/off, the
// window title, the range dialog and the table export, and connects their menu items.
void installFileCommands(Context& ctx, FrmMain& w);

#pragma once
// The application shell's part of the main window: status line, focus and tab hints, tool
// tips and accessible names, the resizing rule, the watchdog and download time-out timers,
// the window caption, the Info menu and the way out ("&Beenden" and closing the window).

#include <QString>
#include <functional>

struct Context;
class FrmMain;

void installShell(Context& ctx, FrmMain& w);

// The download time-out (Timer1): MessungLaeuft cleared, Timer1 stopped, message 5.
// Installed only when the memory download does not watch Timer1 itself.
void installDownloadTimeOut(Context& ctx, FrmMain& w);

// Gives every control that a user reads or operates an accessible name (its label, or
// the caption of its frame) and its hint or tool tip as description.
void ApplyAccessibility(FrmMain& w);

// Applies the resizing rule to the main window's current client area.
void ApplyResize(FrmMain& w);

namespace ShellHooks {
// What ends the program after SaveAndEnd has saved and closed. Tests replace it.
extern std::function<void()> endProgram;
// Where the manual and the logos are looked for. Tests replace it.
extern std::function<QString()> programFolder;
}  // namespace ShellHooks

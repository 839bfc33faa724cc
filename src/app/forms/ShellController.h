#pragma once
// The application shell's part of the main window: status line, focus and tab hints, tool
// tips and accessible names, the resizing rule, the Info menu and the way out ("&Beenden" and closing the window).

#include <QObject>
#include <QString>
#include <functional>

struct Context;
class CurveDisplay;
class FrmMain;

class ShellController : public QObject {
    Q_OBJECT
public:
    // kurve: showing the page "Grafik" runs the display command.
    ShellController(Context& ctx, FrmMain& w, CurveDisplay& curve);

    // Where "Info" and "Handbuch" look for the logos and the manual: the folder start-up was
    // given (the program's own folder until then).
    QString programFolder;
    // What ends the program once the series is saved and closed; empty: the process ends
    // at once.
    std::function<void()> endProgram;

private:
    void end();

    Context& ctx_;
    bool ending_ = false;
};

// Gives every control that a user reads or operates an accessible name (its label, or
// the caption of its frame) and its hint or tool tip as description.
void ApplyAccessibility(FrmMain& w);

// Applies the resizing rule to the main window's current client area.
void ApplyResize(FrmMain& w);

#pragma once
// What happens while the main window loads, before it is first shown: the stored device
// type (the device-type dialog at the very first start), the serial port, the stored
// download time-out, the initial state of menus, tabs and buttons, and the logo.

#include <QString>

struct Context;
class FrmMain;
class Hauptfenster;
class Parameter;
class PortSetup;
class QWidget;

// The program's own folder (where the logos and the manual lie).
QString ProgramFolder();

// Arial 10, not bold, on every control of the form; controls without a font are skipped.
void SetFormFont(QWidget& form);
// The fixed items of the six trigger combos and the three link combos.
void FillTriggerCombos(FrmMain& w);
// Centres the logo box in the client area and fits the logo picture into it.
void PlaceLogo(FrmMain& w, const QString& programFolder);

// What the start-up sequence asks of the subsystems.
struct StartupPartner {
    Hauptfenster& window;    // the caption
    PortSetup& device;       // the device-type dialog and the port settings
    Parameter& parameter;    // the start fields set to now
};

// What start-up found.
struct StartupResult {
    // The port is held by another running TKV window: this one shows series only.
    bool viewOnly = false;
};

// The start-up sequence. A failing step is skipped without a message.
StartupResult RunStartup(Context& ctx, FrmMain& w, StartupPartner p, const QString& programFolder = ProgramFolder());

#pragma once
// What the subsystems ask of the main window: its caption, the menu lock during a run or
// a download, and the end of a run as the window shows it. Implemented by FrmMain.

#include <QString>

class Hauptfenster {
public:
    virtual ~Hauptfenster() = default;

    virtual void SetCaption(const QString& text) = 0;
    virtual QString Caption() const = 0;
    virtual void LockMenus() = 0;
    virtual void UnlockMenus() = 0;
    // Clears MessungLaeuft and WarteAufStartZeit; the start commands come back, Stop goes,
    // the parameter tabs are unlocked.
    virtual void StopMessung() = 0;
};

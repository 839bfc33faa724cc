#pragma once
// What the subsystems ask of the main window: its caption, the menu lock during a run or
// a download, and Stop. Implemented by WindowControl.

#include <QString>

class Hauptfenster {
public:
    virtual ~Hauptfenster() = default;

    virtual void SetCaption(const QString& text) = 0;
    virtual QString Caption() const = 0;
    virtual void LockMenus() = 0;
    virtual void UnlockMenus() = 0;
    // The user asks to stop (Esc on the curve): the run, or the download, ends as its
    // Stop or Abbrechen ends it.
    virtual void StopMessung() = 0;
};

// The one Stop of a run or a download, whoever asks.
class RunControl {
public:
    virtual ~RunControl() = default;
    virtual void StopMessung() = 0;
};

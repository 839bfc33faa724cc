#pragma once
// The main window's own operations as the subsystems ask for them: caption, menu lock and
// the end of a run as the window shows it (start commands, Stop button, parameter tabs).

#include "base/core/Hauptfenster.h"

struct V;
class FrmMain;

class WindowControl : public Hauptfenster {
public:
    WindowControl(V& v, FrmMain& w) : v_(v), w_(w) {}

    void SetCaption(const QString& text) override;
    QString Caption() const override;
    void LockMenus() override { setMenusEnabled(false); }
    void UnlockMenus() override { setMenusEnabled(true); }
    // Asks the run (or the download) to stop, as its Stop button does.
    void StopMessung() override;
    void setRunControl(RunControl* run) { run_ = run; }

    // running: the start commands off and Stop on; otherwise the other way round.
    void setStartControls(bool running);
    // The parameter tab control, locked while a timed start is armed or a run goes on.
    void setTabLocked(bool locked);

private:
    void setMenusEnabled(bool on);

    V& v_;
    FrmMain& w_;
    RunControl* run_ = nullptr;
};

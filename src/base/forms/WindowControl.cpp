#include "base/forms/WindowControl.h"

#include "base/core/V.h"
#include "base/forms/FrmMain.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

void WindowControl::SetCaption(const QString& text) { w_.setWindowTitle(text); }

QString WindowControl::Caption() const { return w_.windowTitle(); }

void WindowControl::StopMessung() {
    if (run_) {
        run_->StopMessung();
        return;
    }
    // No run to ask (a window without one): the flags and controls as after a run.
    v_.MessungLaeuft = false;
    v_.WarteAufStartZeit = false;
    setStartControls(false);
    setTabLocked(false);
}

void WindowControl::setStartControls(bool running) {
    w_.mnuMessung_Starten->setEnabled(!running);
    w_.mnuMessung_TimeStart->setEnabled(!running);
    w_.cmdMessung_Start->setEnabled(!running);
    w_.cmdMessung_Stop->setEnabled(running);
}

void WindowControl::setTabLocked(bool locked) { w_.SSTab1->setEnabled(!locked); }

void WindowControl::setMenusEnabled(bool on) {
    for (QMenu* m : {w_.mnuDatei, w_.mnuEdit, w_.mnuMessung, w_.mnuGerTyp})
        if (m) m->menuAction()->setEnabled(on);
}

#include "base/forms/FensterSteuerung.h"

#include "base/core/V.h"
#include "base/forms/FrmMain.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

void FensterSteuerung::SetCaption(const QString& text) { w_.setWindowTitle(text); }

QString FensterSteuerung::Caption() const { return w_.windowTitle(); }

void FensterSteuerung::StopMessung() {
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

void FensterSteuerung::setStartControls(bool running) {
    w_.mnuMessung_Starten->setEnabled(!running);
    w_.mnuMessung_TimeStart->setEnabled(!running);
    w_.cmdMessung_Start->setEnabled(!running);
    w_.cmdMessung_Stop->setEnabled(running);
}

void FensterSteuerung::setTabLocked(bool locked) { w_.SSTab1->setEnabled(!locked); }

void FensterSteuerung::setMenusEnabled(bool on) {
    for (QMenu* m : {w_.mnuDatei, w_.mnuEdit, w_.mnuMessung, w_.mnuGerTyp})
        if (m) m->menuAction()->setEnabled(on);
}

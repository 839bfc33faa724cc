#pragma once
// The measurement run on the main window: the Start and Stop buttons, the two start
// commands of the "&Messung" menu, MessTimer and tmMinute, and the quiet end of a run
// when the window closes.

#include "measurement/core/RunEngine.h"

#include <QObject>

class FrmMain;
class FensterSteuerung;

class RunController : public QObject {
    Q_OBJECT
public:
    RunController(RunEngine::Partner p, FensterSteuerung& fenster, FrmMain& w);

    RunEngine& engine() { return engine_; }

    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    static RunView view(FensterSteuerung& fenster, FrmMain& w);

    FrmMain& w_;
    RunEngine engine_;
};

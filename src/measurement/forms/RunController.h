#pragma once
// The measurement run on the main window: the Start and Stop buttons, the two start
// commands of the "&Messung" menu, MessTimer and tmMinute, and the quiet end of a run
// when the window closes.

#include "platform/QtClock.h"
#include "measurement/core/RunEngine.h"

#include <QObject>

class FrmMain;
class FensterSteuerung;

class RunController : public QObject, public RunView {
    Q_OBJECT
public:
    // clock: the program's clock; MessTimer runs on it.
    RunController(RunEngine::Partner p, FensterSteuerung& fenster, FrmMain& w, Clock& clock);

    RunEngine& engine() { return engine_; }

    bool eventFilter(QObject* obj, QEvent* e) override;

    // RunView
    void setStartControls(bool running) override;
    void setTabLocked(bool locked) override;
    void showGrafikTab() override;
    void enableGrenze() override;
    void showKanalWert(int ch, const QString& text) override;
    void showCursorPos(const QString& text) override;
    void showUhr(const QString& text) override;
    void showAnzMesswerte(const QString& text) override;

private:
    FrmMain& w_;
    FensterSteuerung& fenster_;
    QtClockTimer messTimer_;
    RunEngine engine_;
};

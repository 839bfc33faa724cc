#pragma once
// The measurement run on the main window: the Start and Stop buttons, the two start
// commands of the "&Messung" menu, MessTimer and tmMinute, and the quiet end of a run
// when the window closes.

#include "platform/Clock.h"
#include "measurement/core/RunEngine.h"

#include <QObject>
#include <memory>

class FrmMain;
class WindowControl;

class RunController : public QObject, public RunView {
    Q_OBJECT
public:
    // clock: the program's clock; MessTimer and tmMinute run on it.
    RunController(RunEngine::Partner p, WindowControl& window, FrmMain& w, Clock& clock);

    RunEngine& engine() { return engine_; }
    // MessTimer on the program's clock: armed while a run goes.
    const ClockTimer& messTimer() const { return *messTimer_; }

    bool eventFilter(QObject* obj, QEvent* e) override;

    // RunView
    void setStartControls(bool running) override;
    void setTabLocked(bool locked) override;
    void showGraphTab() override;
    void enableLimit() override;
    void showKanalWert(int ch, const QString& text) override;
    void showCursorPos(const QString& text) override;
    void showClock(const QString& text) override;
    void showAnzMesswerte(const QString& text) override;

private:
    FrmMain& w_;
    WindowControl& window_;
    std::unique_ptr<ClockTimer> messTimer_, minute_;   // MessTimer and tmMinute of the window
    RunEngine engine_;
};

#pragma once
// The memory download on the main window: the menu command, the dialog frmRcvData and its
// buttons, and the end of a transfer when the window closes.

#include "device/core/DownloadEngine.h"
#include "device/forms/FrmRcvData.h"
#include "platform/Clock.h"

#include <QObject>
#include <QPointer>
#include <memory>

class FrmMain;
class FrmRcvData;

class DownloadController : public QObject, public DownloadView {
    Q_OBJECT
public:
    // clock: the program's clock; Timer1 runs on it.
    DownloadController(DownloadEngine::Partner p, FrmMain& w, Clock& clock);

    DownloadEngine& engine() { return engine_; }
    // The dialog while it is open, else null.
    FrmRcvData* dialog() const { return dlg_.data(); }

    bool eventFilter(QObject* obj, QEvent* e) override;

    // DownloadView: the open dialog (nothing when it is closed) and the main window.
    void setPanel(const QString& text) override;
    void setNextEnabled(bool on) override;
    void showAnzMesswerte(const QString& text) override;
    void closeDialog() override;

private:
    void requestLoad();

    SeriesFiles& files_;
    FrmMain& w_;
    std::unique_ptr<ClockTimer> timer1_;   // Timer1 of the main window
    DownloadEngine engine_;
    QPointer<FrmRcvData> dlg_;
};

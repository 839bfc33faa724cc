#pragma once
// The download of the values stored in the instrument's own memory: the steps of the
// dialog, the collection and counting of the values that arrive, the end of the transfer
// (Timer1, TimeOut ms after the last value) and the storing as the values file of the
// current series with its end mark and a new header.
//
// A transfer is driven by its inputs and returns at once from each: "Weiter" begins it,
// the receive path hands it every value as it is parsed, Timer1 (on the handed clock) or
// "Abbrechen" ends it, and the end stores what arrived.

#include "base/core/Hauptfenster.h"
#include "base/core/Messages.h"
#include "base/core/V.h"
#include "base/core/DeviceLink.h"
#include "base/core/SeriesFiles.h"
#include "base/core/Parameter.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"

#include <QObject>
#include <QString>
#include <utility>
#include <vector>


// What the dialog shows. A program without a window implements them as empty operations.
class DownloadView {
public:
    virtual ~DownloadView() = default;
    virtual void setPanel(const QString& text) = 0;            // txtPanel
    virtual void setNextEnabled(bool on) = 0;                  // cmdNextWin
    virtual void showAnzMesswerte(const QString& text) = 0;    // txtAnzMesswerte of the main window
    virtual void closeDialog() = 0;                            // nothing when no dialog is open
};

// The dialog's three instructions, in the interface's language.
QString PanelMode();
QString PanelKey();
QString PanelTransfer();

class DownloadEngine : public QObject, private ReadingTaker {
    Q_OBJECT
public:
    // A series holds at most this many samples; a transfer that would go beyond it ends
    // there (message 25) and stores what it has.
    static constexpr int kMaxSamples = 10000;

    // Everything a transfer works with besides its timer.
    struct Partner {
        V& v;
        Messages& msg;
        Hauptfenster& window;    // menu lock
        Parameter& parameter;
        SeriesFiles& files;
        Receiver& receive;
    };

    // view: the dialog; timer1: the main window's Timer1 (end of the transfer) on the
    // program's clock.
    DownloadEngine(Partner p, DownloadView& view, ClockTimer& timer1, QObject* parent = nullptr);

    // The menu command up to showing the dialog: checks the series and empties its values
    // file (with the question). False when the dialog is not to be shown (message given).
    bool prepare();
    // "Weiter": the transfer begins; it ends with Timer1 or "Abbrechen", which store what
    // arrived and close the dialog.
    void DownloadDaten();
    // "Abbrechen" (also closing the dialog): before "Weiter" the dialog closes; during the
    // transfer the transfer ends and what arrived is stored.
    void cancel();
    void timer1Tick();
    // The program is ending: a transfer in progress stops and stores what arrived, quietly.
    void shutdown();

    bool running() const { return running_; }
    int countInBuffer() const { return int(buffer_.size()); }

signals:
    // The transfer has ended and what arrived is stored (or could not be).
    void ended();

private:
    void takeReading(const Reading& a) override;
    // The transfer is over: what arrived goes to the values file.
    void end(bool quiet);
    void save(bool quiet);
    bool appendEndMark();
    void finish();

    Partner p_;
    ClockTimer& timer1_;
    DownloadView& view_;
    std::vector<std::pair<int, double>> buffer_;   // channel and value, in arrival order
    bool running_ = false;    // a transfer is going (from "Weiter" until it is stored)
    bool ends_ = false;       // the transfer is ending: later values are not taken
    bool done_ = false;       // stored and closed
    bool started_ = false;    // the first value has arrived
    bool full_ = false;
};

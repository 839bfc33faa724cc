#pragma once
// The download of the values stored in the instrument's own memory: the steps of the
// dialog, the collection and counting of the values that arrive, the end of the transfer
// (Timer1, TimeOut ms after the last value) and the storing as the values file of the
// current series with its end mark and a new header.
//
// The transfer loop runs inside the "Weiter" handler. Receive events are off meanwhile;
// the loop reads waiting characters itself through the receive path and otherwise sleeps
// on the event loop (the port's arrival still wakes it), so "Abbrechen" and Timer1 are
// handled while it waits.

#include "base/core/Hauptfenster.h"
#include "base/core/Messages.h"
#include "base/core/V.h"
#include "base/core/DeviceLink.h"
#include "base/core/SeriesFiles.h"
#include "base/core/Parameter.h"
#include "platform/SerialPort.h"

#include <QObject>
#include <QString>
#include <utility>
#include <vector>

class QTimer;

// What the dialog shows. A program without a window implements them as empty operations.
class DownloadView {
public:
    virtual ~DownloadView() = default;
    virtual void setPanel(const QString& text) = 0;            // txtPanel
    virtual void setNextEnabled(bool on) = 0;                  // cmdNextWin
    virtual void showAnzMesswerte(const QString& text) = 0;    // txtAnzMesswerte of the main window
    virtual void closeDialog() = 0;                            // nothing when no dialog is open
};

inline const QString kPanelModus = QStringLiteral("Wechseln Sie in den Mode 1 und bringen Sie die kleine Anzeige in die Stellung ON");
inline const QString kPanelTaste = QStringLiteral("Drücken Sie bitte die Minus-Taste am Messgerät");
inline const QString kPanelUebertragung = QStringLiteral("Die Daten werden übertragen");

class DownloadEngine : public QObject {
    Q_OBJECT
public:
    // A series holds at most this many samples; a transfer that would go beyond it ends
    // there (message 25) and stores what it has.
    static constexpr int kMaxProben = 10000;

    // Everything a transfer works with besides its timer.
    struct Partner {
        V& v;
        Messages& msg;
        SerialPort& port;
        Hauptfenster& fenster;   // menu lock
        Parameter& parameter;
        SeriesFiles& dateien;
        Receiver& empfang;
    };

    // view: the dialog; timer1: the main window's Timer1 (end of the transfer).
    DownloadEngine(Partner p, DownloadView& view, QTimer* timer1, QObject* parent = nullptr);

    // The menu command up to showing the dialog: checks the series and empties its values
    // file (with the question). False when the dialog is not to be shown (message given).
    bool vorbereiten();
    // "Weiter": the whole transfer, the storing and the closing of the dialog.
    void DownloadDaten();
    // "Abbrechen" (also closing the dialog): before "Weiter" the dialog closes; during the
    // transfer the transfer ends and what arrived is stored.
    void abbrechen();
    void timer1Tick();
    // The program is ending: a transfer in progress stops and stores what arrived, quietly.
    void shutdown();

    bool laeuft() const { return laeuft_; }
    int anzahlImPuffer() const { return int(puffer_.size()); }

private:
    void uebernehmen(int kanal);
    void speichern(bool quiet);
    bool endeMarkeAnhaengen();
    void abschliessen();
    void waitForEvents();

    Partner p_;
    QTimer* timer1_;
    DownloadView& view_;
    std::vector<std::pair<int, double>> puffer_;   // channel and value, in arrival order
    bool laeuft_ = false;     // DownloadDaten is on the stack
    bool fertig_ = false;     // stored and closed
    bool gestartet_ = false;  // the first value has arrived
    bool voll_ = false;
};

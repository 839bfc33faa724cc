#include "device/core/DownloadEngine.h"

#include "app/core/NumText.h"
#include "platform/SerialPort.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

DownloadEngine::DownloadEngine(Context& ctx, QTimer* timer1, QObject* parent)
    : QObject(parent), ctx_(ctx), timer1_(timer1) {
    connect(timer1_, &QTimer::timeout, this, &DownloadEngine::timer1Tick);
}

bool DownloadEngine::vorbereiten() {
    V& v = ctx_.v;
    if (laeuft_ || v.MessungLaeuft) return false;   // a run or a transfer is in progress
    if (!v.DateiOffen) {
        ctx_.msg.ShowError(1);
        return false;
    }
    if (!ctx_.ops.OpenDatFile || ctx_.ops.OpenDatFile(DatNeuFragen) == -1) {
        ctx_.msg.ShowError(25);
        return false;
    }
    callOp(ctx_.ops.ReadParameter);
    return true;
}

void DownloadEngine::DownloadDaten() {
    V& v = ctx_.v;
    if (laeuft_ || v.MessungLaeuft) return;
    laeuft_ = true;
    fertig_ = false;
    gestartet_ = false;
    voll_ = false;

    if (view_.setNextEnabled) view_.setNextEnabled(false);
    if (view_.setPanel) view_.setPanel(kPanelTaste);
    v.MessungLaeuft = true;
    callOp(ctx_.ops.ClearReceive);
    timer1_->stop();
    timer1_->setInterval(v.TimeOut);
    v.AnzMesswerte = 0;
    puffer_.clear();
    puffer_.reserve(851);
    v.WertEmpfangen[0] = v.WertEmpfangen[1] = false;
    callOp(ctx_.ops.LockMenus);
    v.DownloadLaeuft = true;
    ctx_.port.setReceiveThreshold(0);

    while (v.MessungLaeuft && !fertig_) {
        const int wartend = ctx_.port.inBufferCount();
        bool gelesen = false;
        if (wartend > 0 && ctx_.ops.ReceiveChars) {
            ctx_.ops.ReceiveChars();
            gelesen = ctx_.port.inBufferCount() < wartend;
        }
        if (gelesen)
            QCoreApplication::processEvents();   // keep "Abbrechen" alive during a long burst
        else
            waitForEvents();
        uebernehmen(0);
        uebernehmen(1);
    }
    if (!fertig_) {
        if (voll_) ctx_.msg.ShowError(25);
        speichern(false);
    }
    laeuft_ = false;
}

void DownloadEngine::uebernehmen(int kanal) {
    V& v = ctx_.v;
    if (!v.MessungLaeuft || !v.WertEmpfangen[kanal]) return;
    v.WertEmpfangen[kanal] = false;
    // With two-channel records a pair counts once (at its channel-1 value).
    const bool zaehlt = kanal == 0 || v.KanalModus == 1;
    if (zaehlt && v.AnzMesswerte >= kMaxProben) {
        // The series is full: the transfer ends here and the value is not taken.
        voll_ = true;
        v.MessungLaeuft = false;
        timer1_->stop();
        return;
    }
    if (!gestartet_) {
        if (view_.setPanel) view_.setPanel(kPanelUebertragung);
        gestartet_ = true;
    }
    timer1_->stop();
    puffer_.emplace_back(kanal, v.AktWert[kanal]);
    if (zaehlt) {
        v.AnzMesswerte += 1;
        if (view_.showAnzMesswerte) view_.showAnzMesswerte(NumText::Whole(v.AnzMesswerte));
    }
    // The transfer ends TimeOut ms after the last value (0: only "Abbrechen" ends it).
    if (v.TimeOut > 0) timer1_->start(v.TimeOut);
}

void DownloadEngine::abbrechen() {
    if (!laeuft_) {
        if (view_.closeDialog) view_.closeDialog();
        return;
    }
    ctx_.v.MessungLaeuft = false;
}

void DownloadEngine::timer1Tick() {
    timer1_->stop();
    if (!laeuft_ || fertig_) return;
    ctx_.v.MessungLaeuft = false;
    ctx_.msg.ShowInfo(5);
}

void DownloadEngine::shutdown() {
    if (laeuft_ && !fertig_) {
        ctx_.v.MessungLaeuft = false;
        timer1_->stop();
        speichern(true);
    } else if (!laeuft_ && view_.closeDialog) {
        view_.closeDialog();
    }
}

void DownloadEngine::speichern(bool quiet) {
    V& v = ctx_.v;
    Ops& ops = ctx_.ops;
    timer1_->stop();
    if (!ops.OpenDatFile || ops.OpenDatFile(DatNeu) == -1) {
        abschliessen();
        if (!quiet) ctx_.msg.ShowError(25);
        return;
    }
    bool fehler = false;
    for (const auto& [kanal, wert] : puffer_) {
        v.AktWert[kanal] = wert;
        if (!ops.WriteValue || ops.WriteValue(kanal) == -1) {
            fehler = true;
            break;
        }
    }
    if (!fehler) {
        callOp(ops.CloseDatFile);
        fehler = !endeMarkeAnhaengen();
        if (!fehler) callOp(ops.WriteHedFile);
    }
    abschliessen();
    if (fehler && !quiet) ctx_.msg.ShowError(33);
}

bool DownloadEngine::endeMarkeAnhaengen() {
    // The end mark is a line holding -1 after the last value record.
    QFile f(ctx_.v.DatName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const bool ok = f.write("-1\r\n") == 4 && f.flush();
    f.close();
    return ok && f.error() == QFileDevice::NoError;
}

void DownloadEngine::abschliessen() {
    V& v = ctx_.v;
    fertig_ = true;
    timer1_->stop();
    callOp(ctx_.ops.CloseDatFile);
    if (view_.setNextEnabled) view_.setNextEnabled(true);
    callOp(ctx_.ops.UnlockMenus);
    v.DownloadLaeuft = false;
    v.MessungLaeuft = false;
    ctx_.port.setReceiveThreshold(1);
    if (view_.closeDialog) view_.closeDialog();
}

void DownloadEngine::waitForEvents() {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

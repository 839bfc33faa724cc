#include "device/core/DownloadEngine.h"

#include "base/core/NumText.h"
#include "platform/SerialPort.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

DownloadEngine::DownloadEngine(Partner p, DownloadView& view, QTimer* timer1, QObject* parent)
    : QObject(parent), p_(p), timer1_(timer1), view_(view) {
    connect(timer1_, &QTimer::timeout, this, &DownloadEngine::timer1Tick);
}

bool DownloadEngine::vorbereiten() {
    V& v = p_.v;
    if (laeuft_ || v.MessungLaeuft) return false;   // a run or a transfer is in progress
    if (!v.DateiOffen) {
        p_.msg.ShowError(1);
        return false;
    }
    if (p_.dateien.OpenDatFile(DatNeuFragen) == -1) {
        p_.msg.ShowError(25);
        return false;
    }
    p_.parameter.ReadParameter();
    return true;
}

void DownloadEngine::DownloadDaten() {
    V& v = p_.v;
    if (laeuft_ || v.MessungLaeuft) return;
    laeuft_ = true;
    fertig_ = false;
    gestartet_ = false;
    voll_ = false;

    view_.setNextEnabled(false);
    view_.setPanel(kPanelTaste);
    v.MessungLaeuft = true;
    p_.empfang.ClearReceive();
    timer1_->stop();
    timer1_->setInterval(v.TimeOut);
    v.AnzMesswerte = 0;
    puffer_.clear();
    puffer_.reserve(851);
    v.WertEmpfangen[0] = v.WertEmpfangen[1] = false;
    p_.fenster.LockMenus();
    v.DownloadLaeuft = true;
    p_.port.setReceiveThreshold(0);

    while (v.MessungLaeuft && !fertig_) {
        const int wartend = p_.port.inBufferCount();
        bool gelesen = false;
        if (wartend > 0) {
            p_.empfang.ReceiveChars();
            gelesen = p_.port.inBufferCount() < wartend;
        }
        if (gelesen)
            QCoreApplication::processEvents();   // keep "Abbrechen" alive during a long burst
        else
            waitForEvents();
        uebernehmen(0);
        uebernehmen(1);
    }
    if (!fertig_) {
        if (voll_) p_.msg.ShowError(25);
        speichern(false);
    }
    laeuft_ = false;
}

void DownloadEngine::uebernehmen(int kanal) {
    V& v = p_.v;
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
        view_.setPanel(kPanelUebertragung);
        gestartet_ = true;
    }
    timer1_->stop();
    puffer_.emplace_back(kanal, v.AktWert[kanal]);
    if (zaehlt) {
        v.AnzMesswerte += 1;
        view_.showAnzMesswerte(NumText::Whole(v.AnzMesswerte));
    }
    // The transfer ends TimeOut ms after the last value (0: only "Abbrechen" ends it).
    if (v.TimeOut > 0) timer1_->start(v.TimeOut);
}

void DownloadEngine::abbrechen() {
    if (!laeuft_) {
        view_.closeDialog();
        return;
    }
    p_.v.MessungLaeuft = false;
}

void DownloadEngine::timer1Tick() {
    timer1_->stop();
    if (!laeuft_ || fertig_) return;
    p_.v.MessungLaeuft = false;
    p_.msg.ShowInfo(5);
}

void DownloadEngine::shutdown() {
    if (laeuft_ && !fertig_) {
        p_.v.MessungLaeuft = false;
        timer1_->stop();
        speichern(true);
    } else if (!laeuft_) {
        view_.closeDialog();
    }
}

void DownloadEngine::speichern(bool quiet) {
    V& v = p_.v;
    timer1_->stop();
    if (p_.dateien.OpenDatFile(DatNeu) == -1) {
        abschliessen();
        if (!quiet) p_.msg.ShowError(25);
        return;
    }
    bool fehler = false;
    for (const auto& [kanal, wert] : puffer_) {
        v.AktWert[kanal] = wert;
        if (p_.dateien.WriteValue(kanal) == -1) {
            fehler = true;
            break;
        }
    }
    if (!fehler) {
        p_.dateien.CloseDatFile();
        fehler = !endeMarkeAnhaengen();
        if (!fehler) p_.dateien.WriteHedFile();
    }
    abschliessen();
    if (fehler && !quiet) p_.msg.ShowError(33);
}

bool DownloadEngine::endeMarkeAnhaengen() {
    // The end mark is a line holding -1 after the last value record.
    QFile f(p_.v.DatName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const bool ok = f.write("-1\r\n") == 4 && f.flush();
    f.close();
    return ok && f.error() == QFileDevice::NoError;
}

void DownloadEngine::abschliessen() {
    V& v = p_.v;
    fertig_ = true;
    timer1_->stop();
    p_.dateien.CloseDatFile();
    view_.setNextEnabled(true);
    p_.fenster.UnlockMenus();
    v.DownloadLaeuft = false;
    v.MessungLaeuft = false;
    p_.port.setReceiveThreshold(1);
    view_.closeDialog();
}

void DownloadEngine::waitForEvents() {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

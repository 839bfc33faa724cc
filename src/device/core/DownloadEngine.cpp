#include "device/core/DownloadEngine.h"

#include "base/core/NumText.h"
#include "platform/SerialPort.h"

#include <QFile>

DownloadEngine::DownloadEngine(Partner p, DownloadView& view, ClockTimer& timer1, QObject* parent)
    : QObject(parent), p_(p), timer1_(timer1), view_(view) {
    timer1_.expired = [this] { timer1Tick(); };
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
    endet_ = false;
    fertig_ = false;
    gestartet_ = false;
    voll_ = false;

    view_.setNextEnabled(false);
    view_.setPanel(kPanelTaste);
    v.MessungLaeuft = true;
    p_.empfang.ClearReceive();
    timer1_.stop();
    v.AnzMesswerte = 0;
    puffer_.clear();
    puffer_.reserve(851);
    p_.fenster.LockMenus();
    v.DownloadLaeuft = true;
    // From here every value the receive path parses comes to takeReading.
    p_.empfang.setReadingTaker(this);
}

void DownloadEngine::takeReading(const Reading& a) {
    V& v = p_.v;
    const int kanal = a.kanal;
    const double wert = a.wert;
    // The header states the channels of the records the memory sends.
    v.KanalModus = a.kanalModus;
    if (!laeuft_ || endet_) return;
    // With two-channel records a pair counts once (at its channel-1 value).
    const bool zaehlt = kanal == 0 || v.KanalModus == 1;
    if (zaehlt && v.AnzMesswerte >= kMaxProben) {
        // The series is full: the transfer ends here and the value is not taken.
        voll_ = true;
        endet_ = true;
        timer1_.stop();
        p_.msg.ShowError(25);
        beenden(false);
        return;
    }
    if (!gestartet_) {
        view_.setPanel(kPanelUebertragung);
        gestartet_ = true;
    }
    timer1_.stop();
    puffer_.emplace_back(kanal, wert);
    if (zaehlt) {
        v.AnzMesswerte += 1;
        view_.showAnzMesswerte(NumText::Whole(v.AnzMesswerte));
    }
    // The transfer ends TimeOut ms after the last value (0: only "Abbrechen" ends it).
    if (v.TimeOut > 0) timer1_.start(v.TimeOut);
}

void DownloadEngine::abbrechen() {
    if (!laeuft_) {
        view_.closeDialog();
        return;
    }
    if (endet_) return;
    endet_ = true;
    beenden(false);
}

void DownloadEngine::timer1Tick() {
    timer1_.stop();
    if (!laeuft_ || endet_) return;
    // No value is taken any more; the values are stored once the message is closed.
    endet_ = true;
    p_.msg.ShowInfo(5);
    beenden(false);
}

void DownloadEngine::beenden(bool quiet) {
    if (fertig_) return;
    speichern(quiet);   // hands the readings back to the fields and watchers
    laeuft_ = false;
    emit ended();
}

void DownloadEngine::shutdown() {
    if (laeuft_ && !fertig_) {
        endet_ = true;
        timer1_.stop();
        beenden(true);
    } else if (!laeuft_) {
        view_.closeDialog();
    }
}

void DownloadEngine::speichern(bool quiet) {
    V& v = p_.v;
    timer1_.stop();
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
    timer1_.stop();
    p_.empfang.setReadingTaker(nullptr);
    p_.dateien.CloseDatFile();
    view_.setNextEnabled(true);
    p_.fenster.UnlockMenus();
    v.DownloadLaeuft = false;
    v.MessungLaeuft = false;
    view_.closeDialog();
}

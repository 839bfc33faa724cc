#include "device/core/DownloadEngine.h"

#include "base/core/NumText.h"
#include "platform/SerialPort.h"

#include <QCoreApplication>
#include <QFile>

QString PanelMode() {
    return QCoreApplication::translate("DownloadEngine", "Wechseln Sie in den Mode 1 und bringen Sie die kleine Anzeige in die Stellung ON");
}
QString PanelKey() { return QCoreApplication::translate("DownloadEngine", "Drücken Sie bitte die Minus-Taste am Messgerät"); }
QString PanelTransfer() { return QCoreApplication::translate("DownloadEngine", "Die Daten werden übertragen"); }

DownloadEngine::DownloadEngine(Partner p, DownloadView& view, ClockTimer& timer1, QObject* parent)
    : QObject(parent), p_(p), timer1_(timer1), view_(view) {
    timer1_.expired = [this] { timer1Tick(); };
}

bool DownloadEngine::prepare() {
    V& v = p_.v;
    if (running_ || v.MessungLaeuft) return false;  // a run or a transfer is in progress
    if (!v.DateiOffen) {
        p_.msg.ShowError(1);
        return false;
    }
    if (p_.files.OpenDatFile(DatNeuFragen) == -1) {
        p_.msg.ShowError(25);
        return false;
    }
    p_.parameter.ReadParameter();
    return true;
}

void DownloadEngine::DownloadDaten() {
    V& v = p_.v;
    if (running_ || v.MessungLaeuft) return;
    running_ = true;
    ends_ = false;
    done_ = false;
    started_ = false;
    full_ = false;

    view_.setNextEnabled(false);
    view_.setPanel(PanelKey());
    v.MessungLaeuft = true;
    p_.receive.ClearReceive();
    timer1_.stop();
    v.AnzMesswerte = 0;
    buffer_.clear();
    buffer_.reserve(851);
    p_.window.LockMenus();
    v.DownloadLaeuft = true;
    // From here every value the receive path parses comes to takeReading.
    p_.receive.setReadingTaker(this);
}

void DownloadEngine::takeReading(const Reading& a) {
    V& v = p_.v;
    const int kanal = a.kanal;
    const double wert = a.wert;
    // The header states the channels of the records the memory sends.
    v.KanalModus = a.kanalModus;
    if (!running_ || ends_) return;
    // With two-channel records a pair counts once (at its channel-1 value).
    const bool counts = kanal == 0 || v.KanalModus == 1;
    if (counts && v.AnzMesswerte >= kMaxSamples) {
        // The series is full: the transfer ends here and the value is not taken.
        full_ = true;
        ends_ = true;
        timer1_.stop();
        p_.msg.ShowError(25);
        end(false);
        return;
    }
    if (!started_) {
        view_.setPanel(PanelTransfer());
        started_ = true;
    }
    timer1_.stop();
    buffer_.emplace_back(kanal, wert);
    if (counts) {
        v.AnzMesswerte += 1;
        view_.showAnzMesswerte(NumText::Whole(v.AnzMesswerte));
    }
    // The transfer ends TimeOut ms after the last value (0: only "Abbrechen" ends it).
    if (v.TimeOut > 0) timer1_.start(v.TimeOut);
}

void DownloadEngine::cancel() {
    if (!running_) {
        view_.closeDialog();
        return;
    }
    if (ends_) return;
    ends_ = true;
    end(false);
}

void DownloadEngine::timer1Tick() {
    timer1_.stop();
    if (!running_ || ends_) return;
    // No value is taken any more; the values are stored once the message is closed.
    ends_ = true;
    p_.msg.ShowInfo(5);
    end(false);
}

void DownloadEngine::end(bool quiet) {
    if (done_) return;
    save(quiet);        // hands the readings back to the fields and watchers
    running_ = false;
    emit ended();
}

void DownloadEngine::shutdown() {
    if (running_ && !done_) {
        ends_ = true;
        timer1_.stop();
        end(true);
    } else if (!running_) {
        view_.closeDialog();
    }
}

void DownloadEngine::save(bool quiet) {
    V& v = p_.v;
    timer1_.stop();
    if (p_.files.OpenDatFile(DatNeu) == -1) {
        finish();
        if (!quiet) p_.msg.ShowError(25);
        return;
    }
    bool error = false;
    for (const auto& [kanal, wert] : buffer_) {
        v.AktWert[kanal] = wert;
        if (p_.files.WriteValue(kanal) == -1) {
            error = true;
            break;
        }
    }
    if (!error) {
        p_.files.CloseDatFile();
        error = !appendEndMark();
        if (!error) p_.files.WriteHedFile();
    }
    finish();
    if (error && !quiet) p_.msg.ShowError(33);
}

bool DownloadEngine::appendEndMark() {
    // The end mark is a line holding -1 after the last value record.
    QFile f(p_.v.DatName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const bool ok = f.write("-1\r\n") == 4 && f.flush();
    f.close();
    return ok && f.error() == QFileDevice::NoError;
}

void DownloadEngine::finish() {
    V& v = p_.v;
    done_ = true;
    timer1_.stop();
    p_.receive.setReadingTaker(nullptr);
    p_.files.CloseDatFile();
    view_.setNextEnabled(true);
    p_.window.UnlockMenus();
    v.DownloadLaeuft = false;
    v.MessungLaeuft = false;
    view_.closeDialog();
}

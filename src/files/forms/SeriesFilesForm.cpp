#include "files/forms/SeriesFilesForm.h"

#include "base/core/Context.h"
#include "base/forms/FrmMain.h"
#include "files/forms/HedForm.h"
#include "base/core/Statistiken.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <array>

namespace {

// While a series loads nothing can look at the statistics labels: they are shown once per
// channel at the end of the load instead of after every sample (a tenth of the time for
// 10001 samples).
class AmEndeZeigen : public Statistiken {
public:
    explicit AmEndeZeigen(Statistiken& s) : s_(s) {}
    void ResetStatistik() override { s_.ResetStatistik(); }
    void UpdateStatistik(int ch, double wert) override { s_.UpdateStatistik(ch, wert); }
    void ShowStatistik(int ch) override {
        if (ch >= 0 && ch < 3) zuZeigen_[size_t(ch)] = true;
    }
    QString FormatZeit(int32_t t) override { return s_.FormatZeit(t); }
    void zeigen() {
        for (int ch = 0; ch < 3; ++ch)
            if (zuZeigen_[size_t(ch)]) s_.ShowStatistik(ch);
    }

private:
    Statistiken& s_;
    std::array<bool, 3> zuZeigen_{};
};

}  // namespace

SeriesFilesForm::SeriesFilesForm(Context& ctx, FrmMain& w, Parameter& parameter, Receiver& empfang,
                                 Statistiken& statistik)
    : ctx_(ctx), w_(w), parameter_(parameter), empfang_(empfang), statistik_(statistik) {}

int SeriesFilesForm::WriteHedFile() { return HedForm::WriteHedFile(ctx_, w_); }

int SeriesFilesForm::ReadHedFile() { return HedForm::ReadHedFile(ctx_, w_, parameter_, empfang_); }

int SeriesFilesForm::OpenDatFile(int mode) {
    // AskOkCancel is false only when OK was chosen.
    return dat_.open(ctx_.v, mode, [this](const QString& frage) { return !ctx_.msg.AskOkCancel(frage); });
}

int SeriesFilesForm::WriteValue(int slot) { return dat_.writeValue(ctx_.v, slot); }

void SeriesFilesForm::CloseDatFile() {
    dat_.close();
    tim_.close();
}

Schreibfehler SeriesFilesForm::WriteMessung(const RecordedValue& m) {
    return ValuesFile::schreibeMessung(ctx_.v, dat_, tim_, m);
}

void SeriesFilesForm::LoadValues() {
    AmEndeZeigen statistik(statistik_);
    ValuesFile::LoadValues(ctx_.v, dat_, statistik);
    statistik.zeigen();
}

void SeriesFilesForm::ShowMessreihe() {
    serienAnsicht(true);
    ctx_.v.DateiOffen = true;
}

void SeriesFilesForm::HideMessreihe() {
    serienAnsicht(false);
    ctx_.v.DateiOffen = false;
}

// Everything that only makes sense while a series is open.
void SeriesFilesForm::serienAnsicht(bool an) {
    w_.SSTab1->setVisible(an);
    for (QAction* a : {w_.mnuEdit->menuAction(), w_.mnuMessung->menuAction(), w_.mnuStore, w_.mnuStoreAs, w_.mnuExport,
                       w_.mnuExportCsv, w_.mnu_Print, w_.mnu_PrintTab, w_.mnuSeitenansichtKurve, w_.mnuSeitenansichtTabelle,
                       w_.mnuS2})
        a->setVisible(an);
    w_.cmdMessung_Start->setEnabled(an);
    w_.cmdMessung_Stop->setEnabled(false);
    w_.PicOEMlogo->setVisible(false);
}

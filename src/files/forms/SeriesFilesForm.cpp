#include "files/forms/SeriesFilesForm.h"

#include "base/core/Context.h"
#include "base/forms/FrmMain.h"
#include "files/forms/HedForm.h"
#include "base/core/Statistics.h"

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
class ShowAtEnd : public Statistics {
public:
    explicit ShowAtEnd(Statistics& s) : s_(s) {}
    void ResetStatistik() override { s_.ResetStatistik(); }
    void UpdateStatistik(int ch, double wert) override { s_.UpdateStatistik(ch, wert); }
    void ShowStatistik(int ch) override {
        if (ch >= 0 && ch < 3) toShow_[size_t(ch)] = true;
    }
    QString FormatZeit(int32_t t) override { return s_.FormatZeit(t); }
    void show() {
        for (int ch = 0; ch < 3; ++ch)
            if (toShow_[size_t(ch)]) s_.ShowStatistik(ch);
    }

private:
    Statistics& s_;
    std::array<bool, 3> toShow_{};
};

}  // namespace

SeriesFilesForm::SeriesFilesForm(Context& ctx, FrmMain& w, Parameter& parameter, Receiver& receive,
                                 Statistics& statistics)
    : ctx_(ctx), w_(w), parameter_(parameter), receive_(receive), statistics_(statistics) {}

int SeriesFilesForm::WriteHedFile() { return HedForm::WriteHedFile(ctx_, w_); }

int SeriesFilesForm::ReadHedFile() { return HedForm::ReadHedFile(ctx_, w_, parameter_, receive_); }

int SeriesFilesForm::OpenDatFile(int mode) {
    // AskOkCancel is false only when OK was chosen.
    return dat_.open(ctx_.v, mode, [this](const QString& ask) { return !ctx_.msg.AskOkCancel(ask); });
}

int SeriesFilesForm::WriteValue(int slot) { return dat_.writeValue(ctx_.v, slot); }

void SeriesFilesForm::CloseDatFile() {
    dat_.close();
    tim_.close();
}

WriteError SeriesFilesForm::WriteRecordedValue(const RecordedValue& m) {
    return ValuesFile::writeRecordedValue(ctx_.v, dat_, tim_, m);
}

void SeriesFilesForm::LoadValues() {
    ShowAtEnd statistics(statistics_);
    ValuesFile::LoadValues(ctx_.v, dat_, statistics);
    statistics.show();
}

void SeriesFilesForm::ShowMessreihe() {
    seriesView(true);
    ctx_.v.DateiOffen = true;
}

void SeriesFilesForm::HideMessreihe() {
    seriesView(false);
    ctx_.v.DateiOffen = false;
}

// Everything that only makes sense while a series is open.
void SeriesFilesForm::seriesView(bool enabled) {
    w_.SSTab1->setVisible(enabled);
    for (QAction* a : {w_.mnuEdit->menuAction(), w_.mnuMessung->menuAction(), w_.mnuStore, w_.mnuStoreAs, w_.mnuExport,
                       w_.mnuExportCsv, w_.mnu_Print, w_.mnu_PrintTab, w_.mnuSeitenansichtKurve, w_.mnuSeitenansichtTabelle,
                       w_.mnuS2})
        a->setVisible(enabled);
    w_.cmdMessung_Start->setEnabled(enabled);
    w_.cmdMessung_Stop->setEnabled(false);
    w_.PicOEMlogo->setVisible(false);
}

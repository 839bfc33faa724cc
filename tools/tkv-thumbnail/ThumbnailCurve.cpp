#include "ThumbnailCurve.h"

#include "base/core/Hauptfenster.h"
#include "base/core/Messages.h"
#include "base/core/Parameter.h"
#include "base/core/SeriesFiles.h"
#include "base/core/V.h"
#include "curve/core/CurveView.h"
#include "measurement/core/StatisticsCalculator.h"
#include "platform/Dialogs.h"

namespace {

// The curve needs no fields, files or window here: the series is loaded before drawing.
class HeadlessParameters : public Parameter {
public:
    void ReadParameter() override {}
    void SetStartJetzt() override {}
    bool CheckStartDatum() override { return true; }
    bool CheckStartZeit() override { return true; }
};

class HeadlessSeriesFiles : public SeriesFiles {
public:
    int WriteHedFile() override { return 1; }
    int ReadHedFile() override { return 1; }
    int OpenDatFile(int) override { return 1; }
    int WriteValue(int) override { return 1; }
    void CloseDatFile() override {}
    WriteError WriteRecordedValue(const RecordedValue&) override { return WriteError::Dat; }
    void LoadValues() override {}
    void ShowMessreihe() override {}
    void HideMessreihe() override {}
};

// Drawing a whole series asks nothing; were it to, the answer is no.
class HeadlessDialogs : public Dialogs {
public:
    MsgResult messageBox(MsgIcon, const QString&, const QString&, MsgButtons) override { return MsgResult::Cancel; }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileProposed(const QString&, const QString&, const QString&) override { return {}; }
    bool choosePrinter(QPrinter*) override { return false; }
    void printPreview(QPrinter*, const std::function<void(QPrinter*)>&) override {}
};

class HeadlessWindow : public Hauptfenster {
public:
    void SetCaption(const QString&) override {}
    QString Caption() const override { return {}; }
    void LockMenus() override {}
    void UnlockMenus() override {}
    void StopMessung() override {}
};

}  // namespace

namespace Thumbnail {

bool hasValues(const V& v) {
    for (int kanal = 0; kanal < 2; ++kanal)
        for (double w : v.Werte[size_t(kanal)])
            if (w > KEIN_WERT) return true;
    return false;
}


void drawCurve(V& v, Surface& target) {
    HeadlessDialogs dialogs;
    Messages messages(dialogs, v);
    HeadlessParameters fields;
    HeadlessSeriesFiles files;
    HeadlessWindow window;
    StatisticsCalculator statistics(v);
    HeadlessCurveView withoutWindow;
    CurveView curve(v, messages, {fields, statistics, files, window}, nullptr, withoutWindow);
    v.DruckModus = false;
    v.Ziel = &target;
    v.ZeitSchritt = v.IntervallZeit;
    v.AnzSichtbar = v.AnzMesswerte;
    v.ZeitAchseStart = v.StartSekunde;
    v.SichtStart = 0;
    v.CursorX = 0;
    v.CursorIndex2 = -1;
    v.MessZaehler = 0;
    curve.DrawKurve();
    v.Ziel = nullptr;
}

}  // namespace Thumbnail

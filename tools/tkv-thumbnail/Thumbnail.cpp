#include "Thumbnail.h"

#include "base/core/Hauptfenster.h"
#include "base/core/Messages.h"
#include "base/core/Parameter.h"
#include "base/core/SeriesFiles.h"
#include "base/core/V.h"
#include "curve/core/CurveView.h"
#include "files/core/CsvConvert.h"
#include "measurement/core/StatistikRechner.h"
#include "platform/qt/ImageSurface.h"
#include "platform/Dialogs.h"
#include "platform/qt/PictureBox.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

// The curve needs no fields, files or window here: the series is loaded before drawing.
class KeineFelder : public Parameter {
public:
    void ReadParameter() override {}
    void SetStartJetzt() override {}
    bool CheckStartDatum() override { return true; }
    bool CheckStartZeit() override { return true; }
};

class KeineDateien : public SeriesFiles {
public:
    int WriteHedFile() override { return 1; }
    int ReadHedFile() override { return 1; }
    int OpenDatFile(int) override { return 1; }
    int WriteValue(int) override { return 1; }
    void CloseDatFile() override {}
    int WriteZeitstempel(const QDateTime&) override { return 1; }
    void LoadValues() override {}
    void ShowMessreihe() override {}
    void HideMessreihe() override {}
};

// Drawing a whole series asks nothing; were it to, the answer is no.
class KeineDialoge : public Dialogs {
public:
    MsgResult messageBox(MsgIcon, const QString&, const QString&, MsgButtons) override { return MsgResult::Cancel; }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileProposed(const QString&, const QString&, const QString&) override { return {}; }
    bool choosePrinter(QPrinter*) override { return false; }
    void printPreview(QPrinter*, const std::function<void(QPrinter*)>&) override {}
};

class KeinFenster : public Hauptfenster {
public:
    void SetCaption(const QString&) override {}
    QString Caption() const override { return {}; }
    void LockMenus() override {}
    void UnlockMenus() override {}
    void StopMessung() override {}
};

// A surface that draws the lines of another and leaves out the texts (their place is
// still taken, so the layout stays the program's).
class OhneText : public Surface {
public:
    explicit OhneText(Surface& s) : s_(s) {}
    void Clear() override { s_.Clear(); }
    double ScaleWidth() const override { return s_.ScaleWidth(); }
    double ScaleHeight() const override { return s_.ScaleHeight(); }
    double TextWidth(const QString& t) const override { return s_.TextWidth(t); }
    double TextHeight(const QString& t) const override { return s_.TextHeight(t); }
    double CurrentX() const override { return s_.CurrentX(); }
    double CurrentY() const override { return s_.CurrentY(); }
    void SetCurrentX(double x) override { s_.SetCurrentX(x); }
    void SetCurrentY(double y) override { s_.SetCurrentY(y); }
    void Print(const QString& t, bool lineEnd) override {
        if (lineEnd) {
            s_.SetCurrentX(0);
            s_.SetCurrentY(s_.CurrentY() + s_.TextHeight(t));
        } else {
            s_.SetCurrentX(s_.CurrentX() + s_.TextWidth(t));
        }
    }
    void Line(double x1, double y1, double x2, double y2, const QColor& c) override { s_.Line(x1, y1, x2, y2, c); }
    void LineStep(double x1, double y1, double dx, double dy, const QColor& c) override {
        s_.LineStep(x1, y1, dx, dy, c);
    }
    void LineTo(double x2, double y2, const QColor& c) override { s_.LineTo(x2, y2, c); }
    QColor ForeColor() const override { return s_.ForeColor(); }
    void SetForeColor(const QColor& c) override { s_.SetForeColor(c); }
    int DrawStyle() const override { return s_.DrawStyle(); }
    void SetDrawStyle(int st) override { s_.SetDrawStyle(st); }
    int DrawWidth() const override { return s_.DrawWidth(); }
    void SetDrawWidth(int w) override { s_.SetDrawWidth(w); }
    int DrawMode() const override { return s_.DrawMode(); }
    void SetDrawMode(int m) override { s_.SetDrawMode(m); }
    int ColorMode() const override { return s_.ColorMode(); }

private:
    Surface& s_;
};

bool hatWerte(const V& v) {
    for (int kanal = 0; kanal < 2; ++kanal)
        for (double w : v.Werte[size_t(kanal)])
            if (w > KEIN_WERT) return true;
    return false;
}

}  // namespace

namespace Thumbnail {

bool zeichne(const QString& eingabe, int groesse, QImage& bild, QString& fehler) {
    if (groesse < KleinsteGroesse || groesse > GroessteGroesse) {
        fehler = QStringLiteral("Größe %1 außerhalb von %2 bis %3").arg(groesse).arg(KleinsteGroesse).arg(GroessteGroesse);
        return false;
    }
    const QFileInfo info(eingabe);
    if (info.isDir()) {
        fehler = eingabe + QStringLiteral(": ein Ordner, keine Messreihe");
        return false;
    }
    QList<CsvConvert::Fundstelle> serien;
    if (!CsvConvert::finde(eingabe, serien, fehler)) return false;
    if (serien.size() != 1) {
        fehler = eingabe + QStringLiteral(": keine Messreihe");
        return false;
    }
    CsvConvert::Serie serie;
    if (!CsvConvert::laden(serien.front(), serie, fehler)) return false;
    V& v = *serie.v;
    if (v.AnzMesswerte <= 0 || !hatWerte(v)) {
        fehler = serien.front().dat + QStringLiteral(": keine Messwerte");
        return false;
    }

    // The curve as the display command draws a whole series, onto the box's image.
    PictureBox box;
    box.resize(groesse, groesse * 3 / 4);
    ImageSurface flaeche(&box);
    OhneText ohneText(flaeche);
    Surface* ziel = groesse < OhneTextUnter ? static_cast<Surface*>(&ohneText) : &flaeche;

    KeineDialoge dialoge;
    Messages meldungen(dialoge, v);
    KeineFelder felder;
    KeineDateien dateien;
    KeinFenster fenster;
    StatistikRechner statistik(v);
    CurveView kurve(v, meldungen, {felder, statistik, dateien, fenster}, nullptr);
    v.DruckModus = false;
    v.Ziel = ziel;
    v.ZeitSchritt = v.IntervallZeit;
    v.AnzSichtbar = v.AnzMesswerte;
    v.ZeitAchseStart = v.StartSekunde;
    v.SichtStart = 0;
    v.CursorX = 0;
    v.CursorIndex2 = -1;
    v.MessZaehler = 0;
    kurve.DrawKurve();
    v.Ziel = nullptr;
    flaeche.flush();
    bild = box.image().copy();
    bild.setDevicePixelRatio(1);
    return true;
}

bool schreibePng(const QImage& bild, const QString& ziel, QString& fehler) {
    QSaveFile datei(ziel);
    if (!datei.open(QIODevice::WriteOnly)) {
        fehler = ziel + QStringLiteral(": ") + datei.errorString();
        return false;
    }
    if (!bild.save(&datei, "PNG")) {
        datei.cancelWriting();
        fehler = ziel + QStringLiteral(": PNG nicht geschrieben");
        return false;
    }
    if (!datei.commit()) {
        fehler = ziel + QStringLiteral(": ") + datei.errorString();
        return false;
    }
    return true;
}

}  // namespace Thumbnail

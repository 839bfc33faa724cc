#include "Thumbnail.h"
#include "ThumbnailKurve.h"

#include "base/core/V.h"
#include "files/core/CsvConvert.h"
#include "platform/qt/ImageSurface.h"
#include "platform/qt/PictureBox.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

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
    void Polyline(const QPointF* points, int n, const QColor& c) override { s_.Polyline(points, n, c); }
    double PixelColumnWidth() const override { return s_.PixelColumnWidth(); }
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

    kurveZeichnen(v, *ziel);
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

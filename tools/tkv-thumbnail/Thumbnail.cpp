#include "Thumbnail.h"
#include "ThumbnailCurve.h"

#include "app/core/UiLanguage.h"
#include "base/core/V.h"
#include "files/core/CsvConvert.h"
#include "platform/qt/ImageSurface.h"
#include "platform/qt/PictureBox.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

// A surface that draws the lines of another and leaves out the texts (their place is
// still taken, so the layout stays the program's).
class NoText : public Surface {
public:
    explicit NoText(Surface& s) : s_(s) {}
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

namespace {
// The messages in the language of the locale, from the catalogue asked directly: the curve is
// drawn without a translation installed, so that the picture is the same in every language.
QString text(const char* source) { return UiText("TkvThumbnail", source); }
}  // namespace

namespace Thumbnail {

bool draw(const QString& input, int size, QImage& image, QString& error) {
    if (size < SmallestSize || size > LargestSize) {
        error = text(QT_TRANSLATE_NOOP("TkvThumbnail", "Größe %1 außerhalb von %2 bis %3")).arg(size).arg(SmallestSize).arg(LargestSize);
        return false;
    }
    const QFileInfo info(input);
    if (info.isDir()) {
        error = text(QT_TRANSLATE_NOOP("TkvThumbnail", "%1: ein Ordner, keine Messreihe")).arg(input);
        return false;
    }
    QList<CsvConvert::Location> seriesList;
    if (!CsvConvert::find(input, seriesList, error)) return false;
    if (seriesList.size() != 1) {
        error = text(QT_TRANSLATE_NOOP("TkvThumbnail", "%1: keine Messreihe")).arg(input);
        return false;
    }
    CsvConvert::Series series;
    if (!CsvConvert::load(seriesList.front(), series, error)) return false;
    V& v = *series.v;
    if (v.AnzMesswerte <= 0 || !hasValues(v)) {
        error = text(QT_TRANSLATE_NOOP("TkvThumbnail", "%1: keine Messwerte")).arg(seriesList.front().dat);
        return false;
    }

    // The curve as the display command draws a whole series, onto the box's image.
    PictureBox box;
    box.resize(size, size * 3 / 4);
    ImageSurface area(&box);
    NoText withoutText(area);
    Surface* target = size < NoTextBelow ? static_cast<Surface*>(&withoutText) : &area;

    drawCurve(v, *target);
    area.flush();
    image = box.image().copy();
    image.setDevicePixelRatio(1);
    return true;
}

bool writePng(const QImage& image, const QString& target, QString& error) {
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        error = target + QStringLiteral(": ") + file.errorString();
        return false;
    }
    if (!image.save(&file, "PNG")) {
        file.cancelWriting();
        error = text(QT_TRANSLATE_NOOP("TkvThumbnail", "%1: PNG nicht geschrieben")).arg(target);
        return false;
    }
    if (!file.commit()) {
        error = target + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

}  // namespace Thumbnail

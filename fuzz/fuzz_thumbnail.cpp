// tkv-thumbnail's input path against arbitrary bytes: a header and a values file (the input
// split at its first NUL byte) written to disk, read by the program's own loader as the
// tool reads them, and drawn onto a surface that only keeps the pen's position. Header
// values no program wrote (limits swapped or equal, counts beyond the series, intervals of
// zero) must neither crash the drawing nor write outside the series in memory.
#include "ThumbnailKurve.h"
#include "base/core/V.h"
#include "files/core/CsvConvert.h"
#include "platform/Surface.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

class LeereFlaeche : public Surface {
public:
    void Clear() override { x_ = y_ = 0; }
    double ScaleWidth() const override { return 256 * TwipsPerPixel; }
    double ScaleHeight() const override { return 192 * TwipsPerPixel; }
    double TextWidth(const QString& t) const override { return 100.0 * t.size(); }
    double TextHeight(const QString&) const override { return 200; }
    double CurrentX() const override { return x_; }
    double CurrentY() const override { return y_; }
    void SetCurrentX(double x) override { x_ = x; }
    void SetCurrentY(double y) override { y_ = y; }
    void Print(const QString& t, bool lineEnd) override {
        if (lineEnd) {
            x_ = 0;
            y_ += 200;
        } else {
            x_ += TextWidth(t);
        }
    }
    void Line(double, double, double x2, double y2, const QColor&) override { x_ = x2, y_ = y2; }
    void LineStep(double x1, double y1, double dx, double dy, const QColor&) override { x_ = x1 + dx, y_ = y1 + dy; }
    void LineTo(double x2, double y2, const QColor&) override { x_ = x2, y_ = y2; }
    QColor ForeColor() const override { return fore_; }
    void SetForeColor(const QColor& c) override { fore_ = c; }
    int DrawStyle() const override { return 0; }
    void SetDrawStyle(int) override {}
    int DrawWidth() const override { return 1; }
    void SetDrawWidth(int) override {}
    int DrawMode() const override { return ModeCopyPen; }
    void SetDrawMode(int) override {}
    int ColorMode() const override { return ColorModeColour; }

private:
    double x_ = 0, y_ = 0;
    QColor fore_;
};

bool schreibe(const QString& pfad, const char* data, size_t n) {
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data, qint64(n)) == qint64(n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    if (!dir.isValid()) return 0;
    const char* bytes = reinterpret_cast<const char*>(data);
    const void* nul = std::memchr(bytes, 0, size);
    const size_t kopf = nul ? size_t(static_cast<const char*>(nul) - bytes) : size;
    const QString basis = QDir(dir.path()).filePath(QStringLiteral("f."));
    if (!schreibe(basis + QStringLiteral("HED"), bytes, kopf)) return 0;
    const size_t rest = kopf < size ? size - kopf - 1 : 0;
    if (!schreibe(basis + QStringLiteral("DAT"), bytes + size - rest, rest)) return 0;

    CsvConvert::Fundstelle ort{basis, basis + QStringLiteral("HED"), basis + QStringLiteral("DAT")};
    CsvConvert::Serie serie;
    QString fehler;
    if (!CsvConvert::laden(ort, serie, fehler)) return 0;
    V& v = *serie.v;
    if (v.AnzMesswerte <= 0 || !Thumbnail::hatWerte(v)) return 0;
    LeereFlaeche flaeche;
    Thumbnail::kurveZeichnen(v, flaeche);
    if (v.Ziel != nullptr) std::abort();
    for (const auto& slot : v.Werte)
        if (slot.size() != size_t(MAX_SAMPLES)) std::abort();
    return 0;
}

// tkv-thumbnail's input path against arbitrary bytes: a header and a values file (the input
// split at its first NUL byte) written to disk, read by the program's own loader as the
// tool reads them, and drawn onto a surface that only keeps the pen's position. Header
// values no program wrote (limits swapped or equal, counts beyond the series, intervals of
// zero) must neither crash the drawing nor write outside the series in memory.
#include "ThumbnailCurve.h"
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

class EmptyArea : public Surface {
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

bool writeFile(const QString& path, const char* data, size_t n) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data, qint64(n)) == qint64(n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    if (!dir.isValid()) return 0;
    const char* bytes = reinterpret_cast<const char*>(data);
    const void* nul = std::memchr(bytes, 0, size);
    const size_t header = nul ? size_t(static_cast<const char*>(nul) - bytes) : size;
    const QString base = QDir(dir.path()).filePath(QStringLiteral("f."));
    if (!writeFile(base + QStringLiteral("HED"), bytes, header)) return 0;
    const size_t rest = header < size ? size - header - 1 : 0;
    if (!writeFile(base + QStringLiteral("DAT"), bytes + size - rest, rest)) return 0;

    CsvConvert::Location site{base, base + QStringLiteral("HED"), base + QStringLiteral("DAT")};
    CsvConvert::Series series;
    QString error;
    if (!CsvConvert::load(site, series, error)) return 0;
    V& v = *series.v;
    if (v.AnzMesswerte <= 0 || !Thumbnail::hasValues(v)) return 0;
    EmptyArea area;
    Thumbnail::drawCurve(v, area);
    if (v.Ziel != nullptr) std::abort();
    // The two channels' slots are whole after loading; the third is whole or not there yet.
    for (size_t slot = 0; slot < v.Werte.size(); ++slot)
        if (v.Werte[slot].size() != size_t(MAX_SAMPLES) && !(slot == 2 && v.Werte[slot].empty())) std::abort();
    return 0;
}

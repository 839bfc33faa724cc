// The curve drawn column by column against the curve drawn value by value, pixel by pixel,
// in the real curve area at its default size and maximised: single-value spikes, steps,
// gaps, values on the limits, both channels crossing, and zoomed views.
#include "../CurveTestSupport.h"

#include "app/forms/ShellController.h"
#include "base/forms/FrmMain.h"
#include "curve/forms/CurveController.h"
#include "platform/qt/PictureBox.h"

#include <QtTest>

#include <cmath>
#include <functional>
#include <random>

namespace {
const QRgb Magenta = qRgb(255, 0, 255);
const QRgb Green = qRgb(0, 128, 0);

// The curve area's surface as it is, or with no pixel columns to tell of (then the view
// draws every value); counts the segments that reach it.
class CountingSurface : public Surface {
public:
    CountingSurface(Surface& s, bool byColumn) : s_(s), byColumn_(byColumn) {}
    int stretch = 0;

    void Clear() override { s_.Clear(); }
    double ScaleWidth() const override { return s_.ScaleWidth(); }
    double ScaleHeight() const override { return s_.ScaleHeight(); }
    double TextWidth(const QString& t) const override { return s_.TextWidth(t); }
    double TextHeight(const QString& t) const override { return s_.TextHeight(t); }
    double CurrentX() const override { return s_.CurrentX(); }
    double CurrentY() const override { return s_.CurrentY(); }
    void SetCurrentX(double x) override { s_.SetCurrentX(x); }
    void SetCurrentY(double y) override { s_.SetCurrentY(y); }
    void Print(const QString& t, bool lineEnd) override { s_.Print(t, lineEnd); }
    void Line(double x1, double y1, double x2, double y2, const QColor& c) override {
        ++stretch;
        s_.Line(x1, y1, x2, y2, c);
    }
    void LineStep(double x1, double y1, double dx, double dy, const QColor& c) override {
        ++stretch;
        s_.LineStep(x1, y1, dx, dy, c);
    }
    void LineTo(double x2, double y2, const QColor& c) override {
        ++stretch;
        s_.LineTo(x2, y2, c);
    }
    void Polyline(const QPointF* p, int n, const QColor& c) override {
        stretch += n - 1;
        s_.Polyline(p, n, c);
    }
    double PixelColumnWidth() const override { return byColumn_ ? s_.PixelColumnWidth() : 0; }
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
    bool byColumn_;
};

struct Window {
    TestContext t;
    V& v = t.v;
    FrmMain w;
    CurvePartners partners{v};
    CurveController curve{t.ctx, w, partners.partner()};

    explicit Window(bool maximized) {
        QLocale::setDefault(QLocale::c());
        if (maximized) {
            w.resize(1920, 1050);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            ApplyResize(w);
        }
    }
    // The series drawn whole, then zoomed in `zoom` times around `cursor`.
    QImage draw(const std::function<void(V&)>& series, bool byColumn, int zoom, int cursor, int& stretch) {
        v.clearValues();
        v.ObereGrenze = 100;
        v.UntereGrenze = -50;
        v.IntervallZeit = 1;
        v.StartSekunde = 8 * 3600;
        v.AnzMesswerte = 10000;
        v.DateiOffen = true;
        series(v);
        v.LetztesX = {150, 150, 150};   // where a channel's first segment starts when its
        v.LetztesY = {900, 900, 900};   // first value is missing: the same for both drawings
        CountingSurface area(curve.surface(), byColumn);
        v.Ziel = &area;
        curve.view().ShowKurve();
        v.CursorIndex = cursor;
        for (int i = 0; i < zoom; ++i) curve.view().ZoomIn();
        stretch = area.stretch;
        v.Ziel = &curve.surface();
        return w.picP1->image().copy();
    }
};

// Per pixel column the highest and lowest row of one colour (-1: none).
struct Columns {
    std::vector<int> top, bottom;
};
Columns columns(const QImage& img, QRgb colour) {
    Columns s{std::vector<int>(size_t(img.width()), -1), std::vector<int>(size_t(img.width()), -1)};
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if ((line[x] & 0xffffff) != (colour & 0xffffff)) continue;
            if (s.top[size_t(x)] < 0) s.top[size_t(x)] = y;
            s.bottom[size_t(x)] = y;
        }
    }
    return s;
}

double base(int i, int kanal) { return kanal == 0 ? 40 + 30 * std::sin(i / 300.0) : 10 + 20 * std::cos(i / 500.0); }

// The spikes of the series: index, channel, value.
struct Peak {
    int index, kanal;
    double wert;
};
const std::vector<Peak> Peaks{{1234, 0, 95}, {1235, 1, -45}, {4000, 0, -40}, {4001, 0, 99}, {7777, 1, 90}, {9999, 1, 60}};
}  // namespace

class TstCurveColumns : public QObject {
    Q_OBJECT
private slots:
    void columnsShowWhatEveryValueShows_data() {
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<int>("seriesIndex");
        QTest::addColumn<int>("zoom");
        const char* names[] = {"spikes", "steps", "gaps", "limits", "noise"};
        for (bool m : {false, true})
            for (int r = 0; r < 5; ++r)
                for (int z : {0, 1})
                    QTest::addRow("%s, %s, zoom %d", m ? "maximised" : "default size", names[r], z) << m << r << z;
    }
    void columnsShowWhatEveryValueShows() {
        QFETCH(bool, maximized);
        QFETCH(int, seriesIndex);
        QFETCH(int, zoom);
        const std::function<void(V&)> seriesMakers[] = {
            [](V& v) {   // single-value spikes up and down on smooth channels
                for (int i = 0; i <= 10000; ++i)
                    for (int k = 0; k < 2; ++k) v.Werte[k][i] = base(i, k);
                for (const Peak& s : Peaks) v.Werte[s.kanal][s.index] = s.wert;
            },
            [](V& v) {   // steps of the whole range and small ones
                for (int i = 0; i <= 10000; ++i) {
                    v.Werte[0][i] = (i / 997) % 2 ? 80 : -20;
                    v.Werte[1][i] = 5 + ((i / 313) % 4) * 1.5 + (i % 211 == 0 ? 40 : 0);
                }
            },
            [](V& v) {   // gaps: single values, long runs, one channel alone; both end it
                for (int i = 0; i <= 10000; ++i)
                    for (int k = 0; k < 2; ++k) v.Werte[k][i] = base(i, k);
                for (int i : {17, 500, 501, 5003}) v.Werte[0][i] = KEIN_WERT;
                for (int i = 2000; i < 2600; ++i) v.Werte[1][i] = KEIN_WERT;
                for (int i = 6000; i < 6040; ++i) v.Werte[0][i] = KEIN_WERT;
                v.Werte[1][0] = KEIN_WERT;   // channel 2 starts from its last point of before
                v.Werte[0][9500] = v.Werte[1][9500] = KEIN_WERT;
            },
            [](V& v) {   // on, above and below the limits: those end no segment
                for (int i = 0; i <= 10000; ++i) {
                    v.Werte[0][i] = 60 + 45 * std::sin(i / 150.0);
                    v.Werte[1][i] = -30 + 25 * std::sin(i / 90.0);
                }
                for (int i = 3000; i < 3010; ++i) v.Werte[0][i] = 100;
                v.Werte[1][4321] = -50;
            },
            [](V& v) {   // noise, the channels crossing each other
                std::mt19937 random(7);
                std::uniform_real_distribution<double> noise(-8, 8);
                for (int i = 0; i <= 10000; ++i) {
                    v.Werte[0][i] = 30 + 20 * std::sin(i / 700.0) + noise(random);
                    v.Werte[1][i] = 30 + 20 * std::cos(i / 900.0) + noise(random);
                }
            },
        };
        Window f(maximized);
        int single = 0, byColumn = 0;
        const QImage all = f.draw(seriesMakers[seriesIndex], false, zoom, 5000, single);
        const QImage columns_ = f.draw(seriesMakers[seriesIndex], true, zoom, 5000, byColumn);
        QCOMPARE(columns_.size(), all.size());
        // The columns draw far fewer segments than the values of the whole series, and no
        // more in a zoomed view.
        const int visible = f.v.AnzSichtbar;
        QVERIFY2(zoom == 0 ? byColumn * 3 < single * 2 : byColumn <= single, qPrintable(QStringLiteral("%1 segments against %2 for %3 steps")
                                                              .arg(byColumn).arg(single).arg(visible)));

        for (QRgb colour : {Magenta, Green}) {
            const Columns a = columns(all, colour), b = columns(columns_, colour);
            int lit = 0;
            for (size_t x = 0; x < a.top.size(); ++x) {
                lit += a.top[x] >= 0;
                if (a.top[x] != b.top[x] || a.bottom[x] != b.bottom[x])
                    QFAIL(qPrintable(QStringLiteral("column %1 colour %2: rows %3..%4 value by value, %5..%6 by columns")
                                         .arg(x).arg(colour, 0, 16).arg(a.top[x]).arg(a.bottom[x]).arg(b.top[x]).arg(b.bottom[x])));
            }
            QVERIFY(lit > all.width() / 4);
        }

        // Between the extremes too, the columns light the very pixels the values light.
        QVERIFY(columns_ == all);
        // Every spike in view reaches its row in its column.
        if (seriesIndex != 0) return;
        const double r = columns_.devicePixelRatio();
        for (const Peak& s : Peaks) {
            if (s.index < f.v.SichtStart || s.index > f.v.SichtStart + f.v.AnzSichtbar) continue;
            const double x = ((s.index - f.v.SichtStart) * f.v.XFaktor + f.v.KurveLinks) / 15 * r;
            const double y = ((f.v.ObereGrenze - s.wert) * f.v.YFaktor + f.v.KurveOben) / 15 * r;
            const Columns b = columns(columns_, s.kanal == 0 ? Magenta : Green);
            const auto c = size_t(x);
            const int line = s.wert > base(s.index, s.kanal) ? b.top[c] : b.bottom[c];
            QVERIFY2(std::abs(line - y) <= 2 * r + 1,
                     qPrintable(QStringLiteral("spike at %1 reaches row %2, not %3").arg(s.index).arg(line).arg(y)));
        }
    }

    // Values drawn one by one during a run light the pixels the whole run lights when it
    // is drawn again column by column, and the series shown after the run.
    void runValuesMatchTheRedrawnRun() {
        Window f(false);
        V& v = f.v;
        v.clearValues();
        v.AnzMesswerte = 10000;
        v.AnzSichtbar = 10000;
        v.ZeitSchritt = 1;
        v.ZeitAchseStart = 8 * 3600;
        v.Ziel = &f.curve.surface();
        f.curve.view().DrawAchsen();
        v.MessungLaeuft = true;
        for (int i = 0; i <= 10000; ++i) {
            v.MessZaehler = i;
            v.Werte[0][i] = base(i, 0) + (i % 7) * 0.8 + (i == 4321 ? 50 : 0);
            v.Werte[1][i] = i % 1000 < 3 ? KEIN_WERT : base(i, 1);
            f.curve.view().DrawWert(0, v.Werte[0][i]);
            if (v.Werte[1][i] != KEIN_WERT) f.curve.view().DrawWert(1, v.Werte[1][i]);
        }
        v.MessZaehler = 10001;
        const QImage run = f.w.picP1->image().copy();
        f.curve.view().RunCurveNew();
        QVERIFY(f.w.picP1->image() == run);
    }
};

QTEST_MAIN(TstCurveColumns)
#include "tst_curvecolumns.moc"

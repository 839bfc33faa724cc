// The wide pen gathers joined segments per pixel column and paints each column once: the
// image it paints is the very image of each segment painted on its own, for polylines
// with spikes, steps, many points to a column, segments back to the left, breaks, ends
// beyond the image and points that are no numbers.
#include "platform/qt/ColumnPen.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {
using Segments = std::vector<std::pair<QPointF, QPointF>>;

// A polyline over the image from left to right, `perColumn` points to a column, with
// single-point spikes, steps and now and then a break, a step back or an odd point.
Segments polyline(int seed, double perColumn, int w, int h, bool odd) {
    std::mt19937 random{unsigned(seed)};
    std::uniform_real_distribution<double> unit(0, 1);
    Segments s;
    QPointF last(-3, h / 2.0);
    double level = h / 2.0;
    for (double x = -3; x < w + 3; x += 1 / perColumn) {
        if (unit(random) < 0.01) level = unit(random) * h;   // a step
        double y = level + (unit(random) - 0.5) * 6;
        if (unit(random) < 0.02) y = unit(random) < 0.5 ? -5 : h + 5;   // a spike, also beyond the image
        QPointF p(x, std::round(y * 4) / 4);   // some heights on whole and half pixels
        if (odd) {
            const double r = unit(random);
            if (r < 0.01) last = QPointF(x, unit(random) * h);   // a break: the next begins elsewhere
            else if (r < 0.02) p.setX(x - 3 * unit(random));      // a step back to the left
            else if (r < 0.025) p = last;                         // a segment of no length
            else if (r < 0.03) p.setY(std::numeric_limits<double>::quiet_NaN());
        }
        s.emplace_back(last, p);
        last = p;
    }
    return s;
}

QImage paint(const Segments& s, int w, int h, int width, bool eachAlone) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    ColumnPen pen(img, width, qRgb(255, 0, 255));
    for (const auto& [a, b] : s) {
        pen.line(a, b);
        if (eachAlone) pen.finish();
    }
    return img;
}
}  // namespace

class TstColumnPen : public QObject {
    Q_OBJECT
private slots:
    void gatheredColumnsLightWhatEachSegmentLights_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("perColumn");
        QTest::addColumn<bool>("odd");
        for (int width : {1, 2, 3, 4})
            for (double perColumn : {0.3, 1.0, 5.3, 18.0})
                for (bool odd : {false, true})
                    QTest::addRow("width %d, %.1f points a column%s", width, perColumn, odd ? ", breaks and odd points" : "")
                        << width << perColumn << odd;
    }
    void gatheredColumnsLightWhatEachSegmentLights() {
        QFETCH(int, width);
        QFETCH(double, perColumn);
        QFETCH(bool, odd);
        const int w = 300, h = 120;
        for (int seed = 1; seed <= 3; ++seed) {
            const Segments s = polyline(seed, perColumn, w, h, odd);
            const QImage alone = paint(s, w, h, width, true);
            const QImage gathered = paint(s, w, h, width, false);
            int lit = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    lit += alone.pixel(x, y) != qRgb(255, 255, 255);
                    if (alone.pixel(x, y) != gathered.pixel(x, y))
                        QFAIL(qPrintable(QStringLiteral("seed %1: pixel %2, %3 differs").arg(seed).arg(x).arg(y)));
                }
            QVERIFY(lit > w * width / 2);
        }
    }
};

QTEST_GUILESS_MAIN(TstColumnPen)
#include "tst_columnpen.moc"

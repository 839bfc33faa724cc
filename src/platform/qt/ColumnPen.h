#pragma once
// Wide solid lines painted straight into a 32-bit image, one pixel column at a time.
//
// A line `width` pixels wide lights, in each pixel column c, the rows whose centres lie
// within width / 2 above and below the span of heights the line takes over the columns
// c - width + 1 to c (their left edge to the right edge of c): a vertical line is
// `width` columns wide, a horizontal one `width` rows high, each end reaches width / 2
// further. What a polyline lights in a column depends on nothing but the heights it takes
// within whole columns, so a polyline thinned to each column's first, highest, lowest and
// last point lights the same pixels as the polyline of every point.

#include <QImage>
#include <QPointF>

class ColumnPen {
public:
    // Paints into `image` (Format_RGB32 or ARGB32), which stays as it is in memory while
    // the pen is used.
    ColumnPen(QImage& image, int width, QRgb colour);

    // A segment between two points in the image's pixels (0, 0 the top-left corner of the
    // first pixel).
    void line(QPointF a, QPointF b);

private:
    void span(int column, double top, double bottom);

    uchar* bits_;
    qsizetype stride_;
    int w_, h_;
    int width_;
    double half_;
    QRgb colour_;
};

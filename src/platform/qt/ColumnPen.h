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
//
// Segments that join end to start and run from left to right are gathered: in each column
// the heights they take form one span (the polyline is unbroken there), and each column
// is painted once, with the rows of that span, when no later segment can reach it. The
// rows are the union of what each segment would light on its own. A segment that does not
// join, or runs from right to left, paints what was gathered first. The many short
// segments within one column (a curve with several points to a column) only widen the
// span of heights of that column until a segment leaves it.

#include <QImage>
#include <QPointF>

#include <memory>

class ColumnPen {
public:
    // Paints into `image` (Format_RGB32 or ARGB32), which stays as it is in memory while
    // the pen is used.
    ColumnPen(QImage& image, int width, QRgb colour);
    // Paints what is still gathered.
    ~ColumnPen();
    ColumnPen(const ColumnPen&) = delete;
    ColumnPen& operator=(const ColumnPen&) = delete;

    // A segment between two points in the image's pixels (0, 0 the top-left corner of the
    // first pixel).
    void line(QPointF a, QPointF b);
    // Paints what is gathered; the next segment starts anew.
    void finish();

private:
    // Paints the gathered columns before `column`.
    void paintBefore(int column);
    // The heights top to bottom, taken within the whole of `column`, reach the columns
    // column to column + width - 1.
    void gather(int column, double top, double bottom);
    // Gathers the heights taken within the open column, if any.
    void closeColumn();
    void span(int column, double top, double bottom);

    uchar* bits_;
    qsizetype stride_;
    int w_, h_;
    int width_;
    double half_;
    QRgb colour_;

    // The gathered spans of the columns from_ to to_ (an untouched one: top > bottom), and
    // the end of the last segment when the next one may join it.
    // (Left as they come: a column is set when it is first gathered.)
    std::unique_ptr<double[]> top_, bottom_;
    int from_ = 0, to_ = -1;
    QPointF end_;
    bool joined_ = false;
    // The column within which the last segments lay, and the heights they took.
    int column_ = -1;
    double columnTop_ = 0, columnBottom_ = 0;
};

#pragma once
// One channel's polyline thinned to what the pixel columns of its target can show. Of the
// points that follow each other in one pixel column only the first, the highest and the
// lowest (in the order they came) and the last are kept: the column shows the same span
// from top to bottom, and the segments into and out of it stay as they were. A series of
// 10 001 samples across a few hundred columns then draws a few thousand segments.
//
// The polyline comes in stretches: a stretch is a run of joined points; where the curve
// is not joined (a value on a limit, the start of the view) a new stretch begins.

#include <QPointF>

#include <cmath>

#include <utility>
#include <vector>

class ColumnTrace {
public:
    // columnWidth: the width of one pixel column of the target, in the points' unit (> 0).
    explicit ColumnTrace(double columnWidth);

    // A new stretch begins at p; the one before ends.
    void moveTo(QPointF p);
    // A segment from the last point to p. Without a stretch begun, p begins one.
    void lineTo(QPointF p) {
        if (!open_) {
            moveTo(p);
            return;
        }
        add(p);
    }
    // Room for n more points.
    void reserve(size_t n) { points_.reserve(points_.size() + n); }
    // Whether a stretch is open (a point came since the start or the last finish).
    bool open() const { return open_; }
    // Ends the last stretch; afterwards the stretches are complete.
    void finish();

    // The kept points, stretch after stretch.
    const std::vector<QPointF>& points() const { return points_; }
    // The stretches with at least one segment: [begin, end) into points().
    const std::vector<std::pair<int, int>>& stretches() const { return stretches_; }

private:
    // Called for every point of a curve: the point widens the column it lies in or starts
    // the next one.
    void add(QPointF p) {
        const double column = std::floor(p.x() * perUnit_);
        if (count_ >= 0 && column == column_) {
            ++count_;
            if (p.y() < top_.y()) {
                top_ = p;
                topAt_ = count_;
            }
            if (p.y() > bottom_.y()) {
                bottom_ = p;
                bottomAt_ = count_;
            }
            last_ = p;
            return;
        }
        startColumn(p, column);
    }
    void startColumn(QPointF p, double column);
    void closeColumn();
    void closeStretch();

    double perUnit_;   // pixel columns per unit of x
    std::vector<QPointF> points_;
    std::vector<std::pair<int, int>> stretches_;
    int stretchBegin_ = 0;
    bool open_ = false;

    // The column gathered now: its index, its first, highest, lowest and last point, and
    // the arrival numbers (from 0) of the highest, the lowest and the last (-1: none).
    double column_ = 0;
    QPointF first_, top_, bottom_, last_;
    int count_ = -1, topAt_ = 0, bottomAt_ = 0;
};

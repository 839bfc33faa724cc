#include "platform/qt/ColumnPen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

ColumnPen::ColumnPen(QImage& image, int width, QRgb colour)
    : bits_(image.bits()),
      stride_(image.bytesPerLine()),
      w_(image.width()),
      h_(image.height()),
      width_(std::max(1, width)),
      half_(std::max(1, width) / 2.0),
      colour_(colour | 0xff000000u),
      top_(new double[size_t(std::max(1, image.width()))]),
      bottom_(new double[size_t(std::max(1, image.width()))]) {}

ColumnPen::~ColumnPen() {
    finish();
}

void ColumnPen::finish() {
    closeColumn();
    paintBefore(w_);
    joined_ = false;
}

void ColumnPen::paintBefore(int column) {
    const int until = std::min(to_, column - 1);
    for (int c = from_; c <= until; ++c)
        if (top_[size_t(c)] <= bottom_[size_t(c)]) span(c, top_[size_t(c)], bottom_[size_t(c)]);
    if (until >= from_) from_ = until + 1;
    if (from_ > to_) {
        from_ = 0;
        to_ = -1;
    }
}

void ColumnPen::gather(int column, double top, double bottom) {
    const int left = std::max(column, 0), right = std::min(column + width_ - 1, w_ - 1);
    if (right < left) return;
    constexpr double none = std::numeric_limits<double>::infinity();
    for (int c = std::max(to_ + 1, left); c <= right; ++c) {
        top_[size_t(c)] = none;
        bottom_[size_t(c)] = -none;
    }
    if (to_ < from_) from_ = left;
    to_ = std::max(to_, right);
    for (int c = left; c <= right; ++c) {
        top_[size_t(c)] = std::min(top_[size_t(c)], top);
        bottom_[size_t(c)] = std::max(bottom_[size_t(c)], bottom);
    }
}

void ColumnPen::closeColumn() {
    if (column_ < 0) return;
    gather(column_, columnTop_, columnBottom_);
    column_ = -1;
}

void ColumnPen::line(QPointF a, QPointF b) {
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y())) {
        finish();
        return;
    }
    // Only a segment from the end of the last one to the right joins what is gathered.
    const bool forward = b.x() >= a.x();
    if (!joined_ || a != end_ || !forward) finish();
    joined_ = forward;
    end_ = b;
    if (forward && a.x() > 0 && b.x() < w_) {
        // Within one column, clear of its left edge: its heights reach that column and the
        // width - 1 columns right of it, no others (the column left of it ends at the edge).
        const double k = std::floor(a.x());
        if (k != a.x() && b.x() < k + 1) {
            const double top = std::min(a.y(), b.y()), bottom = std::max(a.y(), b.y());
            if (column_ == int(k)) {
                columnTop_ = std::min(columnTop_, top);
                columnBottom_ = std::max(columnBottom_, bottom);
                return;
            }
            closeColumn();
            paintBefore(int(k) - 1);
            column_ = int(k);
            columnTop_ = top;
            columnBottom_ = bottom;
            return;
        }
    }
    closeColumn();
    if (!forward) std::swap(a, b);
    const double x1 = a.x(), y1 = a.y(), x2 = b.x(), y2 = b.y();
    const double dx = x2 - x1;
    // The columns whose reach (the `width` columns up to and including them, closed at
    // both edges) meets the segment; one more on the left for an end on a column's edge.
    const int left = int(std::clamp(std::floor(x1) - 1, 0.0, double(w_)));
    const int right = int(std::clamp(std::floor(x2) + width_ - 1, -1.0, double(w_ - 1)));
    // No later segment reaches the columns left of this one's.
    paintBefore(left);
    constexpr double none = std::numeric_limits<double>::infinity();
    for (int c = std::max(to_ + 1, left); c <= right; ++c) {
        top_[size_t(c)] = none;
        bottom_[size_t(c)] = -none;
    }
    if (right >= left) {
        if (to_ < from_) from_ = left;
        to_ = std::max(to_, right);
    }
    for (int c = left; c <= right; ++c) {
        const double xa = std::max(x1, double(c - width_ + 1));
        const double xb = std::min(x2, double(c + 1));
        if (xa > xb) continue;
        double ya = y1, yb = y2;
        if (dx > 0) {
            if (xa != x1) ya = y1 + (xa - x1) * (y2 - y1) / dx;
            if (xb != x2) yb = y1 + (xb - x1) * (y2 - y1) / dx;
        }
        double& top = top_[size_t(c)];
        double& bottom = bottom_[size_t(c)];
        top = std::min(top, std::min(ya, yb));
        bottom = std::max(bottom, std::max(ya, yb));
    }
    if (!forward) finish();
}

void ColumnPen::span(int column, double top, double bottom) {
    // The rows whose centres lie in [top - half, bottom + half).
    const double of = std::ceil(top - half_ - 0.5), until = std::ceil(bottom + half_ - 0.5) - 1;
    const int r0 = int(std::max(of, 0.0)), r1 = int(std::min(until, double(h_ - 1)));
    uchar* p = bits_ + r0 * stride_ + column * 4;
    for (int r = r0; r <= r1; ++r, p += stride_) *reinterpret_cast<QRgb*>(p) = colour_;
}

#include "platform/qt/ColumnPen.h"

#include <algorithm>
#include <cmath>
#include <utility>

ColumnPen::ColumnPen(QImage& image, int width, QRgb colour)
    : bits_(image.bits()),
      stride_(image.bytesPerLine()),
      w_(image.width()),
      h_(image.height()),
      width_(std::max(1, width)),
      half_(std::max(1, width) / 2.0),
      colour_(colour | 0xff000000u) {}

void ColumnPen::line(QPointF a, QPointF b) {
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y())) return;
    if (b.x() < a.x()) std::swap(a, b);
    const double x1 = a.x(), y1 = a.y(), x2 = b.x(), y2 = b.y();
    const double dx = x2 - x1;
    // The columns whose reach (the `width` columns up to and including them, closed at
    // both edges) meets the segment; one more on the left for an end on a column's edge.
    const double left = std::clamp(std::floor(x1) - 1, -1.0, double(w_));
    const double right = std::clamp(std::floor(x2) + width_ - 1, -1.0, double(w_));
    for (int c = int(left); c <= int(right); ++c) {
        if (c < 0 || c >= w_) continue;
        const double xa = std::max(x1, double(c - width_ + 1));
        const double xb = std::min(x2, double(c + 1));
        if (xa > xb) continue;
        double ya = y1, yb = y2;
        if (dx > 0) {
            if (xa != x1) ya = y1 + (xa - x1) * (y2 - y1) / dx;
            if (xb != x2) yb = y1 + (xb - x1) * (y2 - y1) / dx;
        }
        span(c, std::min(ya, yb), std::max(ya, yb));
    }
}

void ColumnPen::span(int column, double top, double bottom) {
    // The rows whose centres lie in [top - half, bottom + half).
    const double of = std::ceil(top - half_ - 0.5), until = std::ceil(bottom + half_ - 0.5) - 1;
    const int r0 = int(std::max(of, 0.0)), r1 = int(std::min(until, double(h_ - 1)));
    uchar* p = bits_ + r0 * stride_ + column * 4;
    for (int r = r0; r <= r1; ++r, p += stride_) *reinterpret_cast<QRgb*>(p) = colour_;
}

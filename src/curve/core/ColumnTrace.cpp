#include "curve/core/ColumnTrace.h"

#include <cmath>

ColumnTrace::ColumnTrace(double columnWidth) : perUnit_(1 / columnWidth) {}

void ColumnTrace::moveTo(QPointF p) {
    closeStretch();
    open_ = true;
    add(p);
}

void ColumnTrace::finish() {
    closeStretch();
}

void ColumnTrace::startColumn(QPointF p, double column) {
    closeColumn();
    column_ = column;
    first_ = top_ = bottom_ = last_ = p;
    count_ = topAt_ = bottomAt_ = 0;
}

void ColumnTrace::closeColumn() {
    if (count_ < 0) return;
    points_.push_back(first_);
    // The highest and lowest in the order they came, each once, unless it is the first
    // or the last point.
    const bool topFirst = topAt_ <= bottomAt_;
    const int a = topFirst ? topAt_ : bottomAt_, b = topFirst ? bottomAt_ : topAt_;
    const QPointF pa = topFirst ? top_ : bottom_, pb = topFirst ? bottom_ : top_;
    if (a != 0 && a != count_) points_.push_back(pa);
    if (b != 0 && b != count_ && b != a) points_.push_back(pb);
    if (count_ != 0) points_.push_back(last_);
    count_ = -1;
}

void ColumnTrace::closeStretch() {
    if (!open_) return;
    closeColumn();
    const int end = int(points_.size());
    if (end - stretchBegin_ >= 2) stretches_.emplace_back(stretchBegin_, end);
    else points_.resize(size_t(stretchBegin_));   // a point alone draws nothing
    stretchBegin_ = int(points_.size());
    open_ = false;
}

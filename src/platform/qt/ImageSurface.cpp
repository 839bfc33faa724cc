#include "platform/qt/ImageSurface.h"

#include "platform/qt/ColumnPen.h"
#include "platform/qt/SurfacePen.h"

#include "platform/qt/PictureBox.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr double Tw = TwipsPerPixel;
// Polylines are kept short: a wide pen strokes a long self-crossing polyline into one
// large path, which fills slower than many small ones (measured by bench_curve).
constexpr int MaxRunPoints = 256;

QFont screenFont() {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    return f;
}

}  // namespace

ImageSurface::ImageSurface(PictureBox* box) : box_(box), font_(screenFont()), metrics_(font_) {
    if (box) box->beforeImageUse = [this] { flush(); };
}

ImageSurface::~ImageSurface() {
    flush();
    if (box_) box_->beforeImageUse = nullptr;
}

void ImageSurface::flush() {
    // The box is painted or its image used: what is drawn from now on asks to be shown anew.
    showWhole_ = false;
    showParts_ = 0;
    if (!painter_) return;
    paintPending();
    painter_->end();
    painter_.reset();
}

void ImageSurface::show(const QRectF& range) {
    // A value drawn during a run repaints a few pixels of the box, not the whole picture;
    // a whole redraw (it starts with a clear) repaints the whole box once.
    if (!box_ || showWhole_) return;
    if (++showParts_ > 64) {
        showWhole_ = true;
        box_->update();
        return;
    }
    const double rand = width_ + 1;
    box_->update(range.normalized().adjusted(-rand, -rand, rand, rand).toAlignedRect());
}

QPainter* ImageSurface::painter() {
    if (painter_) return painter_.get();
    if (!box_) return nullptr;
    // Using the image flushes (nothing is open here), which is no paint of the box: what
    // was asked to be shown still is.
    const bool whole = showWhole_;
    const int parts = showParts_;
    QImage& image = box_->image();
    showWhole_ = whole;
    showParts_ = parts;
    painter_ = std::make_unique<QPainter>(&image);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
    painter_->setFont(font_);
    painterMode_ = ModeCopyPen;
    return painter_.get();   // the box shows the image at its next paint, which flushes first
}

void ImageSurface::paintPending() {
    if (pending_.empty() || !painter_) return;
    if (painterMode_ != ModeCopyPen) {
        painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
        painterMode_ = ModeCopyPen;
    }
    std::vector<QLineF> stretch;
    QImage* image = painter_->device()->devType() == QInternal::Image ? static_cast<QImage*>(painter_->device()) : nullptr;
    if (image && image->depth() != 32) image = nullptr;
    const qreal ratio = image ? image->devicePixelRatio() : 1;
    for (const Batch& b : pending_) {
        painter_->setPen(b.pen);
        if (b.style != StyleSolid) {
            // A dash pattern runs along the whole polyline.
            for (const QPolygonF& run : b.runs) painter_->drawPolyline(run);
            continue;
        }
        if (b.width >= 2 && image) {
            // The curve's wide lines go straight into the image, column by column: the
            // painter costs far more per segment than the few pixels a segment lights.
            ColumnPen pen(*image, qRound(b.width * ratio), b.rgb);
            for (const QPolygonF& run : b.runs)
                for (int k = 1; k < run.size(); ++k) pen.line(run[k - 1] * ratio, run[k] * ratio);
            continue;
        }
        // Solid lines go to the painter as single segments with square caps: the raster
        // engine fills those directly, where a polyline is first stroked into a path with
        // its joins computed (measured by bench_curve); the caps close the joins.
        stretch.clear();
        for (const QPolygonF& run : b.runs)
            for (int k = 1; k < run.size(); ++k) stretch.emplace_back(run[k - 1], run[k]);
        painter_->drawLines(stretch.data(), int(stretch.size()));
    }
    pending_.clear();
    pendingPoints_ = 0;
}

void ImageSurface::Clear() {
    x_ = y_ = 0;
    if (!box_) return;
    pending_.clear();
    pendingPoints_ = 0;
    flush();
    box_->image().fill(Qt::white);
    box_->update();
    showWhole_ = true;
}

double ImageSurface::ScaleWidth() const { return box_ ? box_->width() * Tw : 0; }
double ImageSurface::ScaleHeight() const { return box_ ? box_->height() * Tw : 0; }
double ImageSurface::TextWidth(const QString& text) const { return metrics_.horizontalAdvance(text) * Tw; }
double ImageSurface::TextHeight(const QString&) const { return metrics_.height() * Tw; }

void ImageSurface::Print(const QString& text, bool lineEnd) {
    if (QPainter* p = painter()) {
        paintPending();
        p->setPen(fore_);
        p->drawText(QPointF(x_ / Tw, y_ / Tw + metrics_.ascent()), text);
        show(QRectF(x_ / Tw, y_ / Tw, metrics_.horizontalAdvance(text), metrics_.height()));
    }
    afterText(text, lineEnd);
}

void ImageSurface::drawLine(double x1, double y1, double x2, double y2, const QColor& colour) {
    x_ = x2;
    y_ = y2;
    QPainter* p = painter();
    if (!p) return;
    const QColor c = colour.isValid() ? colour : fore_;
    const QPointF a(x1 / Tw, y1 / Tw), b(x2 / Tw, y2 / Tw);
    show(QRectF(a, b));
    if (mode_ == ModeXorPen) {
        // XOR lines are painted at once and one by one: drawing one twice must restore.
        paintPending();
        if (painterMode_ != ModeXorPen) {
            p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            painterMode_ = ModeXorPen;
        }
        p->setPen(QPen(c, width_, QtPenStyle(style_), Qt::FlatCap, Qt::MiterJoin));
        p->drawLine(a, b);
        return;
    }
    Batch& pen = batch(c);
    if (!pen.runs.empty() && pen.runs.back().constLast() == a && pen.runs.back().size() < MaxRunPoints) {
        pen.runs.back().append(b);
    } else {
        pen.runs.push_back(QPolygonF{a, b});
    }
    if (++pendingPoints_ > 50000) paintPending();
}

ImageSurface::Batch& ImageSurface::batch(const QColor& c) {
    const QRgb rgb = c.rgba();
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [&](const Batch& k) { return k.rgb == rgb && k.style == style_ && k.width == width_; });
    if (it != pending_.end()) return *it;
    QPen pen(c, width_, QtPenStyle(style_), style_ == StyleSolid ? Qt::SquareCap : Qt::FlatCap, Qt::MiterJoin);
    pending_.push_back({rgb, style_, width_, pen, {}});
    return pending_.back();
}

double ImageSurface::PixelColumnWidth() const { return box_ ? Tw / box_->devicePixelRatioF() : 0; }

void ImageSurface::Polyline(const QPointF* points, int n, const QColor& colour) {
    if (n < 2) return;
    QPainter* p = painter();
    if (!p || mode_ == ModeXorPen) {
        // XOR lines go one by one, so that drawing them twice restores.
        PenSurface::Polyline(points, n, colour);
        return;
    }
    x_ = points[n - 1].x();
    y_ = points[n - 1].y();
    Batch& pen = batch(colour.isValid() ? colour : fore_);
    double left = points[0].x(), right = left, top = points[0].y(), bottom = top;
    for (int i = 0; i < n;) {
        // Short runs, each starting at the end of the one before.
        const int end = std::min(n, i + MaxRunPoints);
        QPolygonF run;
        run.reserve(end - i + 1);
        if (i > 0) run.append(QPointF(points[i - 1].x() / Tw, points[i - 1].y() / Tw));
        for (int k = i; k < end; ++k) {
            const QPointF& q = points[k];
            left = std::min(left, q.x());
            right = std::max(right, q.x());
            top = std::min(top, q.y());
            bottom = std::max(bottom, q.y());
            run.append(QPointF(q.x() / Tw, q.y() / Tw));
        }
        pen.runs.push_back(std::move(run));
        i = end;
    }
    show(QRectF(QPointF(left / Tw, top / Tw), QPointF(right / Tw, bottom / Tw)));
    pendingPoints_ += n;
    if (pendingPoints_ > 50000) paintPending();
}


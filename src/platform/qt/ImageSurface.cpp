#include "platform/qt/ImageSurface.h"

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

// A solid polyline with the points that fall into one pixel column of the image reduced
// to the column's first point, its highest and lowest point (in their order) and its
// last point. The column's pixels stay the same span from top to bottom, and the
// segments into and out of the column stay as they were; a curve of 10 001 samples in a
// few hundred columns then strokes a few thousand segments instead of 10 000.
QPolygonF jeSpalte(const QPolygonF& run, qreal ratio) {
    const int n = int(run.size());
    if (n <= 3) return run;
    QPolygonF out;
    out.reserve(std::min(n, 4 * 1024));
    int i = 0;
    while (i < n) {
        const double spalte = std::floor(run[i].x() * ratio);
        int j = i + 1;
        int oben = i, unten = i;
        while (j < n && std::floor(run[j].x() * ratio) == spalte) {
            if (run[j].y() < run[oben].y()) oben = j;
            if (run[j].y() > run[unten].y()) unten = j;
            ++j;
        }
        const int letzter = j - 1;
        out.append(run[i]);
        const int erst = std::min(oben, unten), dann = std::max(oben, unten);
        if (erst != i && erst != letzter) out.append(run[erst]);
        if (dann != i && dann != letzter && dann != erst) out.append(run[dann]);
        if (letzter != i) out.append(run[letzter]);
        i = j;
    }
    return out;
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
    ganzZeigen_ = false;
    teileZeigen_ = 0;
    if (!painter_) return;
    paintPending();
    painter_->end();
    painter_.reset();
}

void ImageSurface::zeigen(const QRectF& bereich) {
    // A value drawn during a run repaints a few pixels of the box, not the whole picture;
    // a whole redraw (it starts with a clear) repaints the whole box once.
    if (!box_ || ganzZeigen_) return;
    if (++teileZeigen_ > 64) {
        ganzZeigen_ = true;
        box_->update();
        return;
    }
    const double rand = width_ + 1;
    box_->update(bereich.normalized().adjusted(-rand, -rand, rand, rand).toAlignedRect());
}

QPainter* ImageSurface::painter() {
    if (painter_) return painter_.get();
    if (!box_) return nullptr;
    // Using the image flushes (nothing is open here), which is no paint of the box: what
    // was asked to be shown still is.
    const bool ganz = ganzZeigen_;
    const int teile = teileZeigen_;
    QImage& image = box_->image();
    ganzZeigen_ = ganz;
    teileZeigen_ = teile;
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
    const qreal ratio = painter_->device()->devicePixelRatioF();
    std::vector<QLineF> strecken;
    for (const Batch& b : pending_) {
        painter_->setPen(b.pen);
        if (b.style != StyleSolid) {
            // A dash pattern runs along the whole polyline.
            for (const QPolygonF& run : b.runs) painter_->drawPolyline(run);
            continue;
        }
        // Solid lines go to the painter as single segments with square caps: the raster
        // engine fills those directly, where a polyline is first stroked into a path with
        // its joins computed (measured by bench_curve); the caps close the joins.
        strecken.clear();
        for (const QPolygonF& run : b.runs) {
            const QPolygonF punkte = jeSpalte(run, ratio);
            for (int k = 1; k < punkte.size(); ++k) strecken.emplace_back(punkte[k - 1], punkte[k]);
        }
        painter_->drawLines(strecken.data(), int(strecken.size()));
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
    ganzZeigen_ = true;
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
        zeigen(QRectF(x_ / Tw, y_ / Tw, metrics_.horizontalAdvance(text), metrics_.height()));
    }
    nachText(text, lineEnd);
}

void ImageSurface::drawLine(double x1, double y1, double x2, double y2, const QColor& colour) {
    x_ = x2;
    y_ = y2;
    QPainter* p = painter();
    if (!p) return;
    const QColor c = colour.isValid() ? colour : fore_;
    const QPointF a(x1 / Tw, y1 / Tw), b(x2 / Tw, y2 / Tw);
    zeigen(QRectF(a, b));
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
    const QRgb rgb = c.rgba();
    auto batch = std::find_if(pending_.begin(), pending_.end(),
                              [&](const Batch& k) { return k.rgb == rgb && k.style == style_ && k.width == width_; });
    if (batch == pending_.end()) {
        QPen pen(c, width_, QtPenStyle(style_), style_ == StyleSolid ? Qt::SquareCap : Qt::FlatCap, Qt::MiterJoin);
        pending_.push_back({rgb, style_, width_, pen, {}});
        batch = pending_.end() - 1;
    }
    if (!batch->runs.empty() && batch->runs.back().constLast() == a && batch->runs.back().size() < MaxRunPoints) {
        batch->runs.back().append(b);
    } else {
        batch->runs.push_back(QPolygonF{a, b});
    }
    if (++pendingPoints_ > 50000) paintPending();
}


#include "platform/qt/ImageSurface.h"

#include "app/forms/PictureBox.h"

#include <QPainter>

namespace {
constexpr double Tw = PictureBox::TwipsPerPixel;

QFont screenFont() {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    return f;
}

Qt::PenStyle penStyle(int style) {
    switch (style) {
    case Surface::StyleDot: return Qt::DotLine;
    case Surface::StyleDashDot: return Qt::DashDotLine;
    default: return Qt::SolidLine;
    }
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
    if (!painter_) return;
    painter_->end();
    painter_.reset();
}

QPainter* ImageSurface::painter() {
    if (painter_) return painter_.get();
    if (!box_) return nullptr;
    QImage& image = box_->image();   // may flush: nothing is open here
    painter_ = std::make_unique<QPainter>(&image);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
    painter_->setFont(font_);
    penStyle_ = penWidth_ = penMode_ = -1;
    box_->update();   // the box shows the image at its next paint, which flushes first
    return painter_.get();
}

void ImageSurface::Clear() {
    x_ = y_ = 0;
    if (!box_) return;
    flush();
    box_->image().fill(Qt::white);
    box_->update();
}

double ImageSurface::ScaleWidth() const { return box_ ? box_->width() * Tw : 0; }
double ImageSurface::ScaleHeight() const { return box_ ? box_->height() * Tw : 0; }
double ImageSurface::TextWidth(const QString& text) const { return metrics_.horizontalAdvance(text) * Tw; }
double ImageSurface::TextHeight(const QString&) const { return metrics_.height() * Tw; }

void ImageSurface::Print(const QString& text, bool lineEnd) {
    if (QPainter* p = painter()) {
        if (penMode_ != ModeCopyPen) {
            p->setCompositionMode(QPainter::CompositionMode_SourceOver);
            penMode_ = ModeCopyPen;
        }
        p->setPen(fore_);
        penStyle_ = -1;
        p->drawText(QPointF(x_ / Tw, y_ / Tw + metrics_.ascent()), text);
    }
    if (lineEnd) {
        x_ = 0;
        y_ += TextHeight(text);
    } else {
        x_ += TextWidth(text);
    }
}

void ImageSurface::drawLine(double x1, double y1, double x2, double y2, const QColor& colour) {
    x_ = x2;
    y_ = y2;
    QPainter* p = painter();
    if (!p) return;
    const QColor c = colour.isValid() ? colour : fore_;
    if (mode_ != penMode_) {
        p->setCompositionMode(mode_ == ModeXorPen ? QPainter::RasterOp_SourceXorDestination
                                                  : QPainter::CompositionMode_SourceOver);
        penMode_ = mode_;
    }
    if (c != penColour_ || style_ != penStyle_ || width_ != penWidth_) {
        QPen pen(c, width_, penStyle(style_), style_ == StyleSolid ? Qt::RoundCap : Qt::FlatCap, Qt::RoundJoin);
        p->setPen(pen);
        penColour_ = c;
        penStyle_ = style_;
        penWidth_ = width_;
    }
    p->drawLine(QPointF(x1 / Tw, y1 / Tw), QPointF(x2 / Tw, y2 / Tw));
}

void ImageSurface::Line(double x1, double y1, double x2, double y2, const QColor& colour) {
    drawLine(x1, y1, x2, y2, colour);
}

void ImageSurface::LineStep(double x1, double y1, double dx, double dy, const QColor& colour) {
    drawLine(x1, y1, x1 + dx, y1 + dy, colour);
}

void ImageSurface::LineTo(double x2, double y2, const QColor& colour) {
    drawLine(x_, y_, x2, y2, colour);
}

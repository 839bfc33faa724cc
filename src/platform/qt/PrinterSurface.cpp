#include "platform/qt/PrinterSurface.h"

#include "platform/qt/SurfacePen.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace {
constexpr double TwipsPerInch = 1440;

// 10 point Arial; the size is given in twips, the unit the painter works in.
QFont printerFont() {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(200);
    return f;
}

}  // namespace

void MinMargins(QPrinter& printer) {
    const QMarginsF m = printer.pageLayout().margins(QPageLayout::Millimeter);
    const QMarginsF rand(std::max(m.left(), MinMarginMm), std::max(m.top(), MinMarginMm),
                         std::max(m.right(), MinMarginMm), std::max(m.bottom(), MinMarginMm));
    printer.setFullPage(false);
    if (rand != m) printer.setPageMargins(rand, QPageLayout::Millimeter);
}

PrinterSurface::PrinterSurface(QPrinter* printer) : printer_(printer), font_(printerFont()) {
    if (printer_) MinMargins(*printer_);
}

PrinterSurface::~PrinterSurface() { EndDoc(); }

QPainter* PrinterSurface::painter() {
    if (painter_) return painter_.get();
    if (failed_ || !printer_) return nullptr;
    auto p = std::make_unique<QPainter>();
    if (!p->begin(printer_)) {
        failed_ = true;   // no printer to be had: drawing is skipped
        return nullptr;
    }
    const double scale = printer_->resolution() / TwipsPerInch;
    p->scale(scale, scale);
    // Nothing reaches into the margins, not even a text too long for its line.
    p->setClipRect(QRectF(0, 0, ScaleWidth(), ScaleHeight()));
    p->setFont(font_);
    p->setRenderHint(QPainter::Antialiasing, true);
    painter_ = std::move(p);
    return painter_.get();
}

void PrinterSurface::EndDoc() {
    if (painter_) painter_->end();
    painter_.reset();
}

void PrinterSurface::NewPage() {
    if (painter_ && printer_) printer_->newPage();
    x_ = y_ = 0;
}

void PrinterSurface::SetFont(const QFont& font) {
    font_ = font;
    if (painter_) painter_->setFont(font_);
}

double PrinterSurface::ScaleWidth() const {
    return printer_ ? printer_->pageLayout().paintRectPixels(printer_->resolution()).width() * TwipsPerInch / printer_->resolution() : 0;
}

double PrinterSurface::ScaleHeight() const {
    return printer_ ? printer_->pageLayout().paintRectPixels(printer_->resolution()).height() * TwipsPerInch / printer_->resolution() : 0;
}

double PrinterSurface::TextWidth(const QString& text) const { return QFontMetricsF(font_).horizontalAdvance(text); }
double PrinterSurface::TextHeight(const QString&) const { return QFontMetricsF(font_).height(); }

int PrinterSurface::ColorMode() const {
    return printer_ && printer_->colorMode() == QPrinter::Color ? ColorModeColour : 1;
}

double PrinterSurface::PixelColumnWidth() const {
    return printer_ && printer_->resolution() > 0 ? TwipsPerInch / printer_->resolution() : 0;
}

void PrinterSurface::Print(const QString& text, bool lineEnd) {
    // A line that no longer fits on the page continues at the top of a new one.
    if (y_ > 0 && y_ + TextHeight(text) > ScaleHeight()) {
        const double x = x_;
        if (painter()) NewPage();
        x_ = x;
        y_ = 0;
    }
    if (QPainter* p = painter()) {
        p->setPen(fore_);
        p->drawText(QPointF(x_, y_ + QFontMetricsF(font_).ascent()), text);
    }
    afterText(text, lineEnd);
}

void PrinterSurface::drawLine(double x1, double y1, double x2, double y2, const QColor& colour) {
    x_ = x2;
    y_ = y2;
    QPainter* p = painter();
    if (!p) return;
    // A printer has no XOR: every line is drawn over what is there.
    QPen pen(colour.isValid() ? colour : fore_, width_ * TwipsPerPixel, QtPenStyle(style_),
             style_ == StyleSolid ? Qt::RoundCap : Qt::FlatCap, Qt::RoundJoin);
    p->setPen(pen);
    p->drawLine(QPointF(x1, y1), QPointF(x2, y2));
}


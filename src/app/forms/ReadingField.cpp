#include "app/forms/ReadingField.h"

namespace {
// An ancestor that covers its whole area itself: nothing beneath it shows through.
bool deckt(const QWidget& w) {
    return w.isWindow() || w.autoFillBackground() || w.testAttribute(Qt::WA_OpaquePaintEvent);
}
}  // namespace

std::vector<QSize> GroundPicture::lage(const QWidget& w, QPoint& offset) const {
    std::vector<QSize> sizes{w.size()};
    offset = QPoint();
    const QWidget* top = &w;
    for (const QWidget* a = w.parentWidget(); a; a = a->parentWidget()) {
        sizes.push_back(a->size());
        top = a;
        if (deckt(*a)) break;
    }
    offset = w.mapTo(top, QPoint());
    return sizes;
}

void GroundPicture::paint(QWidget& w, const QRegion& region) {
    QPoint offset;
    std::vector<QSize> sizes = lage(w, offset);
    const qreal ratio = w.devicePixelRatioF();
    if (picture_.isNull() || picture_.devicePixelRatio() != ratio || sizes != sizes_ || offset != offset_) {
        std::vector<QWidget*> kette;
        for (QWidget* a = w.parentWidget(); a; a = a->parentWidget()) {
            kette.push_back(a);
            if (deckt(*a)) break;
        }
        if (kette.empty()) return;
        picture_ = QPixmap(w.size() * ratio);
        picture_.setDevicePixelRatio(ratio);
        picture_.fill(kette.back()->palette().color(kette.back()->backgroundRole()));
        for (auto it = kette.rbegin(); it != kette.rend(); ++it) {
            QWidget* a = *it;
            // The topmost with its background; the ones above it show theirs only when they
            // fill it themselves.
            const QWidget::RenderFlags flags =
                it == kette.rbegin() ? QWidget::RenderFlags(QWidget::DrawWindowBackground) : QWidget::RenderFlags();
            a->render(&picture_, QPoint(), QRegion(QRect(w.mapTo(a, QPoint()), w.size())), flags);
        }
        sizes_ = std::move(sizes);
        offset_ = offset;
    }
    QPainter p(&w);
    p.setClipRegion(region);
    p.drawPixmap(0, 0, picture_);
}

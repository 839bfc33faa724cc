#include "base/forms/ReadingField.h"

namespace {
// An ancestor that covers its whole area itself: nothing beneath it shows through.
bool deckt(const QWidget& w) {
    return w.isWindow() || w.autoFillBackground() || w.testAttribute(Qt::WA_OpaquePaintEvent);
}
}  // namespace

std::vector<QWidget*> GroundPicture::kette(const QWidget& w) {
    std::vector<QWidget*> k;
    for (QWidget* a = w.parentWidget(); a; a = a->parentWidget()) {
        k.push_back(a);
        if (deckt(*a)) break;
    }
    return k;
}

void GroundPicture::paint(QWidget& w, const QRegion& region) {
    const std::vector<QWidget*> k = kette(w);
    if (k.empty()) return;
    std::vector<QSize> sizes{w.size()};
    for (const QWidget* a : k) sizes.push_back(a->size());
    const QPoint offset = w.mapTo(k.back(), QPoint());
    const qreal ratio = w.devicePixelRatioF();
    if (picture_.isNull() || picture_.devicePixelRatio() != ratio || sizes != sizes_ || offset != offset_) {
        picture_ = QPixmap(w.size() * ratio);
        picture_.setDevicePixelRatio(ratio);
        picture_.fill(k.back()->palette().color(k.back()->backgroundRole()));
        for (auto it = k.rbegin(); it != k.rend(); ++it) {
            QWidget* a = *it;
            // The topmost with its background; the ones above it show theirs only when they
            // fill it themselves.
            const QWidget::RenderFlags flags =
                it == k.rbegin() ? QWidget::RenderFlags(QWidget::DrawWindowBackground) : QWidget::RenderFlags();
            a->render(&picture_, QPoint(), QRegion(QRect(w.mapTo(a, QPoint()), w.size())), flags);
        }
        sizes_ = std::move(sizes);
        offset_ = offset;
    }
    QPainter p(&w);
    p.setClipRegion(region);
    p.drawPixmap(0, 0, picture_);
}

#include "app/core/LogoFit.h"

#include "base/core/NumText.h"

QRectF FitLogo(const QRectF& box, const QSizeF& picture) {
    const double w0 = box.width();
    const double h0 = NumText::RoundEven(box.height());
    double w = picture.width();
    double h = picture.height();
    if (w <= 0 || h <= 0) return QRectF(box.topLeft(), QSizeF(0, 0));
    if (h > h0) {
        w = w * h0 / h;
        h = h0;
    }
    if (w > w0) {
        h = h * w0 / w;
        w = w0;
    }
    return QRectF(box.left() + (w0 - w) / 2, box.top() + (h0 - h) / 2, w, h);
}

QPointF CentreIn(const QSizeF& area, const QSizeF& box) {
    return QPointF((area.width() - box.width()) / 2, (area.height() - box.height()) / 2);
}

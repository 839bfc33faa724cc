#include "platform/qt/PictureBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

PictureBox::~PictureBox() {
    if (beforeImageUse) beforeImageUse();
}

void PictureBox::ensureImage() {
    if (beforeImageUse) beforeImageUse();
    const qreal dpr = devicePixelRatioF();
    const QSize want = (QSizeF(size()) * dpr).toSize();
    if (image_.size() != want) {
        QImage next(want.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        next.fill(Qt::white);
        next.setDevicePixelRatio(dpr);
        if (!image_.isNull()) {
            // Kept at its logical size when the screen's pixel ratio changes.
            QPainter p(&next);
            p.drawImage(0, 0, image_);
        }
        image_ = next;
    }
}

QImage& PictureBox::image() {
    ensureImage();
    return image_;
}

void PictureBox::paintEvent(QPaintEvent*) {
    ensureImage();
    QPainter p(this);
    p.drawImage(QPointF(0, 0), image_);
}

void PictureBox::resizeEvent(QResizeEvent*) {
    ensureImage();
    // The first size a box gets is no change of size. A change made while the box was
    // hidden (another page shown) arrives when it is shown, without the old size: the box
    // compares with the size it knew.
    const QSize before = known_;
    known_ = size();
    if (before.isValid() && before != known_) emit resized();
}

void PictureBox::mousePressEvent(QMouseEvent* e) {
    emit mouseDown(int(e->button()), e->position().x() * TwipsPerPixel, e->position().y() * TwipsPerPixel);
}
void PictureBox::mouseMoveEvent(QMouseEvent* e) {
    emit mouseMove(int(e->buttons()), e->position().x() * TwipsPerPixel, e->position().y() * TwipsPerPixel);
}
void PictureBox::mouseReleaseEvent(QMouseEvent* e) {
    emit mouseUp(int(e->button()), e->position().x() * TwipsPerPixel, e->position().y() * TwipsPerPixel);
}
void PictureBox::keyPressEvent(QKeyEvent* e) {
    emit keyDown(e->key(), int(e->modifiers()));
    if (!e->text().isEmpty()) emit keyPress(e->text());
}

#include "app/forms/ReadingField.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

ReadingField::ReadingField(QWidget* parent) : QLineEdit(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ReadingField::paintEvent(QPaintEvent* event) {
    const qreal ratio = devicePixelRatioF();
    if (QWidget* eltern = parentWidget();
        eltern && (untergrund_.isNull() || untergrund_.devicePixelRatio() != ratio)) {
        // The parent alone (its background and its own drawing, none of its children),
        // in the region this field covers.
        untergrund_ = QPixmap(size() * ratio);
        untergrund_.setDevicePixelRatio(ratio);
        untergrund_.fill(eltern->palette().color(eltern->backgroundRole()));
        eltern->render(&untergrund_, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    }
    if (!untergrund_.isNull()) {
        QPainter p(this);
        p.setClipRegion(event->region());
        p.drawPixmap(0, 0, untergrund_);
    }
    QLineEdit::paintEvent(event);
}

void ReadingField::resizeEvent(QResizeEvent* event) {
    untergrund_ = QPixmap();
    QLineEdit::resizeEvent(event);
}

void ReadingField::moveEvent(QMoveEvent* event) {
    untergrund_ = QPixmap();
    QLineEdit::moveEvent(event);
}

void ReadingField::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::EnabledChange:
    case QEvent::ActivationChange:
    case QEvent::ParentChange:
        untergrund_ = QPixmap();
        break;
    default:
        break;
    }
    QLineEdit::changeEvent(event);
}

#pragma once
// Fields whose text changes all the time: the reading fields (six records a second), the
// cursor and channel fields of the curve page and the status line during a run. A plain
// line edit or label is not opaque, so every new text also repaints everything beneath
// it: the group box, the tab control's page frame, the panel, the window. Their style
// drawing cost more than the field itself. These fields keep a picture of what lies
// beneath them and paint that first, so a new text repaints the field alone and looks
// exactly as before.

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QSize>
#include <vector>

// What lies beneath a widget, as its ancestors draw it: from the nearest ancestor that
// paints its whole background (the window at the latest) down to the parent, each drawn
// alone (none of its children) in the widget's place.
class GroundPicture {
public:
    // Paints the picture under the region, taking it again when the widget or one of its
    // ancestors moved or changed size since it was taken.
    void paint(QWidget& w, const QRegion& region);
    void forget() { picture_ = QPixmap(); }

private:
    // The ancestors drawn, from the parent up to the first that covers its whole area.
    static std::vector<QWidget*> kette(const QWidget& w);

    QPixmap picture_;
    std::vector<QSize> sizes_;   // the widget's and its ancestors' sizes when it was taken
    QPoint offset_;              // the widget's place in the topmost ancestor drawn
};

template <class Field>
class OpaqueField : public Field {
public:
    explicit OpaqueField(QWidget* parent = nullptr) : Field(parent) { this->setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent* event) override {
        ground_.paint(*this, event->region());
        Field::paintEvent(event);
    }
    void changeEvent(QEvent* event) override {
        switch (event->type()) {
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
        case QEvent::FontChange:
        case QEvent::EnabledChange:
        case QEvent::ActivationChange:
        case QEvent::ParentChange:
            ground_.forget();
            break;
        default:
            break;
        }
        Field::changeEvent(event);
    }

private:
    GroundPicture ground_;
};

using ReadingField = OpaqueField<QLineEdit>;
using StatusField = OpaqueField<QLabel>;

#pragma once
// Fields whose text changes all the time: the reading fields (six records a second), the
// cursor and channel fields of the curve page and the status line during a run. A plain
// line edit or label is not opaque, so every new text also repaints everything beneath
// it: the group box, the tab control's page frame, the panel, the window. Their style
// drawing cost more than the field itself. These fields keep a picture of what lies
// beneath them and paint that first, so a new text repaints the field alone and looks
// exactly as before. A reading field keeps its empty panel (the style's rounded frame,
// drawn with antialiasing, cost more than its text) in that picture as well, so a new
// reading draws the picture and the text.

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QSize>
#include <QStyleOptionFrame>
#include <array>
#include <vector>

// What lies beneath a widget, as its ancestors draw it: from the nearest ancestor that
// paints its whole background (the window at the latest) down to the parent, each drawn
// alone (none of its children) in the widget's place.
class GroundPicture {
public:
    // Paints the picture under the region, taking it again when the widget or one of its
    // ancestors moved or changed size since it was taken.
    void paint(QWidget& w, const QRegion& region);
    // The picture as it is now (taken again where needed); null for a widget without a parent.
    const QPixmap& take(QWidget& w);
    void forget() { picture_ = QPixmap(); }
    // Counts the pictures taken, so what is drawn over one knows when it is new.
    int generation() const { return generation_; }

private:
    // The ancestors drawn, from the parent up to the first that covers its whole area.
    static std::vector<QWidget*> chain(const QWidget& w);

    QPixmap picture_;
    std::vector<QSize> sizes_;   // the widget's and its ancestors' sizes when it was taken
    QPoint offset_;              // the widget's place in the topmost ancestor drawn
    int generation_ = 0;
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

    GroundPicture ground_;
};

using StatusField = OpaqueField<QLabel>;

// A read-only line edit of a reading: the picture beneath it with its empty panel, then the
// text. The style's panel is drawn once per size, state and palette; the field's style
// leaves it out while the field paints over its picture.
class ReadingField : public OpaqueField<QLineEdit> {
public:
    explicit ReadingField(QWidget* parent = nullptr);

    // Shows a new reading as setText does, but repaints only the strip where the old text
    // and the new one lie: the rest of the field would be painted exactly as it is. A pair
    // of readings then sends a few thousand pixels to the window system, not two fields.
    // The whole field is repainted where the strips are not known (before the first paint,
    // after a setText, a change of size or font, with the focus or a selection, a text
    // that does not fit).
    void setReading(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class ReadingFieldStyle;
    // Where a text can leave ink: right-aligned and wholly visible, it ends at the cursor of
    // the last paint and is at most as wide as its characters' advances; a margin covers
    // their overhangs and kerning. Null when not known.
    QRect textStrip(const QString& text);
    struct Glyph {
        qint16 advance = 0;    // 0: not measured yet
        qint16 overhang = 0;   // how far its ink reaches beyond its advance on either side
    };
    Glyph glyph(QChar c);
    std::array<Glyph, 128> glyphs_{};   // per ASCII character
    QRect cursor_;                      // the cursor's place at the last paint
    QSize cursorSize_;                  // the field's size then
    QString stripText_;                 // the text last shown through setReading
    struct State {   // what the empty panel was drawn for
        QSize size;
        qreal ratio = 0;
        QStyle::State state;
        int lineWidth = 0;
        int midLineWidth = 0;
        QStyleOptionFrame::FrameFeatures features;
        qint64 palette = 0;
        int ground = -1;
        bool operator==(const State& o) const {
            return size == o.size && ratio == o.ratio && state == o.state && lineWidth == o.lineWidth &&
                   midLineWidth == o.midLineWidth && features == o.features && palette == o.palette &&
                   ground == o.ground;
        }
    };
    QPixmap panelPicture_;  // the ground with the style's empty panel
    State state_;
    bool panelInPicture_ = false;  // while set, the style leaves the panel out
};

// The application's style for the reading fields, which leaves out the panel a field has
// already drawn from its picture.
class ReadingFieldStyle : public QProxyStyle {
public:
    ReadingFieldStyle();
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
};

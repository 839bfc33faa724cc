#include "base/forms/ReadingField.h"

#include <QApplication>
#include <QStyleFactory>

namespace {
// An ancestor that covers its whole area itself: nothing beneath it shows through.
bool covers(const QWidget& w) {
    return w.isWindow() || w.autoFillBackground() || w.testAttribute(Qt::WA_OpaquePaintEvent);
}
}  // namespace

std::vector<QWidget*> GroundPicture::chain(const QWidget& w) {
    std::vector<QWidget*> k;
    for (QWidget* a = w.parentWidget(); a; a = a->parentWidget()) {
        k.push_back(a);
        if (covers(*a)) break;
    }
    return k;
}

void GroundPicture::paint(QWidget& w, const QRegion& region) {
    const QPixmap& picture = take(w);
    if (picture.isNull()) return;
    QPainter p(&w);
    p.setClipRegion(region);
    p.drawPixmap(0, 0, picture);
}

const QPixmap& GroundPicture::take(QWidget& w) {
    const std::vector<QWidget*> k = chain(w);
    if (k.empty()) {
        picture_ = QPixmap();
        return picture_;
    }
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
        ++generation_;
    }
    return picture_;
}

ReadingField::ReadingField(QWidget* parent) : OpaqueField<QLineEdit>(parent) {
    auto* style = new ReadingFieldStyle;
    style->setParent(this);
    setStyle(style);
}

void ReadingField::paintEvent(QPaintEvent* event) {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QPixmap& ground = ground_.take(*this);
    const State state{size(),          devicePixelRatioF(), panel.state,         panel.lineWidth,
                      panel.midLineWidth, panel.features,   palette().cacheKey(), ground_.generation()};
    if (panelPicture_.isNull() || !(state == state_)) {
        if (ground.isNull()) {   // nothing beneath: the panel on the field's own background
            panelPicture_ = QPixmap(size() * state.ratio);
            panelPicture_.setDevicePixelRatio(state.ratio);
            panelPicture_.fill(palette().color(backgroundRole()));
        } else {
            panelPicture_ = ground.copy();
        }
        QPainter p(&panelPicture_);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
        state_ = state;
    }
    {
        QPainter p(this);
        p.setClipRegion(event->region());
        p.drawPixmap(0, 0, panelPicture_);
    }
    panelInPicture_ = true;
    QLineEdit::paintEvent(event);
    panelInPicture_ = false;
    // The paint has placed the text: a right-aligned text that fits ends at the cursor,
    // whatever its length.
    cursor_ = cursorRect();
    cursorSize_ = size();
}

void ReadingField::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        glyphs_.fill(Glyph{});
        cursor_ = QRect();
    }
    OpaqueField<QLineEdit>::changeEvent(event);
}

ReadingField::Glyph ReadingField::glyph(QChar c) {
    const auto measure = [this](QChar ch) {
        const QFontMetrics fm = fontMetrics();
        return Glyph{qint16(qMax(1, fm.horizontalAdvance(ch))),
                     qint16(qMax(0, -qMin(fm.leftBearing(ch), fm.rightBearing(ch))))};
    };
    if (c.unicode() >= glyphs_.size()) return measure(c);
    Glyph& g = glyphs_[c.unicode()];
    if (g.advance == 0) g = measure(c);
    return g;
}

QRect ReadingField::textStrip(const QString& text) {
    // (Updates held back by the window stay so: setReading leaves them to setText.)
    if (cursor_.isNull() || cursorSize_ != size() || !isVisible() || !updatesEnabled() || hasFocus() ||
        hasSelectedText() || !(alignment() & Qt::AlignRight))
        return {};
    int width = 0, overhang = 0;
    for (const QChar c : text) {
        const Glyph g = glyph(c);
        width += g.advance;
        overhang = qMax(overhang, int(g.overhang));
    }
    const int margin = overhang + 3;
    const QRect strip(QPoint(cursor_.left() - width - margin, cursor_.top() - 1),
                      QPoint(qMin(cursor_.right() + margin, this->width() - 1), cursor_.bottom() + 1));
    // A text wider than the field scrolls: its strip is the whole field.
    if (strip.left() < 0) return {};
    return strip;
}

void ReadingField::setReading(const QString& text) {
    if (text == this->text()) return;
    // The strip of the text on the screen (or already waiting to be painted) and the new one's.
    const QRect before = this->text() == stripText_ ? textStrip(this->text()) : QRect();
    const QRect after = textStrip(text);
    stripText_ = text;
    if (before.isNull() || after.isNull()) {
        setText(text);
        return;
    }
    // setText repaints the whole field: here only the two strips.
    setAttribute(Qt::WA_UpdatesDisabled);
    setText(text);
    setAttribute(Qt::WA_UpdatesDisabled, false);
    update(before | after);
}

namespace {
// The application's own style, by name (QProxyStyle takes the one it is handed).
QStyle* ownStyle() {
    QStyle* app = QApplication::style();
    return app ? QStyleFactory::create(app->name()) : nullptr;
}
}  // namespace

ReadingFieldStyle::ReadingFieldStyle() : QProxyStyle(ownStyle()) {}

void ReadingFieldStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const {
    if (element == PE_PanelLineEdit) {
        const auto* field = dynamic_cast<const ReadingField*>(widget);
        if (field && field->panelInPicture_) return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

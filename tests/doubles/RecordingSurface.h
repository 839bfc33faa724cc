#pragma once
// Surface double: keeps the pen state like a real surface and records every call with
// its arguments. Text metrics are fixed: every character is 100 twips wide, a text
// line is 200 twips high. Drawn lines and texts are also kept with the pen state they
// were drawn in, so tests can ask "which lines are green" without replaying calls.

#include "platform/Surface.h"

#include <QList>
#include <QStringList>

class RecordingSurface : public Surface {
public:
    struct Call {
        QString op;            // "Clear", "Print", "Line", "LineStep", "LineTo", "SetForeColor", ...
        QList<double> args;
        QString text;          // Print
        QColor colour;         // line colour argument / SetForeColor
    };
    struct DrawnLine {
        double x1, y1, x2, y2; // absolute ends
        QColor colour;         // the colour the line was drawn in
        int style, width, mode;
    };
    struct DrawnText {
        double x, y;
        QString text;
        QColor colour;
        int page = 0;
    };

    static constexpr double CharWidth = 100;
    static constexpr double LineHeight = 200;

    double width = 8124, height = 3315;
    int colorMode = 2;
    // The width of a device pixel column it tells of (0: none, every value is drawn).
    double pixelColumnWidth = 0;
    // As a printer: a text line that no longer fits continues at the top of the next page.
    bool turnsPages = false;
    int page = 0;

    QList<Call> calls;
    QList<DrawnLine> lines;
    QList<DrawnText> texts;

    RecordingSurface() = default;
    RecordingSurface(double w, double h) : width(w), height(h) {}

    void reset() { calls.clear(); lines.clear(); texts.clear(); }

    // Texts drawn, in order.
    QStringList textList() const {
        QStringList out;
        for (const auto& t : texts) out << t.text;
        return out;
    }
    // Lines drawn in one colour.
    QList<DrawnLine> linesIn(const QColor& c) const {
        QList<DrawnLine> out;
        for (const auto& l : lines)
            if (l.colour == c) out << l;
        return out;
    }
    int count(const QString& op) const {
        int n = 0;
        for (const auto& c : calls) n += c.op == op;
        return n;
    }

    void Clear() override {
        calls.append({QStringLiteral("Clear"), {}, {}, {}});
        x_ = y_ = 0;
    }
    double ScaleWidth() const override { return width; }
    double ScaleHeight() const override { return height; }
    double TextWidth(const QString& text) const override { return CharWidth * text.size(); }
    double TextHeight(const QString&) const override { return LineHeight; }
    double CurrentX() const override { return x_; }
    double CurrentY() const override { return y_; }
    void SetCurrentX(double x) override {
        calls.append({QStringLiteral("SetCurrentX"), {x}, {}, {}});
        x_ = x;
    }
    void SetCurrentY(double y) override {
        calls.append({QStringLiteral("SetCurrentY"), {y}, {}, {}});
        y_ = y;
    }
    void Print(const QString& text, bool lineEnd = true) override {
        if (turnsPages && y_ > 0 && y_ + LineHeight > height) {
            ++page;
            y_ = 0;
        }
        calls.append({QStringLiteral("Print"), {x_, y_, lineEnd ? 1.0 : 0.0}, text, {}});
        texts.append({x_, y_, text, fore_, page});
        if (lineEnd) {
            x_ = 0;
            y_ += LineHeight;
        } else {
            x_ += TextWidth(text);
        }
    }
    void Line(double x1, double y1, double x2, double y2, const QColor& colour = QColor()) override {
        calls.append({QStringLiteral("Line"), {x1, y1, x2, y2}, {}, colour});
        draw(x1, y1, x2, y2, colour);
    }
    void LineStep(double x1, double y1, double dx, double dy, const QColor& colour = QColor()) override {
        calls.append({QStringLiteral("LineStep"), {x1, y1, dx, dy}, {}, colour});
        draw(x1, y1, x1 + dx, y1 + dy, colour);
    }
    void LineTo(double x2, double y2, const QColor& colour = QColor()) override {
        calls.append({QStringLiteral("LineTo"), {x2, y2}, {}, colour});
        draw(x_, y_, x2, y2, colour);
    }
    QColor ForeColor() const override { return fore_; }
    void SetForeColor(const QColor& c) override {
        calls.append({QStringLiteral("SetForeColor"), {}, {}, c});
        fore_ = c;
    }
    int DrawStyle() const override { return style_; }
    void SetDrawStyle(int s) override {
        calls.append({QStringLiteral("SetDrawStyle"), {double(s)}, {}, {}});
        style_ = s;
    }
    int DrawWidth() const override { return width_; }
    void SetDrawWidth(int w) override {
        calls.append({QStringLiteral("SetDrawWidth"), {double(w)}, {}, {}});
        width_ = w;
    }
    int DrawMode() const override { return mode_; }
    void SetDrawMode(int m) override {
        calls.append({QStringLiteral("SetDrawMode"), {double(m)}, {}, {}});
        mode_ = m;
    }
    int ColorMode() const override { return colorMode; }
    double PixelColumnWidth() const override { return pixelColumnWidth; }

private:
    void draw(double x1, double y1, double x2, double y2, const QColor& colour) {
        lines.append({x1, y1, x2, y2, colour.isValid() ? colour : fore_, style_, width_, mode_});
        x_ = x2;
        y_ = y2;
    }

    double x_ = 0, y_ = 0;
    QColor fore_ = QColor(0, 0, 0);
    int style_ = 0, width_ = 1, mode_ = 13;
};

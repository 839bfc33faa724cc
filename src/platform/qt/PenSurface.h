#pragma once
// What the Qt drawing surfaces share: the current position, the pen (colour, style, width,
// mode) and the three line operations, which all come down to one drawLine of the surface.
// A text moves the position as a printed line does: to the start of the next line, or
// behind the text when the line goes on.

#include "platform/Surface.h"

#include <QColor>

class PenSurface : public Surface {
public:
    double CurrentX() const override { return x_; }
    double CurrentY() const override { return y_; }
    void SetCurrentX(double x) override { x_ = x; }
    void SetCurrentY(double y) override { y_ = y; }
    void Line(double x1, double y1, double x2, double y2, const QColor& colour = QColor()) override {
        drawLine(x1, y1, x2, y2, colour);
    }
    void LineStep(double x1, double y1, double dx, double dy, const QColor& colour = QColor()) override {
        drawLine(x1, y1, x1 + dx, y1 + dy, colour);
    }
    void LineTo(double x2, double y2, const QColor& colour = QColor()) override { drawLine(x_, y_, x2, y2, colour); }
    QColor ForeColor() const override { return fore_; }
    void SetForeColor(const QColor& colour) override { fore_ = colour; }
    int DrawStyle() const override { return style_; }
    void SetDrawStyle(int style) override { style_ = style; }
    int DrawWidth() const override { return width_; }
    void SetDrawWidth(int width) override { width_ = width < 1 ? 1 : width; }
    int DrawMode() const override { return mode_; }
    void SetDrawMode(int mode) override { mode_ = mode; }

protected:
    // Draws from (x1, y1) to (x2, y2) in twips; the position ends at (x2, y2).
    virtual void drawLine(double x1, double y1, double x2, double y2, const QColor& colour) = 0;

    // After a text: the next line's start, or behind the text.
    void afterText(const QString& text, bool lineEnd) {
        if (lineEnd) {
            x_ = 0;
            y_ += TextHeight(text);
        } else {
            x_ += TextWidth(text);
        }
    }

    double x_ = 0, y_ = 0;
    QColor fore_ = QColor(0, 0, 0);
    int style_ = StyleSolid, width_ = 1, mode_ = ModeCopyPen;
};

#pragma once
// The drawing surface (Zeichenflaeche): everything the curve code and the printed pages
// need of the curve area and of the printer. All positions and sizes are in twips
// (1440 per inch, 15 per screen pixel); pen widths are in screen pixels.

#include <QColor>
#include <QPointF>
#include <QString>
#include <cmath>

// Twips per logical screen pixel, for every conversion between the two.
constexpr double TwipsPerPixel = 15.0;

// Pixels of a position or size in twips, rounded (negative positions too).
inline int TwipsToPx(double twips) { return int(std::lround(twips / TwipsPerPixel)); }

class Surface {
public:
    // DrawStyle
    static constexpr int StyleSolid = 0;
    static constexpr int StyleDot = 2;
    static constexpr int StyleDashDot = 3;
    // DrawMode
    static constexpr int ModeXorPen = 7;
    static constexpr int ModeCopyPen = 13;
    // ColorMode of a colour printer; every other value means monochrome.
    static constexpr int ColorModeColour = 2;

    virtual ~Surface() = default;

    // Erases the surface (nothing to erase on a printer) and puts the position to 0, 0.
    virtual void Clear() = 0;

    // Usable width and height.
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;

    // Extent of a text in the current font.
    virtual double TextWidth(const QString& text) const = 0;
    virtual double TextHeight(const QString& text) const = 0;

    // Where the next text or the next line from the current position starts.
    virtual double CurrentX() const = 0;
    virtual double CurrentY() const = 0;
    virtual void SetCurrentX(double x) = 0;
    virtual void SetCurrentY(double y) = 0;

    // Draws a text with its top-left corner at the current position. With a line end
    // the position moves to the start of the next line (x 0, y one text line down);
    // without one it stays on the line, behind the text.
    virtual void Print(const QString& text, bool lineEnd = true) = 0;

    // The three line forms. An invalid colour (the default) draws in ForeColor.
    // Each leaves the current position at the line's second end.
    // Both ends absolute:
    virtual void Line(double x1, double y1, double x2, double y2, const QColor& colour = QColor()) = 0;
    // The second end relative to the first:
    virtual void LineStep(double x1, double y1, double dx, double dy, const QColor& colour = QColor()) = 0;
    // From the current position to an absolute end:
    virtual void LineTo(double x2, double y2, const QColor& colour = QColor()) = 0;

    // A polyline through n points (absolute), as a line from the first point to the second
    // and LineTo each further point; the position ends at the last point.
    virtual void Polyline(const QPointF* points, int n, const QColor& colour = QColor()) {
        if (n < 2) return;
        Line(points[0].x(), points[0].y(), points[1].x(), points[1].y(), colour);
        for (int i = 2; i < n; ++i) LineTo(points[i].x(), points[i].y(), colour);
    }

    // The width of one pixel column of the device, in twips; 0 for a surface that takes
    // every line as it is given. Where many values of a curve share one such column, the
    // curve is drawn with what the column can show (its first, highest, lowest and last
    // point), which looks the same.
    virtual double PixelColumnWidth() const { return 0; }

    // Pen and text colour.
    virtual QColor ForeColor() const = 0;
    virtual void SetForeColor(const QColor& colour) = 0;
    // 0 solid, 2 dotted, 3 dash-dot.
    virtual int DrawStyle() const = 0;
    virtual void SetDrawStyle(int style) = 0;
    // Pen width in pixels.
    virtual int DrawWidth() const = 0;
    virtual void SetDrawWidth(int width) = 0;
    // 13 copy pen, 7 XOR pen.
    virtual int DrawMode() const = 0;
    virtual void SetDrawMode(int mode) = 0;

    // 2 for a colour printer; a screen surface answers 2 as well.
    virtual int ColorMode() const = 0;
};

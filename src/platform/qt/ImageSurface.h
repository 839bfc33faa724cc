#pragma once
// The curve area's drawing surface: paints into the persistent image of a PictureBox,
// so the drawing survives being covered and can be copied as a picture. Positions in
// twips (15 per logical pixel); the image has the screen's pixel ratio, so lines and
// texts stay sharp on high-DPI screens.
//
// One painter serves a whole burst of drawing calls (a full redraw draws 20 000
// segments); it is finished when the box is next painted or its image is used. Lines in
// copy mode are gathered per pen into polylines and painted together before anything
// else is drawn (a text, an XOR line, a clear) and when the painter is finished. A curve
// with many values to a pixel column comes thinned to what each column shows
// (PixelColumnWidth); the surface paints every segment it is given.

#include "platform/qt/PenSurface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPen>
#include <QPointer>
#include <QPolygonF>
#include <memory>
#include <vector>

class PictureBox;
class QPainter;

class ImageSurface : public PenSurface {
public:
    explicit ImageSurface(PictureBox* box);
    ~ImageSurface() override;
    ImageSurface(const ImageSurface&) = delete;
    ImageSurface& operator=(const ImageSurface&) = delete;

    // Finishes the open painter, if any; the image then holds everything drawn.
    void flush();

    void Clear() override;
    double ScaleWidth() const override;
    double ScaleHeight() const override;
    double TextWidth(const QString& text) const override;
    double TextHeight(const QString& text) const override;
    void Print(const QString& text, bool lineEnd = true) override;
    int ColorMode() const override { return ColorModeColour; }
    void Polyline(const QPointF* points, int n, const QColor& colour = QColor()) override;
    // A column of the image's pixels: the box's pixel ratio divides the logical pixel.
    double PixelColumnWidth() const override;

private:
    QPainter* painter();
    void drawLine(double x1, double y1, double x2, double y2, const QColor& colour) override;
    void paintPending();
    struct Batch;
    // The pending lines of the current pen in a colour.
    Batch& batch(const QColor& colour);
    // Asks the box to show the part of the image that was drawn on.
    void show(const QRectF& range);

    struct Batch {
        QRgb rgb;
        int style, width;
        QPen pen;
        std::vector<QPolygonF> runs;   // connected segments as polylines
    };

    QPointer<PictureBox> box_;
    std::unique_ptr<QPainter> painter_;
    QFont font_;
    QFontMetricsF metrics_;
    std::vector<Batch> pending_;   // in order of first use
    int pendingPoints_ = 0;
    int painterMode_ = -1;          // composition mode now set on the painter
    // Since the image was last shown: the whole box is to be shown again, or how many
    // single parts were asked for (many parts become the whole box).
    bool showWhole_ = false;
    int showParts_ = 0;
};

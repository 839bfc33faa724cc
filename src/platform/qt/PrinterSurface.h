#pragma once
// The printer as a drawing surface. Positions in twips from the top-left corner inside the
// page margins (the printer's own, at least 10 mm); pen widths in screen pixels (15 twips each), so a printed curve looks
// like the one on the screen. The document starts with the first drawing and ends with
// EndDoc (or when the surface goes away).

#include "platform/qt/PenSurface.h"

#include <QFont>
#include <memory>

class QPainter;
class QPrinter;

// The least paper left blank on every side, whatever the printer's page layout allows.
constexpr double MinMarginMm = 10;

// Margins from the printer's page layout, widened to at least MinMarginMm on every side;
// positions count from the top-left corner inside them.
void MinMargins(QPrinter& printer);

class PrinterSurface : public PenSurface {
public:
    explicit PrinterSurface(QPrinter* printer);
    ~PrinterSurface() override;
    PrinterSurface(const PrinterSurface&) = delete;
    PrinterSurface& operator=(const PrinterSurface&) = delete;

    // Ends the document: the printer outputs the page or pages.
    void EndDoc();
    // Starts a new page; the position goes back to the top-left corner.
    void NewPage();
    // The font of the following texts (size in twips, as the painter works in twips).
    void SetFont(const QFont& font);

    void Clear() override {}   // a printer has nothing to erase
    double ScaleWidth() const override;
    double ScaleHeight() const override;
    double TextWidth(const QString& text) const override;
    double TextHeight(const QString& text) const override;
    void Print(const QString& text, bool lineEnd = true) override;
    // 2 when the printer prints in colour, 1 otherwise.
    int ColorMode() const override;
    // A dot of the printer's resolution.
    double PixelColumnWidth() const override;

private:
    QPainter* painter();
    void drawLine(double x1, double y1, double x2, double y2, const QColor& colour) override;

    QPrinter* printer_;
    std::unique_ptr<QPainter> painter_;
    bool failed_ = false;
    QFont font_;
};

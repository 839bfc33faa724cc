#pragma once
// The curve view's operations as the run, the file commands and the print use them.
// Implemented by CurveView.

#include <QString>

class CurveDisplay {
public:
    virtual ~CurveDisplay() = default;

    virtual void ClearKurve() = 0;
    virtual void DrawAchsen() = 0;
    virtual void DrawWert(int kanal, double wert) = 0;
    virtual void DrawKurve() = 0;
    virtual void ShowKurve() = 0;
    virtual void DrawCurve() = 0;             // the display command ("&Messkurve darstellen")
    virtual void ShowCursor() = 0;
};

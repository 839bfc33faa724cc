#pragma once
// The curve view on the main window: the curve area picP1 and its surface (mouse and
// keys), the zoom buttons and fields, the drag band and cmdGrenze.

#include "curve/core/CurveView.h"
#include "platform/qt/ImageSurface.h"

#include <QObject>

struct Context;
class FrmMain;

class CurveController : public QObject {
    Q_OBJECT
public:
    CurveController(Context& ctx, FrmMain& w, CurveView::Partner p);
    ~CurveController() override;

    CurveView& view() { return view_; }
    // The curve area's drawing surface (what V::Ziel is on screen).
    Surface& surface() { return surface_; }

private:
    CurveUi ui(FrmMain& w);
    void setBusy(bool on);
    void proposeLimits();

    FrmMain& w_;
    ImageSurface surface_;
    CurveView view_;
    bool busy_ = false;
};

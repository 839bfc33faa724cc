#pragma once
// The curve view on the main window: the curve area picP1 and its surface (mouse and
// keys), the zoom buttons and fields, the drag band and cmdGrenze.

#include "curve/core/CurveView.h"
#include "platform/qt/ImageSurface.h"

#include <QObject>

struct Context;
class FrmMain;

class CurveController : public QObject, public CurveUi {
    Q_OBJECT
public:
    CurveController(Context& ctx, FrmMain& w, CurveView::Partner p);
    ~CurveController() override;

    CurveView& view() { return view_; }
    // The curve area's drawing surface (what V::Ziel is on screen).
    Surface& surface() { return surface_; }

    // CurveUi
    void setChannelText(int ch, const QString& text) override;
    void setCursorPos(const QString& text) override;
    void setZoomText(const QString& text) override;
    void setCurveEnabled(bool on) override;
    void setBusy(bool on) override;
    int currentTab() const override;
    void showTab(int tab) override;
    void setPair(bool visible, const QString& dt, const QString& dT, const QString& rate) override;
    void setBand(bool visible, double left, double top, double width, double height) override;

private:
    void proposeLimits();

    FrmMain& w_;
    ImageSurface surface_;
    CurveView view_;
    bool busy_ = false;
};

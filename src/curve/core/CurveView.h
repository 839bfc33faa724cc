#pragma once
// The curve view: layout and drawing of the temperature curve onto the drawing target
// V::Ziel, and the zoom, cursor and paging of the curve area. Works on the shared state
// only; the few widgets it touches (value fields, zoom field, band, tab) are reached
// through the CurveUi interface, so the same code runs against test doubles.

#include <QString>
#include <functional>
#include <array>
#include <optional>
#include <vector>

#include "base/core/CurveDisplay.h"

struct V;
class Messages;
class Surface;
class Parameter;
class Statistics;
class SeriesFiles;
class Hauptfenster;

// What the view does to the window around the curve area.
class CurveUi {
public:
    virtual ~CurveUi() = default;
    virtual void setChannelText(int ch, const QString& text) = 0;  // txtKanal1(ch)
    virtual void setCursorPos(const QString& text) = 0;           // txtCursorPos
    virtual void setZoomText(const QString& text) = 0;            // txtZoom
    virtual void setCurveEnabled(bool on) = 0;                    // picP1 takes mouse and keys
    virtual void setBusy(bool on) = 0;                            // hourglass on / off
    virtual int currentTab() const = 0;                           // page shown by SSTab1
    virtual void showTab(int tab) = 0;
    // The fields of the cursor pair: shown with the texts of the time between the two
    // cursors, the temperature difference and the rate per channel, or hidden.
    virtual void setPair(bool visible, const QString& dt, const QString& dT, const QString& rate) = 0;
    // The drag band picZoom in curve-area twips; visible false hides it.
    virtual void setBand(bool visible, double left, double top, double width, double height) = 0;
};

// A curve drawn where there is no window around it (a picture, a benchmark): nothing
// beside the curve area to show.
class HeadlessCurveView final : public CurveUi {
public:
    void setChannelText(int, const QString&) override {}
    void setCursorPos(const QString&) override {}
    void setZoomText(const QString&) override {}
    void setCurveEnabled(bool) override {}
    void setBusy(bool) override {}
    int currentTab() const override { return -1; }
    void showTab(int) override {}
    void setPair(bool, const QString&, const QString&, const QString&) override {}
    void setBand(bool, double, double, double, double) override {}
};

// Where the curve frame lies on a surface, in twips, and the scale of its axes: what
// DrawAchsen computes before it draws.
struct CurveLayout {
    int Einheit = 0;          // a hundredth of the curve's height
    int KurveLinks = 0, KurveOben = 0, KurveBreite = 0, KurveHoehe = 0;
    double XFaktor = 0, YFaktor = 0;   // twips per sample, twips per degree
    int ZeitAchseY = 0;       // the time axis: bottom edge, or 0 degrees
};

// Key codes of the curve area (the instrument's original keyboard codes).
namespace CurveKey {
constexpr int Left = 37;
constexpr int Right = 39;
constexpr int PadPlus = 107;
constexpr int PadMinus = 109;
constexpr int Plus = 187;
constexpr int Minus = 189;
constexpr int Escape = 27;
// Shift with an arrow key: the second cursor of the pair moves.
constexpr int Cursor2Left = 1037;
constexpr int Cursor2Right = 1039;
// Code of a Qt key (with its keyboard modifiers), 0 for keys the curve area ignores.
int FromQtKey(int qtKey, int qtModifiers);
}  // namespace CurveKey

class CurveView : public CurveDisplay {
public:
    static constexpr int GraphTab = 6;
    static constexpr int LeftButton = 1;
    static constexpr int RightButton = 2;
    // The band is placed this far below the top of the curve area and is this high.
    static constexpr double BandTop = 100;
    static constexpr double BandHeight = 375;

    // What the view asks of the other subsystems: the parameters taken from the fields
    // before a full redraw, the statistics and time labels, the values file loaded into
    // memory, and the end of a run (Esc).
    struct Partner {
        Parameter& parameter;
        Statistics& statistics;
        SeriesFiles& files;
        Hauptfenster& window;
    };

    // `screen` is the curve area's surface: the display command makes it the target,
    // the cursor and ClearKurve always draw there.
    CurveView(V& v, Messages& msg, Partner partner, Surface* screen, CurveUi& ui);

    Surface* screen() const { return screen_; }

    // Drawing
    void ClearKurve() override;
    void DrawAchsen() override;
    void DrawWert(int kanal, double wert) override;
    // The layout of the curve frame on a surface, for the current limits, view and print mode;
    // a size that cannot be taken keeps the value the shared state holds.
    CurveLayout Layout(const Surface& s) const;
    void DrawKurve() override;
    void ShowKurve() override;
    void DrawCurve() override;             // the display command
    // The curve of the running measurement drawn again on the curve area, after the area
    // changed size: the frame for the new size, then every value the run has drawn so far,
    // as the run drew it. The run's count and time go on unchanged. (The in-memory series
    // is not filled during a run; the curve area keeps its own copy of what it drew.)
    void RunCurveNew();

    // Zoom, cursor, navigation
    void ShowCursor() override;
    // The second cursor of the pair at sample CursorIndex2 (none when it is -1), and the
    // differences between the two cursors in their fields.
    void ShowCursor2();
    void ClearCursor2();
    void ZoomIn();
    void ZoomOut();
    void KeyDown(int keyCode);
    void KeyPress(int charCode);
    // Shift+left button, or the right button while the curve is not zoomed in, sets the
    // second cursor of the pair; the right button zooms out while zoomed in.
    void MouseDown(int button, double x, double y, bool shift = false);
    void MouseMove(int buttons, double x, double y);
    void MouseUp(int button, double x, double y);

private:
    void busy(bool on);
    void drawValueAxis(Surface& s);
    void drawTimeAxis(Surface& s);
    QString formatZeit(int32_t t) const;
    void moveView();   // CursorX = 0, ZeitAchseStart from SichtStart, DrawKurve
    std::optional<int> indexAt(double x) const;
    void showPair();    // the fields of the cursor pair

    // One channel slot's values at the view positions from .. from + count - 1; values[0]
    // is the value at position `from`.
    struct ChannelValues {
        const double* values = nullptr;
        int from = 0, count = 0;
    };
    // Whether a view goes to `s` column by column: more than two view positions share one
    // of its pixel columns, and every channel is drawn in a solid pen.
    bool columnWise(const Surface& s) const;
    // The view's stored values one by one through DrawWert (letzter: the last index held).
    void drawValues(int last);
    // The values drawn as DrawWert draws them one by one (the same joins, the same last
    // points), but as one polyline per channel and joined stretch, thinned to what each
    // pixel column of `s` shows. With `belowMissing` a value of KEIN_WERT or below is no
    // value (the stored series), otherwise KEIN_WERT alone (what a run drew).
    void drawColumnWise(Surface& s, const std::array<ChannelValues, 3>& channels, bool belowMissing);

    V& v_;
    Partner p_;
    Messages& msg_;
    Surface* screen_;
    CurveUi& ui_;
    bool inDisplayCommand_ = false;
    // The values a run has drawn on the curve area, per channel slot and sample (KEIN_WERT:
    // none); emptied by a frame drawn outside a run.
    std::array<std::vector<double>, 3> runValues_;
};

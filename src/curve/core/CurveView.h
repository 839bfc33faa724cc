#pragma once
// The curve view: layout and drawing of the temperature curve onto the drawing target
// V::Ziel, and the zoom, cursor and paging of the curve area. Works on the shared state
// only; the few widgets it touches (value fields, zoom field, band, tab) are reached
// through CurveUi, so the same code runs against test doubles.

#include <QString>
#include <functional>

struct V;
struct Ops;
class Messages;
class Surface;

// What the view does to the window around the curve area. Unset hooks do nothing.
struct CurveUi {
    std::function<void(int, const QString&)> setKanalText;   // txtKanal1(ch)
    std::function<void(const QString&)> setCursorPos;        // txtCursorPos
    std::function<void(const QString&)> setZoomText;         // txtZoom
    std::function<void(bool)> setCurveEnabled;               // picP1 takes mouse and keys
    std::function<void(bool)> setBusy;                       // hourglass on / off
    std::function<int()> currentTab;                         // page shown by SSTab1
    std::function<void(int)> showTab;
    // The drag band picZoom in curve-area twips; visible false hides it.
    std::function<void(bool visible, double left, double top, double width, double height)> setBand;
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
// Code of a Qt key (with its keyboard modifiers), 0 for keys the curve area ignores.
int FromQtKey(int qtKey, int qtModifiers);
}  // namespace CurveKey

class CurveView {
public:
    static constexpr int GrafikTab = 6;
    static constexpr int LeftButton = 1;
    static constexpr int RightButton = 2;
    // The band is placed this far below the top of the curve area and is this high.
    static constexpr double BandTop = 100;
    static constexpr double BandHeight = 375;

    // `screen` is the curve area's surface: the display command makes it the target,
    // the cursor and ClearKurve always draw there.
    CurveView(V& v, Ops& ops, Messages& msg, Surface* screen, CurveUi ui = {});

    Surface* screen() const { return screen_; }

    // Drawing
    void ClearKurve();
    void DrawAchsen();
    void DrawWert(int kanal, double wert);
    void DrawKurve();
    void ShowKurve();
    void MesskurveDarstellen();   // the display command

    // Zoom, cursor, navigation
    void ShowCursor();
    void ZoomIn();
    void ZoomOut();
    void KeyDown(int keyCode);
    void KeyPress(int charCode);
    void MouseDown(int button, double x, double y);
    void MouseMove(int buttons, double x, double y);
    void MouseUp(int button, double x, double y);

    // Installs ClearKurve, DrawAchsen, DrawWert, DrawKurve, ShowKurve,
    // MesskurveDarstellen and ShowCursor into the operations.
    void installOps();

private:
    void busy(bool on);
    QString formatZeit(int32_t t) const;
    void moveView();   // CursorX = 0, ZeitAchseStart from SichtStart, DrawKurve

    V& v_;
    Ops& ops_;
    Messages& msg_;
    Surface* screen_;
    CurveUi ui_;
    bool inDisplayCommand_ = false;
};

// Cursor, zoom by powers of two, paging with the arrow keys and the drag selection of
// the curve area.

#include "curve/core/CurveView.h"

#include "curve/core/CursorPair.h"

#include "base/core/NumText.h"
#include "base/core/Hauptfenster.h"
#include "base/core/V.h"
#include "curve/core/WholeNumber.h"
#include "platform/Surface.h"

#include <Qt>
#include <algorithm>
#include <cmath>
#include <optional>

using WholeNumber::Integer;
using WholeNumber::Long;

int CurveKey::FromQtKey(int qtKey, int qtModifiers) {
    const bool keypad = (qtModifiers & Qt::KeypadModifier) != 0;
    switch (qtKey) {
    case Qt::Key_Left: return (qtModifiers & Qt::ShiftModifier) ? Cursor2Left : Left;
    case Qt::Key_Right: return (qtModifiers & Qt::ShiftModifier) ? Cursor2Right : Right;
    case Qt::Key_Plus: return keypad ? PadPlus : Plus;
    case Qt::Key_Equal: return keypad ? 0 : Plus;   // the key that carries "+" on many layouts
    case Qt::Key_Minus: return keypad ? PadMinus : Minus;
    case Qt::Key_Escape: return Escape;
    default: return 0;
    }
}

void CurveView::ShowCursor() {
    if (v_.MessungLaeuft || !screen_) return;
    if (v_.CursorIndex < 0 || v_.CursorIndex > v_.AnzMesswerte) return;
    const float x = float((v_.CursorIndex - v_.SichtStart) * v_.XFaktor + v_.KurveLinks);
    if (!std::isfinite(x) || x < v_.KurveLinks || x > v_.KurveLinks + v_.KurveBreite) return;
    ui_.setChannelText(0, QString());
    ui_.setChannelText(1, QString());

    // The line is drawn with XOR, so drawing it again restores the curve beneath.
    Surface* s = screen_;
    const QColor white(255, 255, 255);
    s->SetDrawMode(Surface::ModeXorPen);
    s->SetDrawStyle(Surface::StyleDashDot);
    if (v_.CursorX > 0) s->LineStep(v_.CursorX, v_.KurveOben, 0, v_.KurveHoehe, white);
    s->LineStep(x, v_.KurveOben, 0, v_.KurveHoehe, white);
    s->SetDrawStyle(Surface::StyleSolid);
    s->SetDrawMode(Surface::ModeCopyPen);
    v_.CursorX = x;

    const int index = v_.CursorIndex;
    for (int kanal = 0; kanal < 2; ++kanal) {
        if (index >= int(v_.Werte[kanal].size())) break;
        const double wert = v_.Werte[kanal][index];
        if (wert != KEIN_WERT) ui_.setChannelText(kanal, NumText::Regional(wert));
    }
    if (auto t = Long((index - v_.SichtStart) * v_.ZeitSchritt + v_.ZeitAchseStart)) {
        v_.ZeitAktuell = *t;
        ui_.setCursorPos(formatZeit(v_.ZeitAktuell));
    }
    showPair();
}

void CurveView::ShowCursor2() {
    if (v_.MessungLaeuft || !screen_) return;
    // Drawn with XOR like the first cursor, dotted; drawing it again takes it away.
    Surface* s = screen_;
    const QColor white(255, 255, 255);
    s->SetDrawMode(Surface::ModeXorPen);
    s->SetDrawStyle(Surface::StyleDot);
    if (v_.CursorX2 > 0) s->LineStep(v_.CursorX2, v_.KurveOben, 0, v_.KurveHoehe, white);
    v_.CursorX2 = 0;
    if (v_.CursorIndex2 >= 0 && v_.CursorIndex2 <= v_.AnzMesswerte) {
        const float x = float((v_.CursorIndex2 - v_.SichtStart) * v_.XFaktor + v_.KurveLinks);
        if (std::isfinite(x) && x >= v_.KurveLinks && x <= v_.KurveLinks + v_.KurveBreite) {
            s->LineStep(x, v_.KurveOben, 0, v_.KurveHoehe, white);
            v_.CursorX2 = x;
        }
    }
    s->SetDrawStyle(Surface::StyleSolid);
    s->SetDrawMode(Surface::ModeCopyPen);
    showPair();
}

void CurveView::ClearCursor2() {
    v_.CursorIndex2 = -1;
    ShowCursor2();
}

void CurveView::showPair() {
    const int a = v_.CursorIndex, b = v_.CursorIndex2;
    if (b < 0 || a < 0) {
        ui_.setPair(false, QString(), QString(), QString());
        return;
    }
    const CursorPair p = CursorPairDifference(v_, a, b);
    ui_.setPair(true, p.dt, p.dT, p.rate);
}

void CurveView::moveView() {
    v_.CursorX = 0;
    if (auto t = Long(v_.SichtStart * v_.IntervallZeit + v_.StartSekunde)) v_.ZeitAchseStart = *t;
    DrawKurve();
}

void CurveView::ZoomIn() {
    if (v_.AnzSichtbar < 8) return;
    v_.ZoomFaktor *= 2;
    ui_.setZoomText(NumText::Whole(v_.ZoomFaktor));
    v_.ZoomStufe += 1;
    v_.AnzSichtbar = NumText::RoundEven(v_.AnzSichtbar / 2.0);
    v_.SichtStart = NumText::RoundEven(v_.CursorIndex - v_.AnzSichtbar / 2.0);
    if (v_.SichtStart < 0) v_.SichtStart = 0;
    moveView();
    ShowCursor();
}

void CurveView::ZoomOut() {
    if (v_.ZoomStufe == 0) return;
    v_.ZoomFaktor = NumText::RoundEven(v_.ZoomFaktor / 2.0);
    ui_.setZoomText(NumText::Whole(v_.ZoomFaktor));
    v_.ZoomStufe -= 1;
    v_.AnzSichtbar *= 2;
    v_.SichtStart = NumText::RoundEven(v_.CursorIndex - v_.AnzSichtbar / 2.0);
    if (v_.SichtStart + v_.AnzSichtbar > v_.AnzMesswerte) v_.SichtStart = v_.AnzMesswerte - v_.AnzSichtbar;
    if (v_.SichtStart < 0) v_.SichtStart = 0;
    moveView();
    ShowCursor();
}

void CurveView::KeyDown(int keyCode) {
    if (v_.MessungLaeuft) return;
    if (ui_.currentTab() != GraphTab) return;
    switch (keyCode) {
    case CurveKey::PadPlus:
    case CurveKey::Plus:
        ZoomIn();
        break;
    case CurveKey::PadMinus:
    case CurveKey::Minus:
        ZoomOut();
        break;
    case CurveKey::Right:
        if (v_.CursorIndex < v_.AnzMesswerte - 1) v_.CursorIndex += 1;
        if (v_.CursorIndex > v_.SichtStart + v_.AnzSichtbar) {
            // One full width forward, but the view still ends at the last value.
            v_.SichtStart += v_.AnzSichtbar;
            if (v_.SichtStart > v_.AnzMesswerte - v_.AnzSichtbar) v_.SichtStart = v_.AnzMesswerte - v_.AnzSichtbar;
            if (v_.SichtStart < 0) v_.SichtStart = 0;
            moveView();
        }
        ShowCursor();
        break;
    case CurveKey::Cursor2Right:
    case CurveKey::Cursor2Left:
        // The second cursor starts where the first one is.
        if (v_.CursorIndex2 < 0) v_.CursorIndex2 = v_.CursorIndex;
        else if (keyCode == CurveKey::Cursor2Right && v_.CursorIndex2 < v_.AnzMesswerte - 1) v_.CursorIndex2 += 1;
        else if (keyCode == CurveKey::Cursor2Left && v_.CursorIndex2 > 0) v_.CursorIndex2 -= 1;
        ShowCursor2();
        break;
    case CurveKey::Left:
        if (v_.CursorIndex > 1) v_.CursorIndex -= 1;
        if (v_.CursorIndex < v_.SichtStart) {
            v_.SichtStart -= v_.AnzSichtbar;
            if (v_.SichtStart < 0) v_.SichtStart = 0;
            moveView();
        }
        ShowCursor();
        break;
    default:
        break;
    }
}

void CurveView::KeyPress(int charCode) {
    if (charCode != CurveKey::Escape) return;
    const bool graph = ui_.currentTab() == GraphTab;
    if (!graph || v_.MessungLaeuft) p_.window.StopMessung();
    else if (v_.CursorIndex2 >= 0) ClearCursor2();   // no run: Esc takes the second cursor away
}

std::optional<int> CurveView::indexAt(double x) const {
    if (v_.XFaktor == 0) return std::nullopt;
    return Integer((x - v_.KurveLinks) / v_.XFaktor + v_.SichtStart);
}

void CurveView::MouseDown(int button, double x, double, bool shift) {
    const bool secondOne = (button == LeftButton && shift) || (button == RightButton && v_.ZoomFaktor <= 1);
    if (secondOne) {
        if (v_.MessungLaeuft) return;
        if (auto index = indexAt(x)) {
            v_.CursorIndex2 = std::clamp(*index, 0, std::max(0, v_.AnzMesswerte));
            ShowCursor2();
        }
    } else if (button == LeftButton) {
        if (auto index = indexAt(x)) {
            v_.CursorIndex = *index;
            ShowCursor();
        }
    } else if (button == RightButton) {
        if (v_.ZoomFaktor > 1 && !v_.MessungLaeuft) ZoomOut();
    }
}

void CurveView::MouseMove(int buttons, double x, double) {
    if (!(buttons & LeftButton) || x <= v_.KurveLinks || v_.MessungLaeuft) return;
    // With more than two value steps per twip the whole-number step is 0: the band then
    // follows the pointer unsnapped.
    const auto step = Long(v_.XFaktor);
    const bool grid = step && *step > 0;
    if (!v_.ZoomZiehen) {
        v_.ZiehStartIndex = v_.CursorIndex;
        std::optional<int> start;
        if (grid) {
            // Snapped to the value step left of the pointer.
            const auto dx = Long(x - v_.KurveLinks);
            if (!dx) return;
            start = Integer(double(*dx / *step) * v_.XFaktor + v_.KurveLinks);
        } else {
            start = Integer(x);
        }
        if (!start) return;
        v_.ZiehStartX = *start;
        v_.ZoomZiehen = true;
        return;
    }
    const double left = std::min(x, double(v_.ZiehStartX));
    const auto gap = Long(std::fabs(x - v_.ZiehStartX));
    if (!gap) return;
    const double width = grid ? double(*gap / *step) * v_.XFaktor : double(*gap);
    if (width <= 0) ui_.setBand(false, 0, 0, 0, 0);
    else ui_.setBand(true, left, BandTop, width, BandHeight);
}

void CurveView::MouseUp(int, double x, double) {
    ui_.setBand(false, 0, 0, 0, 0);
    if (v_.ZoomZiehen && !v_.MessungLaeuft && std::fabs(x - v_.ZiehStartX) > 100 && v_.XFaktor > 0) {
        if (auto end = Integer((x - v_.KurveLinks) / v_.XFaktor + v_.SichtStart)) {
            const int span = *end - v_.ZiehStartIndex;
            v_.CursorIndex += int(NumText::IntFloor(span / 2.0));
            int width = std::abs(span);
            if (width < 1) width = v_.AnzSichtbar;
            const int before = v_.ZoomStufe;
            while (v_.AnzSichtbar / 2.0 > width && v_.AnzSichtbar > 8) ZoomIn();
            // When the range is too wide for a zoom step, the cursor still moves to its
            // middle, so the line and the fields show the index the keys continue from.
            if (v_.ZoomStufe == before) ShowCursor();
        }
    }
    v_.ZoomZiehen = false;
}

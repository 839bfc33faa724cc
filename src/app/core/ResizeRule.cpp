#include "app/core/ResizeRule.h"

#include <algorithm>

ResizeResult ApplyResizeRule(const ResizeInput& in) {
    ResizeResult r;
    r.panelTop = in.clientHeight - in.panelHeight;          // the panel sits on the bottom edge
    r.panelWidth = in.clientWidth + 40;
    r.clockLeft = r.panelWidth - in.clockWidth - 80;       // the clock keeps 80 twips from the panel's end
    // What the client area has beyond its design size goes to the tab control and the
    // curve area; the tab control so keeps its top.
    const double extraWidth = std::max(0.0, in.clientWidth - in.designClientWidth);
    const double extraHeight = std::max(0.0, in.clientHeight - in.designClientHeight);
    r.tabWidth = in.tabWidth + extraWidth;
    r.tabHeight = in.tabHeight + extraHeight;
    r.tabTop = r.panelTop - r.tabHeight;                    // the tab control rests on the panel
    r.curveWidth = in.curveWidth + extraWidth;
    r.curveHeight = in.curveHeight + extraHeight;
    return r;
}

#include "app/core/ResizeRule.h"

ResizeResult ApplyResizeRule(const ResizeInput& in) {
    ResizeResult r;
    r.panelTop = in.clientHeight - in.panelHeight;          // the panel sits on the bottom edge
    r.panelWidth = in.clientWidth + 40;
    r.clockLeft = r.panelWidth - in.clockWidth - 80;       // the clock keeps 80 twips from the panel's end
    r.tabTop = r.panelTop - in.tabHeight;                   // the tab control rests on the panel
    return r;
}

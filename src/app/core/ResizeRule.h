#pragma once
// Where the bottom panel, the clock and the tab control go when the main window's client
// area changes size. All values in twips.
//
// The panel sits on the bottom edge across the whole width, the clock keeps 80 twips from
// its right end, and the tab control rests on the panel. A client area larger than the
// design size gives its extra width and height to the tab control and, by the same
// amounts, to the curve area on its "Grafik" page; below the design size both keep their
// design size. Nothing else moves or changes size.

struct ResizeInput {
    double clientWidth = 0, clientHeight = 0;
    double panelHeight = 0;   // pnlFrame
    double clockWidth = 0;    // pnlUhr
    // Design sizes: the client area the window opens with, the tab control SSTab1 and
    // the curve area picP1.
    double designClientWidth = 0, designClientHeight = 0;
    double tabWidth = 0, tabHeight = 0;
    double curveWidth = 0, curveHeight = 0;
};

struct ResizeResult {
    double panelTop = 0, panelWidth = 0;
    double clockLeft = 0;     // inside the panel
    double tabTop = 0, tabWidth = 0, tabHeight = 0;
    double curveWidth = 0, curveHeight = 0;
};

ResizeResult ApplyResizeRule(const ResizeInput& in);

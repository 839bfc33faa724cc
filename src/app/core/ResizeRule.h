#pragma once
// Where the bottom panel, the clock and the tab control go when the main window's client
// area changes size. All values in twips. Nothing else moves or changes size.

struct ResizeInput {
    double clientWidth = 0, clientHeight = 0;
    double panelHeight = 0;   // pnlFrame
    double clockWidth = 0;    // pnlUhr
    double tabHeight = 0;     // SSTab1
};

struct ResizeResult {
    double panelTop = 0, panelWidth = 0;
    double clockLeft = 0;     // inside the panel
    double tabTop = 0;
};

ResizeResult ApplyResizeRule(const ResizeInput& in);

#pragma once
// Shared set-up of the curve tests: a test context with a recording surface as the curve
// area, a stand-in for the time labels that other code provides in the program, and a
// CurveUi that remembers what the view wrote into the window.

#include "curve/core/CurveView.h"
#include "doubles/RecordingSurface.h"
#include "doubles/TestContext.h"

#include <QMap>
#include <QStringList>
#include <memory>

// hh:mm, with :ss while the view's time step is below a minute.
inline QString testFormatZeit(const V& v, int32_t t) {
    int32_t h = t / 3600;
    const int32_t r = t - 3600 * h;
    while (h > 23) h -= 24;
    const int32_t m = r / 60;
    QString s = QStringLiteral("%1:%2").arg(h, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'));
    if (v.ZeitSchritt < 60) s += QStringLiteral(":%1").arg(r - 60 * m, 2, 10, QLatin1Char('0'));
    return s;
}

struct CurveFixture {
    TestContext t;
    V& v = t.v;
    RecordingSurface screen{8124, 3000};
    // What the view put into the window.
    QString kanal[2];
    int kanalWrites = 0;
    QString cursorPos, zoomText;
    bool curveEnabled = true;
    int tab = CurveView::GrafikTab;
    QList<int> tabsShown;
    bool bandVisible = false;
    double bandLeft = 0, bandTop = 0, bandWidth = 0, bandHeight = 0;
    int busyOn = 0, busyOff = 0;
    std::unique_ptr<CurveView> view;

    CurveFixture() {
        t.ops.FormatZeit = [this](int32_t s) { return testFormatZeit(v, s); };
        CurveUi ui;
        ui.setKanalText = [this](int ch, const QString& s) { kanal[ch] = s; ++kanalWrites; };
        ui.setCursorPos = [this](const QString& s) { cursorPos = s; };
        ui.setZoomText = [this](const QString& s) { zoomText = s; };
        ui.setCurveEnabled = [this](bool on) { curveEnabled = on; };
        ui.setBusy = [this](bool on) { on ? ++busyOn : ++busyOff; };
        ui.currentTab = [this] { return tab; };
        ui.showTab = [this](int i) { tab = i; tabsShown << i; };
        ui.setBand = [this](bool vis, double l, double tp, double w, double h) {
            bandVisible = vis;
            bandLeft = l, bandTop = tp, bandWidth = w, bandHeight = h;
        };
        view = std::make_unique<CurveView>(v, t.ops, t.msg, &screen, ui);
        view->installOps();
        v.Ziel = &screen;
        v.ObereGrenze = 100;
        v.UntereGrenze = -50;
        v.IntervallZeit = 1;
        v.ZeitSchritt = 1;
    }

    // A stored series of n samples on both channels; the full redraw keeps what is in Werte.
    void series(int n, double interval = 1, int32_t startSekunde = 0) {
        v.clearWerte();
        for (int i = 0; i < n; ++i) {
            v.Werte[0][i] = 20 + (i % 10);
            v.Werte[1][i] = -10 - (i % 7);
        }
        v.AnzMesswerte = n;
        v.IntervallZeit = interval;
        v.StartSekunde = startSekunde;
        v.DateiOffen = true;
    }
};

// Curve drawing into the curve area's image: a full redraw of a two-channel series of
// 10001 samples, the zoomed views, one value drawn during a run, and a whole run drawn
// again after the curve area changed size. Prints figures;
// run with QT_QPA_PLATFORM=offscreen (QT_SCALE_FACTOR=2 shows a high-DPI screen).
// Usage: bench_curve [picture.png]   (the full redraw's picture is saved when named)
//        bench_curve --profile N      (only N full redraws maximised, for a profiler:
//                                      valgrind --tool=callgrind "--toggle-collect=main::{lambda*")

#include "base/core/Messages.h"
#include "base/core/V.h"
#include "app/forms/ShellController.h"
#include "base/forms/FrmMain.h"
#include "doubles/FakeSubsystems.h"
#include "doubles/ScriptedDialogs.h"
#include "measurement/core/StatisticsCalculator.h"
#include "platform/qt/PictureBox.h"
#include "curve/core/CurveView.h"
#include "platform/Dialogs.h"
#include "platform/qt/ImageSurface.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {
// Thread CPU time: on a machine shared with other work it shows what the drawing costs
// regardless of what else runs; the wall time shows what the user waits.
double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct Figures {
    std::vector<double> wall, cpu;
    QElapsedTimer t;
    double c0 = 0;
    void start() {
        c0 = cpuMs();
        t.start();
    }
    void stop() {
        wall.push_back(t.nsecsElapsed() / 1e6);
        cpu.push_back(cpuMs() - c0);
    }
    static double median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    void print(const char* what) {
        std::printf("%-44s wall median %8.3f ms  min %8.3f ms   cpu median %8.3f ms   (%zu runs)\n", what, median(wall),
                    *std::min_element(wall.begin(), wall.end()), median(cpu), wall.size());
    }
};
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FrmMain w;
    V v;
    ScriptedDialogs dialogs;
    Messages msg(dialogs, v);
    ImageSurface surface(w.picP1);
    CallLog calls;
    FakeParameter parameter(calls);
    StatisticsCalculator statistics(v);
    FakeSeriesFiles files(v, calls);
    FakeHauptfenster window(v, calls);
    // Only the drawing is measured: the window around the curve area stays as it is.
    HeadlessCurveView withoutWindow;
    CurveView view(v, msg, {parameter, statistics, files, window}, &surface, withoutWindow);

    // 10001 samples per channel, both within the limits, changing at every step.
    v.ObereGrenze = 100;
    v.UntereGrenze = -50;
    v.IntervallZeit = 1;
    v.StartSekunde = 8 * 3600;
    v.AnzMesswerte = 10000;
    for (int i = 0; i <= 10000; ++i) {
        v.Werte[0][i] = 40 + 30 * std::sin(i / 300.0) + (i % 7) * 0.3;
        v.Werte[1][i] = 10 + 20 * std::cos(i / 500.0) - (i % 5) * 0.4;
    }
    v.DateiOffen = true;
    v.Ziel = &surface;
    const QImage& img = w.picP1->image();
    std::printf("curve area %d x %d px, device pixel ratio %.1f\n", img.width(), img.height(), img.devicePixelRatio());

    auto fullRedraw = [&](const char* what, int runs) {
        Figures full;
        for (int r = 0; r < runs; ++r) {
            full.start();
            view.ShowKurve();
            w.picP1->image();   // the image is complete only when the painter is finished
            full.stop();
        }
        full.print(what);
    };
    // The window maximised on a 1920 x 1080 screen: the curve area takes the extra room.
    auto maximise = [&] {
        w.resize(1920, 1080 - 30);   // less a title bar
        w.show();
        QCoreApplication::processEvents();
        ApplyResize(w);   // the window's own resizing rule
        const QImage& large = w.picP1->image();
        std::printf("maximised: curve area %d x %d px\n", large.width(), large.height());
    };
    if (argc > 2 && QByteArray(argv[1]) == "--profile") {
        maximise();
        fullRedraw("full redraw maximised, 2 x 10001 samples", std::max(1, std::atoi(argv[2])));
        return 0;
    }

    fullRedraw("full redraw, 2 x 10001 samples", 15);
    if (argc > 1) w.picP1->image().save(QString::fromLocal8Bit(argv[1]));   // the picture, to look at

    // Each zoom level: redraw of the view around the cursor, timed from the level above.
    for (int level = 1;; ++level) {
        Figures z;
        bool reached = true;
        for (int r = 0; r < 9 && reached; ++r) {
            view.ShowKurve();
            v.CursorIndex = 5000;
            for (int k = 1; k < level; ++k) view.ZoomIn();
            const int before = v.AnzSichtbar;
            z.start();
            view.ZoomIn();
            w.picP1->image();
            z.stop();
            reached = v.AnzSichtbar != before;
        }
        if (!reached) break;
        char what[64];
        std::snprintf(what, sizeof what, "zoom in to %d steps (redraw + cursor)", v.AnzSichtbar);
        z.print(what);
    }

    // During a run: the frame once, then each measurement draws one segment per channel;
    // the event loop shows the image between two measurements.
    view.ShowKurve();
    Figures run;
    v.MessZaehler = 0;
    for (int i = 0; i < 2000; ++i) {
        run.start();
        view.DrawWert(0, v.Werte[0][i]);
        view.DrawWert(1, v.Werte[1][i]);
        w.picP1->image();
        run.stop();
        v.MessZaehler += 1;
    }
    run.print("one measurement during a run (2 x DrawWert)");

    maximise();
    fullRedraw("full redraw maximised, 2 x 10001 samples", 15);

    // A run of 10001 measurements drawn again after the curve area changed size: the frame
    // for the new size and every segment the run drew.
    view.ShowKurve();
    v.MessungLaeuft = true;
    for (int i = 0; i <= 10000; ++i) {
        v.MessZaehler = i;
        view.DrawWert(0, v.Werte[0][i]);
        view.DrawWert(1, v.Werte[1][i]);
    }
    v.MessZaehler = 10001;
    Figures runFigures;
    for (int r = 0; r < 15; ++r) {
        runFigures.start();
        view.RunCurveNew();
        w.picP1->image();
        runFigures.stop();
    }
    runFigures.print("run of 2 x 10001 drawn again, maximised");
    v.MessungLaeuft = false;
    return 0;
}

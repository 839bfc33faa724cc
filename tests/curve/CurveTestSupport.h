#pragma once
// Shared set-up of the curve tests: a test context with a recording surface as the curve
// area, a stand-in for the time labels that other code provides in the program, and a
// CurveUi that remembers what the view wrote into the window.

#include "curve/core/CurveView.h"
#include "doubles/FakeSubsystems.h"
#include "doubles/RecordingSurface.h"
#include "doubles/TestContext.h"

#include <QMap>
#include <QStringList>
#include <functional>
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

// The view's partners as fakes: the time labels in the form above, and hooks for what the
// parameter fields and the loader put into the shared state.
struct CurvePartners {
    struct RunStatistics : FakeStatistics {
        RunStatistics(const V& vv, CallLog& l) : FakeStatistics(l), v(vv) {}
        QString FormatZeit(int32_t t) override { return testFormatZeit(v, t); }
        const V& v;
    };
    struct Fields : FakeParameter {
        using FakeParameter::FakeParameter;
        void ReadParameter() override {
            FakeParameter::ReadParameter();
            if (onRead) onRead();
        }
        std::function<void()> onRead;
    };
    struct Files : FakeSeriesFiles {
        Files(V& vv, CallLog& l) : FakeSeriesFiles(vv, l) {
            // No series is open until a test says so.
            vv.DateiOffen = false;
            vv.BasisName.clear();
            vv.DatName.clear();
        }
        void LoadValues() override {
            FakeSeriesFiles::LoadValues();
            if (onLoad) onLoad();
        }
        std::function<void()> onLoad;
    };

    // Only counts the request to stop: the run's state stays as the test set it.
    struct Window : FakeHauptfenster {
        using FakeHauptfenster::FakeHauptfenster;
        void StopMessung() override { ++stops; }
        int stops = 0;
    };

    explicit CurvePartners(V& v) : statistics(v, log), parameter(log), files(v, log), window(v, log) {}
    CurveView::Partner partner() { return {parameter, statistics, files, window}; }

    CallLog log;
    RunStatistics statistics;
    Fields parameter;
    Files files;
    Window window;
    int& stops = window.stops;    // StopMessung calls
};

struct CurveFixture {
    TestContext t;
    V& v = t.v;
    CurvePartners partners{v};
    RecordingSurface screen{8124, 3000};
    // What the view put into the window.
    QString kanal[2];
    int channelWrites = 0;
    QString cursorPos, zoomText;
    bool curveEnabled = true;
    int tab = CurveView::GraphTab;
    QList<int> tabsShown;
    bool bandVisible = false;
    double bandLeft = 0, bandTop = 0, bandWidth = 0, bandHeight = 0;
    int busyOn = 0, busyOff = 0;
    // The window around the curve area: what the view puts there lands in the fields above.
    struct Ui : CurveUi {
        explicit Ui(CurveFixture& f) : f(f) {}
        void setChannelText(int ch, const QString& s) override { f.kanal[ch] = s; ++f.channelWrites; }
        void setCursorPos(const QString& s) override { f.cursorPos = s; }
        void setZoomText(const QString& s) override { f.zoomText = s; }
        void setCurveEnabled(bool on) override { f.curveEnabled = on; }
        void setBusy(bool on) override { on ? ++f.busyOn : ++f.busyOff; }
        int currentTab() const override { return f.tab; }
        void showTab(int i) override {
            f.tab = i;
            f.tabsShown << i;
        }
        void setPair(bool, const QString&, const QString&, const QString&) override {}
        void setBand(bool vis, double l, double tp, double w, double h) override {
            f.bandVisible = vis;
            f.bandLeft = l, f.bandTop = tp, f.bandWidth = w, f.bandHeight = h;
        }
        CurveFixture& f;
    } ui{*this};
    std::unique_ptr<CurveView> view;

    CurveFixture() {
        view = std::make_unique<CurveView>(v, t.msg, partners.partner(), &screen, ui);
        v.Ziel = &screen;
        v.ObereGrenze = 100;
        v.UntereGrenze = -50;
        v.IntervallZeit = 1;
        v.ZeitSchritt = 1;
    }

    // A stored series of n samples on both channels; the full redraw keeps what is in Werte.
    void series(int n, double interval = 1, int32_t startSekunde = 0) {
        v.clearValues();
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

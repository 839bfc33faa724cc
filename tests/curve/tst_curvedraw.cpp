// Layout, axes, labels and the channel polylines of the curve, drawn onto the
// recording surface.
#include "CurveTestSupport.h"

#include "base/core/DateValue.h"

#include <QtTest>

#include <map>

namespace {
const QColor Magenta(255, 0, 255);
const QColor Green(0, 128, 0);
const QColor Black(0, 0, 0);

// The curve's segments in one colour joined into stretches: each point is found by its
// place, with its stretch and its place in it.
struct Stretches {
    std::map<std::pair<double, double>, std::pair<int, int>> at;
    explicit Stretches(const QList<RecordingSurface::DrawnLine>& lines) {
        int stretch = -1, k = 0;
        QPointF end(qQNaN(), qQNaN());
        for (const auto& l : lines) {
            if (QPointF(l.x1, l.y1) != end) {
                ++stretch;
                k = 0;
                at[{l.x1, l.y1}] = {stretch, k++};
            }
            at[{l.x2, l.y2}] = {stretch, k++};
            end = QPointF(l.x2, l.y2);
        }
    }
};

// Per column of `width` twips the highest and lowest end of the segments.
std::map<int, std::pair<double, double>> columnExtremes(const QList<RecordingSurface::DrawnLine>& lines, double width) {
    std::map<int, std::pair<double, double>> out;
    for (const auto& l : lines)
        for (const QPointF p : {QPointF(l.x1, l.y1), QPointF(l.x2, l.y2)}) {
            auto [it, fresh] = out.try_emplace(int(std::floor(p.x() / width)), p.y(), p.y());
            it->second = {std::min(it->second.first, p.y()), std::max(it->second.second, p.y())};
        }
    return out;
}

QStringList valueLabels(const RecordingSurface& s) {
    // The eleven value labels are the first texts of a frame.
    return s.textList().mid(0, 11);
}
}  // namespace

class TstCurveDraw : public QObject {
    Q_OBJECT
private slots:
    void layout_data() {
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("bottom");
        QTest::addColumn<int>("kurveHoehe");
        QTest::addColumn<int>("zeitAchseY");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("range spans zero") << 100.0 << -50.0 << 2550 << 1820
            << QStringList{" 100", " 85", " 70", " 55", " 40", " 25", " 10", "-5", "-20", "-35", "-50"};
        QTest::newRow("lower limit zero: shortened, axis at bottom") << 100.0 << 0.0 << 2310 << 2430
            << QStringList{" 100", " 90", " 80", " 70", " 60", " 50", " 40", " 30", " 20", " 10", " 0"};
        QTest::newRow("wholly below zero: axis at bottom") << -10.0 << -50.0 << 2550 << 2670
            << QStringList{"-10", "-14", "-18", "-22", "-26", "-30", "-34", "-38", "-42", "-46", "-50"};
        QTest::newRow("tenths without leading zero") << 1.0 << 0.0 << 2310 << 2430
            << QStringList{" 1", " .9", " .8", " .7", " .6", " .5", " .4", " .3", " .2", " .1", " 0"};
    }
    void layout() {
        QFETCH(double, top);
        QFETCH(double, bottom);
        QFETCH(int, kurveHoehe);
        QFETCH(int, zeitAchseY);
        QFETCH(QStringList, labels);
        CurveFixture f;
        f.v.ObereGrenze = top;
        f.v.UntereGrenze = bottom;
        f.v.AnzSichtbar = 100;
        f.view->DrawAchsen();
        QCOMPARE(f.v.Einheit, 30);
        QCOMPARE(f.v.KurveLinks, 450);
        QCOMPARE(f.v.KurveOben, 120);
        QCOMPARE(f.v.KurveHoehe, kurveHoehe);
        QCOMPARE(f.v.KurveBreite, 8124 - 36 * 30);
        QCOMPARE(f.v.ZeitAchseY, zeitAchseY);
        QCOMPARE(f.v.YFaktor, kurveHoehe / (top - bottom));
        QCOMPARE(f.v.XFaktor, (8124 - 36 * 30) / 100.0);
        QCOMPARE(valueLabels(f.screen), labels);

        // Frame: value axis, eleven ticks, time axis; all black and solid.
        const auto& l = f.screen.lines;
        QCOMPARE(l[0].x1, 450.0);
        QCOMPARE(l[0].y1, 120.0);
        QCOMPARE(l[0].y2, 120.0 + kurveHoehe);
        QCOMPARE(l[11].y1, 120.0 + kurveHoehe);   // last tick on the bottom edge
        QCOMPARE(l[12].x1, 450.0 - 120);          // time axis from 4 units left of the plot
        QCOMPARE(l[12].x2, 450.0 - 120 + 8124 - 900);
        QCOMPARE(l[12].y1, double(zeitAchseY));
        for (int i = 0; i < 13; ++i) {
            QCOMPARE(l[i].colour, Black);
            QCOMPARE(l[i].style, 0);
        }
        // The first label right-aligned 4 units left of its tick, vertically centred.
        const auto& t0 = f.screen.texts[0];
        QCOMPARE(t0.x, 450 - 100.0 * labels[0].size() - 120);
        QCOMPARE(t0.y, 120.0 - 100);
    }

    void printLayout() {
        CurveFixture f;
        RecordingSurface printer(11000, 9000);
        printer.colorMode = 1;
        f.v.Ziel = &printer;
        f.v.DruckModus = true;
        f.v.DruckZeilen = 6;
        f.v.AnzSichtbar = 10;
        f.view->DrawAchsen();
        QCOMPARE(f.v.Einheit, 30);          // a third of the page height
        QCOMPARE(f.v.KurveLinks, 600);
        QCOMPARE(f.v.KurveOben, 6 * 200);   // below the description lines
        QCOMPARE(f.v.KurveHoehe, 2550);
        QVERIFY(f.screen.calls.isEmpty());  // nothing drawn on the curve area
    }

    void timeAxis() {
        CurveFixture f;
        f.v.AnzSichtbar = 100;
        f.v.ZeitSchritt = 1;
        f.v.ZeitAchseStart = 3600;
        f.v.StartDatum = DateValue::DateSerial(2026, 12, 15);
        f.view->DrawAchsen();
        const QStringList texts = f.screen.textList().mid(11);
        QCOMPARE(texts, (QStringList{"01:00:00", "15.12.26", "01:00:20", "01:00:40", "01:01:00", "01:01:20", "01:01:40"}));
        // Five dotted grid lines at the divisions, the pen solid again after each.
        QList<double> grid;
        for (const auto& l : f.screen.lines)
            if (l.style == 2) grid << l.x1;
        const int b = f.v.KurveBreite;   // 7044
        QCOMPARE(grid, (QList<double>{450.0 + qRound(b / 5.0), 450.0 + qRound(2 * b / 5.0), 450.0 + qRound(3 * b / 5.0),
                                      450.0 + qRound(4 * b / 5.0), 450.0 + b}));
        QCOMPARE(f.screen.DrawStyle(), 0);
        // First label left-aligned at the axis, later ones centred on their division.
        QCOMPARE(f.screen.texts[11].x, 450.0);
        QCOMPARE(f.screen.texts[11].y, 1820.0 + 15);
        QCOMPARE(f.screen.texts[12].y, 1820.0 + 200);
        QCOMPARE(f.screen.texts[13].x, grid[0] - 400);
    }

    void dayChangeLabels() {
        CurveFixture f;
        f.v.AnzSichtbar = 10;
        f.v.ZeitSchritt = 60;                       // divisions every 2 minutes
        f.v.ZeitAchseStart = 86400 + 23 * 3600 + 58 * 60;   // second day, 23:58
        f.v.StartDatum = DateValue::DateSerial(2026, 12, 15);
        f.view->DrawAchsen();
        const QStringList texts = f.screen.textList().mid(11);
        QCOMPARE(texts, (QStringList{"23:58", "16.12.26", "00:00", "17.12.26", "00:02", "00:04", "00:06", "00:08"}));
        // The date of a later division stands under its centred time label.
        QCOMPARE(f.screen.texts[14].x, f.screen.texts[13].x);
        QCOMPARE(f.screen.texts[14].y, f.v.ZeitAchseY + 200.0);
    }

    // Values on or beyond a limit end no segment but start the next one; values above
    // the upper limit sit on the top edge, values below the lower limit below the plot.
    void joiningRule() {
        CurveFixture f;
        f.v.AnzSichtbar = 8;
        f.view->DrawAchsen();
        f.screen.reset();
        const QList<double> values{20, 100, 30, 120, 40, -80, 10, -50};
        for (int i = 0; i < values.size(); ++i) {
            f.v.MessZaehler = i;
            f.view->DrawWert(0, values[i]);
        }
        auto y = [](double w) { return std::round(std::max(100 - w, 0.0) * 17 + 120); };
        auto x = [&](int i) { return i * f.v.XFaktor + 450; };
        const auto segs = f.screen.linesIn(Magenta);
        // 20 -> 100 not drawn (on the limit); 100 -> 30 drawn; 30 -> 120 not drawn;
        // 120 (top edge) -> 40 drawn; 40 -> -80 not drawn; -80 (below) -> 10 drawn; 10 -> -50 not drawn.
        QCOMPARE(segs.size(), 3);
        const QList<QPair<int, int>> pairs{{1, 2}, {3, 4}, {5, 6}};
        for (int k = 0; k < 3; ++k) {
            const int a = pairs[k].first, b = pairs[k].second;
            QCOMPARE(segs[k].x1, x(a));
            QCOMPARE(segs[k].y1, y(values[a]));
            QCOMPARE(segs[k].x2, x(b));
            QCOMPARE(segs[k].y2, y(values[b]));
        }
        QCOMPARE(y(120), 120.0);                  // top edge
        QVERIFY(y(-80) > 120 + 2550);             // below the plot
        QCOMPARE(f.v.LetztesY[0], int(y(-50)));   // the last value is remembered even undrawn
    }

    void firstPointDrawsNothingAndMissingValueIsIgnored() {
        CurveFixture f;
        f.v.AnzSichtbar = 8;
        f.view->DrawAchsen();
        f.screen.reset();
        f.v.MessZaehler = 0;
        f.view->DrawWert(1, 20);
        QVERIFY(f.screen.lines.isEmpty());
        QCOMPARE(f.v.LetztesX[1], 450.0);
        f.v.MessZaehler = 1;
        const int before = f.screen.calls.size();
        f.view->DrawWert(1, KEIN_WERT);
        QCOMPARE(f.screen.calls.size(), before);
        QCOMPARE(f.v.LetztesX[1], 450.0);
        f.view->DrawWert(1, 25);
        QCOMPARE(f.screen.linesIn(Green).size(), 1);
    }

    void pens_data() {
        QTest::addColumn<bool>("print");
        QTest::addColumn<int>("colorMode");
        QTest::addColumn<int>("width1");
        QTest::addColumn<int>("width2");
        QTest::addColumn<int>("style2");
        QTest::newRow("screen") << false << 2 << 2 << 2 << 0;
        QTest::newRow("colour printer") << true << 2 << 1 << 1 << 0;
        QTest::newRow("monochrome printer") << true << 1 << 2 << 1 << 3;
    }
    void pens() {
        QFETCH(bool, print);
        QFETCH(int, colorMode);
        QFETCH(int, width1);
        QFETCH(int, width2);
        QFETCH(int, style2);
        CurveFixture f;
        f.screen.colorMode = colorMode;
        f.v.DruckModus = print;
        f.v.AnzSichtbar = 4;
        f.view->DrawAchsen();
        for (int i = 0; i < 2; ++i) {
            f.v.MessZaehler = i;
            f.view->DrawWert(0, 20 + i);
            f.view->DrawWert(1, 10 + i);
        }
        const auto k1 = f.screen.linesIn(Magenta);
        const auto k2 = f.screen.linesIn(Green);
        QCOMPARE(k1.size(), 1);
        QCOMPARE(k2.size(), 1);
        QCOMPARE(k1[0].width, width1);
        QCOMPARE(k1[0].style, 0);
        QCOMPARE(k2[0].width, width2);
        QCOMPARE(k2[0].style, style2);
        QCOMPARE(f.screen.DrawStyle(), 0);
        QCOMPARE(f.screen.DrawWidth(), 1);
    }

    void drawKurveStopsWhereBothChannelsLackAValue() {
        CurveFixture f;
        f.series(10);
        f.v.Werte[1][2] = KEIN_WERT;   // one channel missing: drawing goes on
        f.v.Werte[0][5] = KEIN_WERT;
        f.v.Werte[1][5] = KEIN_WERT;   // both missing: drawing ends here
        f.v.AnzSichtbar = 10;
        f.v.SichtStart = 0;
        f.view->DrawKurve();
        // Channel 1: 0..4 give 4 segments; channel 2 skips index 2 and joins 1 -> 3 from
        // its last point: 0-1, 1-3, 3-4.
        QCOMPARE(f.screen.linesIn(Magenta).size(), 4);
        QCOMPARE(f.screen.linesIn(Green).size(), 3);
        QCOMPARE(f.v.MessZaehler, 5.0);
        QCOMPARE(f.busyOn, 1);
        QCOMPARE(f.busyOff, 1);
    }

    // A view with many positions to one pixel column of its surface is drawn as polylines
    // through each column's first, highest, lowest and last point: the same joins as value
    // by value (limits, missing values, the end where both channels lack one, a channel
    // starting from its last point), the same extremes per column, the same last points.
    // A monochrome printer keeps every segment (its dash pattern starts with each one).
    void columnWiseKeepsTheJoins_data() {
        QTest::addColumn<bool>("print");
        QTest::addColumn<int>("colorMode");
        QTest::addColumn<bool>("byColumn");
        QTest::addColumn<int>("width");
        QTest::newRow("screen") << false << 2 << true << 2;
        QTest::newRow("colour printer") << true << 2 << true << 1;
        QTest::newRow("monochrome printer") << true << 1 << false << 1;
    }
    void columnWiseKeepsTheJoins() {
        QFETCH(bool, print);
        QFETCH(int, colorMode);
        QFETCH(bool, byColumn);
        QFETCH(int, width);
        const double column = 1000;   // 8.5 positions per column
        auto draw = [&](double pixelColumn) {
            auto f = std::make_unique<CurveFixture>();
            f->series(61);
            for (int i = 0; i < 61; ++i) {
                f->v.Werte[0][i] = 40 + 50 * std::sin(i * 1.3);   // reaches past the upper limit
                f->v.Werte[1][i] = 10 + 30 * std::cos(i * 0.7) - (i % 5 == 0 ? 70 : 0);   // and below the lower
            }
            for (int i : {3, 4, 20, 33}) f->v.Werte[0][i] = KEIN_WERT;
            f->v.Werte[0][25] = 100;    // on the limit
            f->v.Werte[1][0] = KEIN_WERT;   // channel 2 starts from where it was left
            f->v.Werte[0][55] = f->v.Werte[1][55] = KEIN_WERT;   // the end
            f->v.LetztesX[1] = 600;
            f->v.LetztesY[1] = 700;
            f->screen.colorMode = colorMode;
            f->screen.pixelColumnWidth = pixelColumn;
            f->v.DruckModus = print;
            f->v.AnzSichtbar = 60;
            f->v.SichtStart = 0;
            f->view->DrawKurve();
            return f;
        };
        const auto all = draw(0);
        const auto columns = draw(column);
        QCOMPARE(columns->v.MessZaehler, 55.0);
        QCOMPARE(columns->v.LetztesX, all->v.LetztesX);
        QCOMPARE(columns->v.LetztesY, all->v.LetztesY);
        QCOMPARE(columns->screen.ForeColor(), Green);
        QCOMPARE(columns->screen.DrawStyle(), 0);
        QCOMPARE(columns->screen.DrawWidth(), 1);
        for (const QColor& colour : {Magenta, Green}) {
            const auto a = all->screen.linesIn(colour), b = columns->screen.linesIn(colour);
            if (!byColumn) {
                QCOMPARE(b.size(), a.size());
                continue;
            }
            QVERIFY2(b.size() < a.size(), qPrintable(QStringLiteral("%1 of %2").arg(b.size()).arg(a.size())));
            const Stretches s(a);
            for (const auto& l : b) {
                QCOMPARE(l.width, width);
                QCOMPARE(l.style, 0);
                const auto p = s.at.find({l.x1, l.y1}), q = s.at.find({l.x2, l.y2});
                QVERIFY2(p != s.at.end() && q != s.at.end(), "a point of the values");
                QCOMPARE(p->second.first, q->second.first);   // within one stretch
                QVERIFY(p->second.second < q->second.second);
            }
            QCOMPARE(columnExtremes(b, column), columnExtremes(a, column));
            QCOMPARE(Stretches(b).at.rbegin()->second.first, s.at.rbegin()->second.first);   // as many stretches
        }
        // Channel 2's first segment comes from where it was left.
        const auto green = columns->screen.linesIn(Green);
        QCOMPARE(QPointF(green[0].x1, green[0].y1), QPointF(600, 700));
    }

    void drawKurveDrawsTheView() {
        CurveFixture f;
        f.series(100);
        f.v.AnzSichtbar = 25;
        f.v.SichtStart = 40;
        f.view->DrawKurve();
        const auto k1 = f.screen.linesIn(Magenta);
        QCOMPARE(k1.size(), 25);   // positions 0..25 of the view
        QCOMPARE(k1.first().x1, 450.0);
        QCOMPARE(k1.first().y1, std::round((100 - f.v.Werte[0][40]) * 17 + 120));
        QCOMPARE(k1.last().x2, 450.0 + f.v.KurveBreite);
    }

    void showKurveResetsTheViewAndReloads() {
        CurveFixture f;
        const QStringList& called = f.partners.log.log;
        f.partners.parameter.onRead = [&] {
            f.v.AnzMesswerte = 50;
            f.v.IntervallZeit = 2;
            f.v.StartSekunde = 7200;
        };
        f.partners.files.onLoad = [&] {
            for (int i = 0; i < 50; ++i) f.v.Werte[0][i] = f.v.Werte[1][i] = 10;
        };
        f.v.ZoomFaktor = 8;
        f.v.ZoomStufe = 3;
        f.v.SichtStart = 30;
        f.v.CursorX = 900;
        f.v.CursorIndex = 17;
        f.view->ShowKurve();
        QCOMPARE(called, (QStringList{"ReadParameter", "ResetStatistik", "LoadValues"}));
        QCOMPARE(f.v.ZeitSchritt, 2.0);
        QCOMPARE(f.v.AnzSichtbar, 50);
        QCOMPARE(f.v.ZeitAchseStart, 7200);
        QCOMPARE(f.v.ZoomFaktor, 1);
        QCOMPARE(f.v.ZoomStufe, 0);
        QCOMPARE(f.v.SichtStart, 0);
        QCOMPARE(f.v.CursorX, 0.0f);
        QCOMPARE(f.v.CursorIndex, 17);   // the cursor index survives a redraw
        QCOMPARE(f.zoomText, QString("1"));
        QCOMPARE(f.screen.linesIn(Magenta).size(), 49);
        QCOMPARE(f.screen.textList().mid(11, 2), (QStringList{"02:00:00", "30.12.99"}));
    }

    void displayCommand_data() {
        QTest::addColumn<bool>("running");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("wait");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("drawn");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("series shown") << false << 20 << false << true << QString() << true << true;
        QTest::newRow("no values") << false << 0 << false << true << "Die Datei enthält keine Messwerte" << false << false;
        QTest::newRow("timed start armed, no values yet") << false << 0 << true << true << QString() << true << true;
        QTest::newRow("no series open") << false << 20 << false << false << "Kein Dateiname eingegeben" << false << true;
        QTest::newRow("ignored during a run") << true << 20 << false << true << QString() << false << true;
    }
    void displayCommand() {
        QFETCH(bool, running);
        QFETCH(int, count);
        QFETCH(bool, wait);
        QFETCH(bool, open);
        QFETCH(QString, message);
        QFETCH(bool, drawn);
        QFETCH(bool, enabled);
        CurveFixture f;
        f.series(count);
        f.v.MessungLaeuft = running;
        f.v.WarteAufStartZeit = wait;
        f.v.DateiOffen = open;
        f.tab = 0;
        RecordingSurface printer;
        f.v.Ziel = &printer;   // left over from a print: the command draws on the curve area
        f.v.DruckModus = true;
        f.kanal[0] = QStringLiteral("old");
        f.view->DrawCurve();
        QCOMPARE(f.t.dialogs.boxes.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) QCOMPARE(f.t.dialogs.boxes[0].text, message);
        QCOMPARE(f.curveEnabled, enabled);
        QCOMPARE(f.screen.count("Clear"), running ? 0 : drawn ? 2 : 1);       // ClearKurve, then the frame
        QCOMPARE(f.kanal[0], running ? QString("old") : QString());
        if (drawn) {
            QCOMPARE(f.v.Ziel, &f.screen);
            QVERIFY(!f.v.DruckModus);
            QCOMPARE(f.tabsShown, QList<int>{CurveView::GraphTab});
        } else {
            QVERIFY(f.tabsShown.isEmpty());
        }
        QVERIFY(printer.calls.isEmpty());
    }

    // Showing the "Grafik" page runs the display command again; it redraws once only.
    void displayCommandFromTabHookDrawsOnce() {
        CurveFixture f;
        f.series(20);
        f.tab = 0;
        int clears = 0;
        CurveView* shown = nullptr;
        struct Ui : CurveFixture::Ui {
            Ui(CurveFixture& f, CurveView*& shown) : CurveFixture::Ui(f), shown(shown) {}
            void showTab(int) override { shown->DrawCurve(); }
            CurveView*& shown;
        } ui(f, shown);
        CurveView view(f.v, f.t.msg, f.partners.partner(), &f.screen, ui);
        shown = &view;
        view.DrawCurve();
        clears = f.screen.count("Clear");
        QCOMPARE(clears, 2);
    }

    // A step that has no result is skipped: equal limits or an empty view must not crash
    // and keep the previous scale factors.
    void degenerateLayoutKeepsFactors() {
        CurveFixture f;
        f.v.AnzSichtbar = 10;
        f.view->DrawAchsen();
        const double x = f.v.XFaktor, y = f.v.YFaktor;
        f.v.AnzSichtbar = 0;
        f.v.ObereGrenze = f.v.UntereGrenze = 20;
        f.view->DrawAchsen();
        QCOMPARE(f.v.XFaktor, x);
        QCOMPARE(f.v.YFaktor, y);
        QCOMPARE(f.screen.textList().size(), 2 * 11 + 2 * 7);
    }
};

QTEST_GUILESS_MAIN(TstCurveDraw)
#include "tst_curvedraw.moc"

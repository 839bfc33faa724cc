// Cursor, zoom, paging and the drag selection on the recording surface.
#include "CurveTestSupport.h"
#include "curve/core/CursorPair.h"

#include <QtTest>

namespace {
const QColor White(255, 255, 255);

// A full redraw of a stored series of n values.
void shown(CurveFixture& f, int n, double interval = 1, int32_t start = 0) {
    f.series(n, interval, start);
    f.view->ShowKurve();
}

double xOf(const CurveFixture& f, double index) { return (index - f.v.SichtStart) * f.v.XFaktor + f.v.KurveLinks; }
}  // namespace

class TstCurveNav : public QObject {
    Q_OBJECT
private slots:
    void zoomSequence() {
        CurveFixture f;
        shown(f, 100, 2, 3600);
        f.v.CursorIndex = 50;
        const QList<int> steps{50, 25, 12, 6}, factors{2, 4, 8, 16};
        for (int i = 0; i < 4; ++i) {
            f.view->ZoomIn();
            QCOMPARE(f.v.AnzSichtbar, steps[i]);
            QCOMPARE(f.v.ZoomFaktor, factors[i]);
            QCOMPARE(f.zoomText, QString::number(factors[i]));
            QCOMPARE(f.v.ZoomStufe, i + 1);
            QCOMPARE(f.v.ZeitAchseStart, int32_t(f.v.SichtStart * 2 + 3600));
        }
        QCOMPARE(f.v.SichtStart, 47);   // Integer(50 - 6/2)
        f.view->ZoomIn();               // 6 < 8: nothing
        QCOMPARE(f.v.AnzSichtbar, 6);
        QCOMPARE(f.v.ZoomFaktor, 16);
        const QList<int> back{12, 24, 48, 96}, backFactors{8, 4, 2, 1};
        for (int i = 0; i < 4; ++i) {
            f.view->ZoomOut();
            QCOMPARE(f.v.AnzSichtbar, back[i]);
            QCOMPARE(f.v.ZoomFaktor, backFactors[i]);
            QCOMPARE(f.zoomText, QString::number(backFactors[i]));
        }
        const int clears = f.screen.count("Clear");
        f.view->ZoomOut();              // no zoom-in left to undo
        QCOMPARE(f.v.AnzSichtbar, 96);
        QCOMPARE(f.v.ZoomStufe, 0);
        QCOMPARE(f.screen.count("Clear"), clears);
    }

    void zoomKeepsTheViewInsideTheSeries_data() {
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QList<int>>("starts");   // after in, in, out, out
        QTest::newRow("cursor near the start") << 3 << QList<int>{0, 0, 0, 0};
        // Out from 25 to 50 steps around 95 would end at 120: shifted back to end at 100.
        QTest::newRow("cursor near the end") << 95 << QList<int>{70, 82, 50, 0};
    }
    void zoomKeepsTheViewInsideTheSeries() {
        QFETCH(int, cursor);
        QFETCH(QList<int>, starts);
        CurveFixture f;
        shown(f, 100);
        f.v.CursorIndex = cursor;
        QList<int> got;
        f.view->ZoomIn();
        got << f.v.SichtStart;
        f.view->ZoomIn();
        got << f.v.SichtStart;
        f.view->ZoomOut();
        got << f.v.SichtStart;
        f.view->ZoomOut();
        got << f.v.SichtStart;
        QCOMPARE(got, starts);
    }

    void cursorLineAndFields() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        CurveFixture f;
        shown(f, 100, 1, 3600);
        f.v.Werte[0][10] = 21.5;
        f.v.Werte[1][20] = KEIN_WERT;
        f.screen.reset();
        f.v.CursorIndex = 10;
        f.view->ShowCursor();
        QCOMPARE(f.screen.lines.size(), 1);
        const auto a = f.screen.lines[0];
        QCOMPARE(a.x1, double(float(xOf(f, 10))));
        QCOMPARE(a.x2, a.x1);
        QCOMPARE(a.y1, double(f.v.KurveOben));
        QCOMPARE(a.y2, double(f.v.KurveOben + f.v.KurveHoehe));
        QCOMPARE(a.colour, White);
        QCOMPARE(a.mode, 7);
        QCOMPARE(a.style, 3);
        QCOMPARE(f.screen.DrawMode(), 13);
        QCOMPARE(f.screen.DrawStyle(), 0);
        QCOMPARE(f.kanal[0], QString("21,5"));
        QCOMPARE(f.kanal[1], QString("-13"));
        QCOMPARE(f.cursorPos, QString("01:00:10"));
        QCOMPARE(f.v.ZeitAktuell, 3610);

        // Moving it draws the old line again (erasing it) and then the new one.
        f.v.CursorIndex = 20;
        f.view->ShowCursor();
        QCOMPARE(f.screen.lines.size(), 3);
        QCOMPARE(f.screen.lines[1].x1, a.x1);
        QCOMPARE(f.screen.lines[1].mode, 7);
        QCOMPARE(f.screen.lines[2].x1, double(float(xOf(f, 20))));
        QCOMPARE(f.kanal[0], QString("20"));
        QCOMPARE(f.kanal[1], QString());   // no value: the field stays empty
        QLocale::setDefault(QLocale::c());
    }

    // The cursor pair: what its fields read off the series between the two cursors.
    void cursorPairDifferences_data() {
        QTest::addColumn<double>("interval");
        QTest::addColumn<bool>("celsius");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QString>("dt");
        QTest::addColumn<QString>("dT");
        QTest::addColumn<QString>("rate");
        // Kanal 1: 20 + (i % 10); Kanal 2: -10 - (i % 7); sample 5 of Kanal 2 has no value.
        QTest::newRow("heating, 90 s apart") << 10.0 << true << 1 << 10 << "0:01:30" << "-1,0 / -2,0 K" << "-0,67 / -1,33 K/min";
        QTest::newRow("second cursor before") << 60.0 << true << 9 << 3 << "-0:06:00" << "-6,0 / -1,0 K" << "1,00 / 0,17 K/min";
        QTest::newRow("same sample") << 1.0 << true << 4 << 4 << "0:00:00" << "0,0 / 0,0 K" << "- / - K/min";
        QTest::newRow("a channel without value") << 0.5 << false << 2 << 5 << "0:00:01,5" << "3,0 / - °F" << "120,00 / - °F/min";
        QTest::newRow("hours") << 3600.0 << true << 0 << 30 << "30:00:00" << "0,0 / -2,0 K" << "0,00 / 0,00 K/min";   // no "-0,00"
    }
    void cursorPairDifferences() {
        QFETCH(double, interval);
        QFETCH(bool, celsius);
        QFETCH(int, a);
        QFETCH(int, b);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        CurveFixture f;
        f.series(40, interval);
        f.v.Werte[1][5] = KEIN_WERT;
        f.v.ZeitSchritt = interval;
        f.v.Celsius = celsius;
        const CursorPair p = CursorPairDifference(f.v, a, b);
        QLocale::setDefault(QLocale::c());
        QTEST(p.dt, "dt");
        QTEST(p.dT, "dT");
        QTEST(p.rate, "rate");
    }

    // Shift+click and Shift+arrows set and move the second cursor (dotted, XOR), its
    // fields follow both cursors, Esc takes it away when no run is on, a redraw brings
    // its line back, and a print shows neither cursor.
    void cursorPair() {
        CurveFixture f;
        bool pairVisible = false;
        QString dt;
        struct Ui : CurveFixture::Ui {
            Ui(CurveFixture& f, bool& visible, QString& dt) : CurveFixture::Ui(f), visible(visible), dt(dt) {}
            int currentTab() const override { return CurveView::GraphTab; }
            void setPair(bool vis, const QString& t, const QString&, const QString&) override {
                visible = vis;
                dt = t;
            }
            bool& visible;
            QString& dt;
        } ui(f, pairVisible, dt);
        CurveView view(f.v, f.t.msg, f.partners.partner(), &f.screen, ui);
        f.series(100, 1);
        view.ShowKurve();
        QVERIFY(!pairVisible);
        f.v.CursorIndex = 10;
        view.ShowCursor();
        f.screen.reset();

        view.MouseDown(CurveView::LeftButton, xOf(f, 40), 500, true);   // Shift+click
        QCOMPARE(f.v.CursorIndex2, 40);
        QCOMPARE(f.v.CursorIndex, 10);   // the first cursor stays
        QCOMPARE(f.screen.lines.size(), 1);
        QCOMPARE(f.screen.lines[0].x1, double(float(xOf(f, 40))));
        QCOMPARE(f.screen.lines[0].mode, 7);
        QCOMPARE(f.screen.lines[0].style, 2);   // dotted, unlike the first cursor
        QVERIFY(pairVisible);
        QCOMPARE(dt, QString("0:00:30"));

        view.KeyDown(CurveKey::FromQtKey(Qt::Key_Right, Qt::ShiftModifier));
        QCOMPARE(f.v.CursorIndex2, 41);
        QCOMPARE(f.screen.lines.size(), 3);   // the old line erased, the new one drawn
        QCOMPARE(dt, QString("0:00:31"));
        view.KeyDown(CurveKey::FromQtKey(Qt::Key_Left, Qt::NoModifier));   // the first cursor moves
        QCOMPARE(f.v.CursorIndex, 9);
        QCOMPARE(dt, QString("0:00:32"));

        // The right button sets it too while the curve is not zoomed in.
        view.MouseDown(CurveView::RightButton, xOf(f, 5), 500);
        QCOMPARE(f.v.CursorIndex2, 5);

        // A full redraw clears the area; the second cursor's line comes back.
        f.screen.reset();
        view.DrawKurve();
        QCOMPARE(f.screen.linesIn(White).size(), 1);
        QCOMPARE(f.v.CursorX2, float(xOf(f, 5)));

        // During a run Esc stops the run and keeps the pair; without a run it clears it.
        f.v.MessungLaeuft = true;
        view.KeyPress(CurveKey::Escape);
        QCOMPARE(f.partners.stops, 1);
        QCOMPARE(f.v.CursorIndex2, 5);
        f.v.MessungLaeuft = false;
        f.screen.reset();
        view.KeyPress(CurveKey::Escape);
        QCOMPARE(f.partners.stops, 1);
        QCOMPARE(f.v.CursorIndex2, -1);
        QCOMPARE(f.screen.lines.size(), 1);   // its line drawn once more: erased
        QVERIFY(!pairVisible);
    }

    void cursorThatCannotBeShownChangesNothing_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("running");
        QTest::newRow("negative index") << -3 << false;
        QTest::newRow("beyond the series") << 101 << false;
        QTest::newRow("outside the zoomed view") << 90 << false;
        QTest::newRow("during a run") << 30 << true;
    }
    void cursorThatCannotBeShownChangesNothing() {
        QFETCH(int, index);
        QFETCH(bool, running);
        CurveFixture f;
        shown(f, 100);
        f.v.CursorIndex = 20;
        f.view->ZoomIn();   // view 0..50
        f.screen.reset();
        const float x = f.v.CursorX;
        f.cursorPos = QStringLiteral("unchanged");
        const int writes = f.channelWrites;
        f.v.CursorIndex = index;
        f.v.MessungLaeuft = running;
        f.view->ShowCursor();
        QVERIFY(f.screen.lines.isEmpty());
        QCOMPARE(f.v.CursorX, x);
        QCOMPARE(f.channelWrites, writes);
        QCOMPARE(f.cursorPos, QString("unchanged"));
    }

    void arrowKeysStopAtTheEnds() {
        CurveFixture f;
        shown(f, 100);
        f.v.CursorIndex = 2;
        for (int i = 0; i < 3; ++i) f.view->KeyDown(CurveKey::Left);
        QCOMPARE(f.v.CursorIndex, 1);
        f.v.CursorIndex = 98;
        for (int i = 0; i < 3; ++i) f.view->KeyDown(CurveKey::Right);
        QCOMPARE(f.v.CursorIndex, 99);
    }

    void arrowKeysPage_data() {
        QTest::addColumn<int>("sichtStart");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("newStart");
        QTest::addColumn<bool>("redrawn");
        QTest::newRow("right on the last step pages forward") << 0 << 25 << CurveKey::Right << 25 << true;
        QTest::newRow("right inside the view") << 0 << 24 << CurveKey::Right << 0 << false;
        QTest::newRow("forward stops at the end of the series") << 60 << 85 << CurveKey::Right << 75 << true;
        QTest::newRow("left before the view pages back") << 25 << 25 << CurveKey::Left << 0 << true;
        QTest::newRow("back stops at the start") << 10 << 10 << CurveKey::Left << 0 << true;
        QTest::newRow("left inside the view") << 25 << 30 << CurveKey::Left << 25 << false;
    }
    void arrowKeysPage() {
        QFETCH(int, sichtStart);
        QFETCH(int, cursor);
        QFETCH(int, key);
        QFETCH(int, newStart);
        QFETCH(bool, redrawn);
        CurveFixture f;
        shown(f, 100, 2, 600);
        f.v.CursorIndex = 50;
        f.view->ZoomIn();
        f.view->ZoomIn();
        QCOMPARE(f.v.AnzSichtbar, 25);
        f.v.SichtStart = sichtStart;
        f.v.CursorIndex = cursor;
        f.screen.reset();
        f.view->KeyDown(key);
        QCOMPARE(f.v.SichtStart, newStart);
        QCOMPARE(f.screen.count("Clear"), redrawn ? 1 : 0);
        if (redrawn) QCOMPARE(f.v.ZeitAchseStart, int32_t(newStart * 2 + 600));
        // The cursor line is drawn in the (new) view.
        QVERIFY(!f.screen.linesIn(White).isEmpty());
        QCOMPARE(f.screen.linesIn(White).last().x1, double(float(xOf(f, f.v.CursorIndex))));
    }

    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("running");
        QTest::addColumn<int>("anzSichtbar");
        QTest::newRow("keypad plus") << CurveKey::PadPlus << 6 << false << 50;
        QTest::newRow("main plus") << CurveKey::Plus << 6 << false << 50;
        QTest::newRow("keypad minus") << CurveKey::PadMinus << 6 << false << 200;
        QTest::newRow("main minus") << CurveKey::Minus << 6 << false << 200;
        QTest::newRow("other page") << CurveKey::Plus << 0 << false << 100;
        QTest::newRow("during a run") << CurveKey::Plus << 6 << true << 100;
    }
    void keys() {
        QFETCH(int, key);
        QFETCH(int, tab);
        QFETCH(bool, running);
        QFETCH(int, anzSichtbar);
        CurveFixture f;
        shown(f, 200);
        f.v.CursorIndex = 100;
        f.view->ZoomIn();   // 100 steps, so that minus has something to undo
        f.tab = tab;
        f.v.MessungLaeuft = running;
        f.view->KeyDown(key);
        QCOMPARE(f.v.AnzSichtbar, anzSichtbar);
    }

    void qtKeys() {
        QCOMPARE(CurveKey::FromQtKey(Qt::Key_Plus, Qt::KeypadModifier), CurveKey::PadPlus);
        QCOMPARE(CurveKey::FromQtKey(Qt::Key_Plus, 0), CurveKey::Plus);
        QCOMPARE(CurveKey::FromQtKey(Qt::Key_Equal, 0), CurveKey::Plus);
        QCOMPARE(CurveKey::FromQtKey(Qt::Key_Minus, Qt::KeypadModifier), CurveKey::PadMinus);
        QCOMPARE(CurveKey::FromQtKey(Qt::Key_Minus, 0), CurveKey::Minus);
        QCOMPARE(CurveKey::FromQtKey(Qt::Key_Right, Qt::KeypadModifier), CurveKey::Right);
        QCOMPARE(CurveKey::FromQtKey(Qt::Key_A, 0), 0);
    }

    void escapeStopsTheRun_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("curve page, no run") << 6 << false << false;
        QTest::newRow("other page") << 2 << false << true;
        QTest::newRow("during a run") << 6 << true << true;
    }
    void escapeStopsTheRun() {
        QFETCH(int, tab);
        QFETCH(bool, running);
        QFETCH(bool, stopped);
        CurveFixture f;
        const int& stops = f.partners.stops;
        f.tab = tab;
        f.v.MessungLaeuft = running;
        f.view->KeyPress(CurveKey::Escape);
        f.view->KeyPress('a');
        QCOMPARE(stops, stopped ? 1 : 0);
    }

    void mouseButtons() {
        CurveFixture f;
        shown(f, 100);
        f.view->MouseDown(CurveView::LeftButton, xOf(f, 10.4), 500);
        QCOMPARE(f.v.CursorIndex, 10);
        QCOMPARE(f.screen.linesIn(White).size(), 1);

        // Left of the value axis: a negative index, nothing shown.
        const int writes = f.channelWrites;
        f.view->MouseDown(CurveView::LeftButton, 100, 500);
        QVERIFY(f.v.CursorIndex < 0);
        QCOMPARE(f.screen.linesIn(White).size(), 1);
        QCOMPARE(f.channelWrites, writes);

        // Right button zooms out only while zoomed in, and not during a run.
        f.v.CursorIndex = 40;
        f.view->MouseDown(CurveView::RightButton, 2000, 500);
        QCOMPARE(f.v.AnzSichtbar, 100);
        f.view->ZoomIn();
        f.v.MessungLaeuft = true;
        f.view->MouseDown(CurveView::RightButton, 2000, 500);
        QCOMPARE(f.v.AnzSichtbar, 50);
        f.v.MessungLaeuft = false;
        f.view->MouseDown(CurveView::RightButton, 2000, 500);
        QCOMPARE(f.v.AnzSichtbar, 100);
        QCOMPARE(f.v.ZoomFaktor, 1);
    }

    void dragZoomsOnTheMiddle_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("to the right") << 20 << 40;
        QTest::newRow("to the left") << 40 << 20;
    }
    void dragZoomsOnTheMiddle() {
        QFETCH(int, from);
        QFETCH(int, to);
        CurveFixture f;
        shown(f, 100);
        const double x0 = xOf(f, from), x1 = xOf(f, to);
        f.view->MouseDown(CurveView::LeftButton, x0, 800);
        f.view->MouseMove(CurveView::LeftButton, x0, 800);
        QVERIFY(f.v.ZoomZiehen);
        QCOMPARE(f.v.ZiehStartIndex, from);
        // Snapped to the whole-number step left of the pointer: Long(XFaktor) = 70.
        QCOMPARE(f.v.ZiehStartX, qRound(std::floor(std::round(x0 - 450) / 70) * f.v.XFaktor + 450));
        f.view->MouseMove(CurveView::LeftButton, x1, 800);
        QVERIFY(f.bandVisible);
        QCOMPARE(f.bandLeft, std::min(x1, double(f.v.ZiehStartX)));
        QCOMPARE(f.bandTop, 100.0);
        QCOMPARE(f.bandHeight, 375.0);
        QCOMPARE(f.bandWidth, 20 * f.v.XFaktor);
        f.view->MouseUp(CurveView::LeftButton, x1, 800);
        QVERIFY(!f.bandVisible);
        QVERIFY(!f.v.ZoomZiehen);
        // Span 20 around index 30: the smallest power-of-two view holding it is 25 steps.
        QCOMPARE(f.v.CursorIndex, 30);
        QCOMPARE(f.v.AnzSichtbar, 25);
        QCOMPARE(f.v.ZoomFaktor, 4);
        QVERIFY(f.v.SichtStart <= 20 && f.v.SichtStart + f.v.AnzSichtbar >= 40);
    }

    void shortOrRunningDragDoesNotZoom() {
        CurveFixture f;
        shown(f, 100);
        const double x0 = xOf(f, 20);
        f.view->MouseDown(CurveView::LeftButton, x0, 800);
        f.view->MouseMove(CurveView::LeftButton, x0, 800);
        f.view->MouseMove(CurveView::LeftButton, f.v.ZiehStartX + 100, 800);
        f.view->MouseUp(CurveView::LeftButton, f.v.ZiehStartX + 100, 800);
        QCOMPARE(f.v.AnzSichtbar, 100);
        QVERIFY(!f.v.ZoomZiehen);

        f.v.MessungLaeuft = true;
        f.view->MouseMove(CurveView::LeftButton, x0, 800);
        f.view->MouseMove(CurveView::LeftButton, x0 + 2000, 800);
        f.view->MouseUp(CurveView::LeftButton, x0 + 2000, 800);
        QVERIFY(!f.v.ZoomZiehen);
        QCOMPARE(f.v.AnzSichtbar, 100);

        // A drag starting left of the value axis does not start.
        f.v.MessungLaeuft = false;
        f.view->MouseMove(CurveView::LeftButton, 300, 800);
        QVERIFY(!f.v.ZoomZiehen);
    }

    // Many values on a narrow surface: less than half a twip per value step, so the
    // whole-number step is 0. The drag neither fails nor zooms wrongly.
    void dragWithLessThanHalfATwipPerStep() {
        CurveFixture f;
        f.screen.width = 3000;   // plot 1920 twips wide for 10000 steps
        shown(f, 10000);
        QVERIFY(f.v.XFaktor < 0.5);
        const double x0 = xOf(f, 2000), x1 = xOf(f, 3000);
        f.view->MouseDown(CurveView::LeftButton, x0, 800);
        QCOMPARE(f.v.CursorIndex, 2000);
        f.view->MouseMove(CurveView::LeftButton, x0, 800);
        QVERIFY(f.v.ZoomZiehen);
        f.view->MouseMove(CurveView::LeftButton, x1, 800);
        QVERIFY(f.bandVisible);
        QVERIFY(std::abs(f.bandWidth - (x1 - x0)) <= 1);
        f.view->MouseUp(CurveView::LeftButton, x1, 800);
        QCOMPARE(f.v.CursorIndex, 2500);
        QCOMPARE(f.v.AnzSichtbar, 1250);
        QVERIFY(f.v.SichtStart <= 2000 && f.v.SichtStart + f.v.AnzSichtbar >= 3000);
    }

    // A range too wide for a zoom step still moves the cursor to its middle, visibly.
    void wideDragMovesTheCursor() {
        CurveFixture f;
        shown(f, 100);
        f.view->MouseDown(CurveView::LeftButton, xOf(f, 10), 800);
        f.view->MouseMove(CurveView::LeftButton, xOf(f, 10), 800);
        f.view->MouseMove(CurveView::LeftButton, xOf(f, 90), 800);
        f.view->MouseUp(CurveView::LeftButton, xOf(f, 90), 800);
        QCOMPARE(f.v.AnzSichtbar, 100);
        QCOMPARE(f.v.CursorIndex, 50);
        QCOMPARE(f.v.CursorX, float(xOf(f, 50)));
    }
};

QTEST_GUILESS_MAIN(TstCurveNav)
#include "tst_curvenav.moc"

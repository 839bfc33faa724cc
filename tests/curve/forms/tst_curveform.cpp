// The curve view in the real main window: pixels of picP1's image, the XOR cursor, keys,
// buttons, the drag band, cmdGrenze, and the printer surface printing to PDF.
#include "../CurveTestSupport.h"

#include "base/core/NumText.h"
#include "base/forms/FrmMain.h"
#include "platform/qt/PictureBox.h"
#include "curve/forms/CurveController.h"
#include "platform/qt/ImageSurface.h"
#include "platform/qt/PrinterSurface.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <map>

namespace {
const QRgb Magenta = qRgb(255, 0, 255);
const QRgb Green = qRgb(0, 128, 0);

struct Window {
    TestContext t;
    V& v = t.v;
    FrmMain w;
    CurvePartners partners{v};
    CurveController curve{t.ctx, w, partners.partner()};
    int& stops = partners.stops;

    Window() {
        QLocale::setDefault(QLocale::c());
        v.ObereGrenze = 100;
        v.UntereGrenze = -50;
    }
    // n values: channel 1 at 50 degrees, channel 2 at 10 degrees.
    void series(int n) {
        v.clearValues();
        for (int i = 0; i < n; ++i) {
            v.Werte[0][i] = 50;
            v.Werte[1][i] = 10;
        }
        v.AnzMesswerte = n;
        v.IntervallZeit = 1;
        v.StartSekunde = 8 * 3600;
        v.DateiOffen = true;
    }
    QImage image() { return w.picP1->image().copy(); }
    // The widget's (logical) pixel at a place in twips.
    QPoint lpx(double xTwips, double yTwips) const { return QPoint(qRound(xTwips / 15), qRound(yTwips / 15)); }
    // The image's pixel at a place in twips (the image has the screen's pixel ratio).
    QPoint px(double xTwips, double yTwips) const {
        const double r = w.picP1->devicePixelRatioF();
        return QPoint(qRound(xTwips / 15 * r), qRound(yTwips / 15 * r));
    }
    double xOf(double index) const { return (index - v.SichtStart) * v.XFaktor + v.KurveLinks; }
    double yOf(double wert) const { return (v.ObereGrenze - wert) * v.YFaktor + v.KurveOben; }

    void mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, double xTwips) {
        const QPointF pos(xTwips / 15, 60);
        QMouseEvent e(type, pos, w.picP1->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(w.picP1, &e);
    }
};

// Pixels of one colour within `reach` pixels of a point.
bool colourNear(const QImage& img, QPoint p, QRgb c, int reach = 2) {
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            if (img.valid(q) && (img.pixel(q) & 0xffffff) == (c & 0xffffff)) return true;
        }
    return false;
}
}  // namespace

class TstCurveForm : public QObject {
    Q_OBJECT
private slots:
    void displayCommandPaintsTheChannels() {
        Window f;
        f.series(100);
        f.w.mnu_Messung_Disp->trigger();
        QCOMPARE(f.w.SSTab1->currentIndex(), 6);
        QCOMPARE(f.v.Ziel, &f.curve.surface());
        QCOMPARE(f.v.Einheit, 33);   // picP1 is 3315 twips high
        const QImage img = f.image();
        QCOMPARE(img.size(), f.w.picP1->size() * img.devicePixelRatio());
        for (double i : {10.5, 50.5, 90.5}) {
            QVERIFY2(colourNear(img, f.px(f.xOf(i), f.yOf(50)), Magenta), "channel 1 line");
            QVERIFY2(colourNear(img, f.px(f.xOf(i), f.yOf(10)), Green), "channel 2 line");
        }
        // Nothing of the curve colours away from the two lines.
        QVERIFY(!colourNear(img, f.px(f.xOf(50), f.yOf(30)), Magenta, 5));
        QVERIFY(!colourNear(img, f.px(f.xOf(50), f.yOf(30)), Green, 5));
        // Axis and labels are black.
        QVERIFY(colourNear(img, f.px(f.v.KurveLinks, f.yOf(30)), qRgb(0, 0, 0), 1));
        int dark = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < f.px(f.v.KurveLinks - 4 * f.v.Einheit, 0).x(); ++x) dark += qGray(img.pixel(x, y)) < 128;
        QVERIFY2(dark > 50, "value labels left of the axis");
        QCOMPARE(f.w.txtZoom->text(), QString("1"));
    }

    // A dense series (many values per pixel column) shows each column's highest and lowest
    // value of a channel, however the drawing thins the segments out.
    void denseSeriesShowsEveryColumnsExtremes() {
        Window f;
        f.series(10001);
        for (int i = 0; i <= 10000; ++i) {
            f.v.Werte[0][i] = 40 + 30 * std::sin(i / 300.0) + (i % 7) * 1.5;
            f.v.Werte[1][i] = -40;   // well away from channel 1, which it would cover
        }
        f.w.mnu_Messung_Disp->trigger();
        const QImage img = f.image();
        const double ratio = img.devicePixelRatio();
        QVERIFY(f.v.XFaktor * ratio * 5 < 15);   // more than five values per pixel column
        std::map<int, std::pair<int, int>> columns;   // column -> highest, lowest pixel row
        for (int i = 1; i <= 10000; ++i) {
            const QPoint p(int(f.xOf(i) / 15 * ratio), int(f.yOf(f.v.Werte[0][i]) / 15 * ratio));
            auto [it, fresh] = columns.try_emplace(p.x(), p.y(), p.y());
            it->second.first = std::min(it->second.first, p.y());
            it->second.second = std::max(it->second.second, p.y());
        }
        int missing = 0;
        for (const auto& [x, yy] : columns) {
            missing += !colourNear(img, QPoint(x, yy.first), Magenta, 1);
            missing += !colourNear(img, QPoint(x, yy.second), Magenta, 1);
        }
        QCOMPARE(missing, 0);
    }

    // A resized curve area shows the series again at its new size, from its own width
    // and height.
    void resizedCurveAreaIsDrawnAgain() {
        Window f;
        f.series(100);
        f.w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.w));
        f.w.mnu_Messung_Disp->trigger();
        const int widthBefore = f.v.KurveBreite;
        f.w.picP1->resize(f.w.picP1->width() + 200, f.w.picP1->height() + 100);
        QCOMPARE(f.v.Einheit, f.w.picP1->height() * 15 / 100);
        QCOMPARE(f.v.KurveBreite, f.w.picP1->width() * 15 - 36 * f.v.Einheit);
        QVERIFY(f.v.KurveBreite >= widthBefore + 200 * 15 - 36 * 15);
        QImage img = f.image();
        QCOMPARE(img.size(), f.w.picP1->size() * img.devicePixelRatio());
        for (double i : {10.5, 90.5}) QVERIFY2(colourNear(img, f.px(f.xOf(i), f.yOf(50)), Magenta), "channel 1 at the new size");

    }

    // A run's curve follows a resized curve area: what the run has drawn so far is drawn
    // again at the new size and the run goes on there, so the picture is the one of a run
    // drawn at that size from the start. The run's count and time are left as they were.
    // Also when the area changed size while another page was shown.
    void runCurveFollowsTheResizedArea_data() {
        QTest::addColumn<bool>("pageShown");
        QTest::newRow("curve page shown") << true;
        QTest::newRow("resized behind another page") << false;
    }
    void runCurveFollowsTheResizedArea() {
        QFETCH(bool, pageShown);
        const QSize large(700, 330);
        const auto run = [](Window& f, int of, int until) {
            for (int i = of; i < until; ++i) {
                f.v.MessZaehler = i;
                f.curve.view().DrawWert(0, 20 + (i * 7) % 60);
                f.curve.view().DrawWert(1, 10 + (i * 13) % 45);
            }
            f.v.MessZaehler = until;
        };
        const auto start = [](Window& f) {
            f.series(0);
            f.v.AnzMesswerte = 50;
            f.v.AnzSichtbar = 50;
            f.v.ZeitSchritt = 1;
            f.v.ZeitAchseStart = 8 * 3600;
            f.w.SSTab1->setCurrentIndex(6);
            f.w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f.w));
            f.v.Ziel = &f.curve.surface();
            f.curve.view().DrawAchsen();   // the run's frame, drawn before it counts as running
            f.v.MessungLaeuft = true;
        };

        Window a;
        start(a);
        run(a, 0, 20);
        a.v.ZeitAktuell = 12345;
        if (!pageShown) a.w.SSTab1->setCurrentIndex(0);
        a.w.picP1->resize(large);
        if (!pageShown) a.w.SSTab1->setCurrentIndex(6);
        QTRY_COMPARE(a.v.KurveBreite, large.width() * 15 - 36 * a.v.Einheit);
        QCOMPARE(a.v.MessZaehler, 20.0);
        QCOMPARE(a.v.ZeitAktuell, 12345);
        run(a, 20, 40);

        Window b;
        b.w.picP1->resize(large);
        start(b);
        run(b, 0, 40);
        QCOMPARE(a.image(), b.image());
    }

    // During a run the frame is drawn once and each value adds one segment.
    void runAddsOneSegmentPerValue() {
        Window f;
        f.series(10);
        f.v.Ziel = &f.curve.surface();
        f.v.ZeitSchritt = 1;
        f.v.AnzSichtbar = 10;
        f.curve.view().DrawAchsen();
        f.v.MessZaehler = 0;
        f.curve.view().DrawWert(0, 50);
        const QImage first = f.image();
        QVERIFY(!colourNear(first, f.px(f.xOf(0.5), f.yOf(50)), Magenta));   // the first point draws nothing
        f.v.MessZaehler = 1;
        f.curve.view().DrawWert(0, 50);
        QVERIFY(colourNear(f.image(), f.px(f.xOf(0.5), f.yOf(50)), Magenta));
        QVERIFY(!colourNear(f.image(), f.px(f.xOf(1.5), f.yOf(50)), Magenta));
    }

    // On screen a value drawn during a run repaints the few pixels of its segment; the
    // frame drawn before it repaints the whole box.
    void runValueRepaintsItsSegmentOnly() {
        Window f;
        f.series(10);
        f.w.SSTab1->setCurrentIndex(6);
        f.w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.w));
        struct Paints : QObject {
            QRegion region;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(e)->region();
                return false;
            }
        } paints;
        f.w.picP1->installEventFilter(&paints);
        f.v.Ziel = &f.curve.surface();
        f.v.ZeitSchritt = 1;
        f.v.AnzSichtbar = 10;
        f.curve.view().DrawAchsen();
        QTRY_COMPARE(paints.region.boundingRect(), f.w.picP1->rect());
        f.v.MessZaehler = 0;
        f.curve.view().DrawWert(0, 50);
        QTest::qWait(20);
        paints.region = QRegion();
        f.v.MessZaehler = 1;
        f.curve.view().DrawWert(0, 40);
        const QPoint a = f.lpx(f.xOf(0), f.yOf(50)), b = f.lpx(f.xOf(1), f.yOf(40));
        QTRY_VERIFY(paints.region.contains(a) && paints.region.contains(b));
        const QRect r = paints.region.boundingRect();
        QVERIFY2(r.width() <= std::abs(b.x() - a.x()) + 8 && r.height() <= std::abs(b.y() - a.y()) + 8,
                 qPrintable(QStringLiteral("repainted %1 x %2").arg(r.width()).arg(r.height())));
    }

    void displayCommandWithoutValues() {
        Window f;
        f.series(0);
        f.w.mnu_Messung_Disp->trigger();
        QCOMPARE(f.t.dialogs.boxes.size(), 1);
        QCOMPARE(f.t.dialogs.boxes[0].text, QString("Die Datei enthält keine Messwerte"));
        QVERIFY(!f.w.picP1->isEnabled());
    }

    // The cursor line is drawn with XOR: moving it restores the curve beneath exactly.
    void cursorLineIsErasedBySecondXor() {
        Window f;
        f.series(100);
        f.curve.view().DrawCurve();
        const QImage before = f.image();
        f.v.CursorIndex = 30;
        f.curve.view().ShowCursor();
        const QImage with = f.image();
        QVERIFY(with != before);
        const double r = f.w.picP1->devicePixelRatioF();
        const int col = int(f.xOf(30) / 15 * r);   // an aliased line lies in the pixel its x falls in
        int changed = 0;
        for (int y = 0; y < with.height(); ++y) changed += with.pixel(col, y) != before.pixel(col, y);
        QVERIFY2(changed > 20, "dash-dot line over the plot height");
        QCOMPARE(f.w.txtKanal1[0]->text(), QString("50"));
        QCOMPARE(f.w.txtKanal1[1]->text(), QString("10"));
        QCOMPARE(f.w.txtCursorPos->text(), QString("08:00:30"));

        f.v.CursorIndex = 60;
        f.curve.view().ShowCursor();
        const QImage moved = f.image();
        const int col2 = int(f.xOf(60) / 15 * r);
        for (int y = 0; y < moved.height(); ++y)
            for (int x = 0; x < moved.width(); ++x)
                if (std::abs(x - col2) > 1 && moved.pixel(x, y) != before.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 not restored").arg(x).arg(y)));
        QVERIFY(moved != before);
    }

    void keysAndButtons() {
        Window f;
        f.series(100);
        f.curve.view().DrawCurve();
        f.v.CursorIndex = 50;
        QTest::keyClick(f.w.picP1, Qt::Key_Plus);
        QCOMPARE(f.v.AnzSichtbar, 50);
        QCOMPARE(f.w.txtZoom->text(), QString("2"));
        QTest::keyClick(f.w.picP1, Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(f.v.AnzSichtbar, 25);
        QTest::keyClick(f.w.picP1, Qt::Key_Minus);
        QCOMPARE(f.v.AnzSichtbar, 50);
        f.w.cmdZoomIn->click();
        QCOMPARE(f.v.AnzSichtbar, 25);
        QCOMPARE(f.w.txtZoom->text(), QString("4"));
        f.w.cmdZoomOut->click();
        f.w.cmdZoomOut->click();
        QCOMPARE(f.v.AnzSichtbar, 100);
        QCOMPARE(f.w.txtZoom->text(), QString("1"));

        QTest::keyClick(f.w.picP1, Qt::Key_Right);
        QCOMPARE(f.v.CursorIndex, 51);
        QTest::keyClick(f.w.picP1, Qt::Key_Left);
        QTest::keyClick(f.w.picP1, Qt::Key_Left);
        QCOMPARE(f.v.CursorIndex, 49);
        QCOMPARE(f.w.txtCursorPos->text(), QString("08:00:49"));

        // Esc stops a run, and only a run while the curve page is shown.
        QTest::keyClick(f.w.picP1, Qt::Key_Escape);
        QCOMPARE(f.stops, 0);
        f.v.MessungLaeuft = true;
        QTest::keyClick(f.w.picP1, Qt::Key_Escape);
        QCOMPARE(f.stops, 1);
        // During a run the buttons do not zoom.
        f.w.cmdZoomIn->click();
        QCOMPARE(f.v.AnzSichtbar, 100);
    }

    void dragShowsTheBandAndZooms() {
        Window f;
        f.series(100);
        f.curve.view().DrawCurve();
        const double x0 = f.xOf(20), x1 = f.xOf(40);
        f.mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, x0);
        QVERIFY(std::abs(f.v.CursorIndex - 20) <= 1);
        f.mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, x0);
        f.mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, x1);
        QVERIFY(f.w.picZoom->isVisibleTo(f.w.picP1));
        const QRect band = f.w.picZoom->geometry();
        QCOMPARE(band.top(), 100 / 15);
        QCOMPARE(band.height(), 25);
        QVERIFY(std::abs(band.left() - x0 / 15) <= 1);
        QVERIFY(std::abs(band.width() - (x1 - x0) / 15) <= 5);
        f.mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, x1);
        QVERIFY(!f.w.picZoom->isVisibleTo(f.w.picP1));
        QCOMPARE(f.v.AnzSichtbar, 25);
        QCOMPARE(f.w.txtZoom->text(), QString("4"));
        QVERIFY(f.v.SichtStart <= 20 && f.v.SichtStart + 25 >= 40);
        // The right button zooms out again.
        f.mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, x0);
        QCOMPARE(f.v.AnzSichtbar, 50);
    }

    void cmdGrenzeProposesLimits() {
        Window f;
        f.w.txtObereGrenze->setText(QStringLiteral("100"));
        f.w.txtUntereGrenze->setText(QStringLiteral("-50"));
        f.w.cmdGrenze->click();   // no statistics: fields unchanged
        QCOMPARE(f.w.txtObereGrenze->text(), QString("100"));
        f.w.lblMin[0]->setText(QStringLiteral("18.2"));
        f.w.lblMin[1]->setText(QStringLiteral("19.0"));
        f.w.lblMax[0]->setText(QStringLiteral("23.4"));
        f.w.lblMax[1]->setText(QStringLiteral("25.1"));
        f.w.cmdGrenze->click();
        QCOMPARE(f.w.txtObereGrenze->text(), QString("26"));
        QCOMPARE(f.w.txtUntereGrenze->text(), QString("16"));
    }

    // The same drawing code prints: the frame and labels reach a PDF page, and the
    // print layout takes the upper third of the page.
    void printerSurfaceDrawsTheCurve() {
        Window f;
        f.series(100);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("kurve.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setColorMode(QPrinter::GrayScale);
        {
            PrinterSurface surface(&printer);
            QCOMPARE(surface.ColorMode(), 1);
            QVERIFY(surface.ScaleWidth() > 10000 && surface.ScaleWidth() < 11906);
            QVERIFY(surface.ScaleHeight() > 15000 && surface.ScaleHeight() < 16838);
            f.v.Ziel = &surface;
            f.v.DruckModus = true;
            f.v.DruckZeilen = 3;
            f.curve.view().ShowKurve();
            QCOMPARE(f.v.KurveOben, qRound(surface.TextHeight(QStringLiteral("A")) * 3));
            QCOMPARE(f.v.Einheit, int(NumText::RoundEven(NumText::RoundEven(surface.ScaleHeight() / 3) / 100.0)));
            surface.EndDoc();
        }
        QVERIFY(QFileInfo(pdf).size() > 1000);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        if (!p.waitForFinished(20000) || p.exitCode() != 0) QSKIP("pdftotext not available");
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        for (const char* s : {"100", "-50", "08:00:00", "08:01:40", "30.12.99"})
            QVERIFY2(text.contains(QLatin1String(s)), s);
    }
};

QTEST_MAIN(TstCurveForm)
#include "tst_curveform.moc"

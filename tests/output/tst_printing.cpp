// Curve print and table print onto the recording surface: positions, texts, pens and the
// screen state left behind.
#include "base/core/DateValue.h"
#include "base/core/NumText.h"
#include "base/core/V.h"
#include "doubles/FakeSubsystems.h"
#include "doubles/RecordingSurface.h"
#include "output/core/CurvePrint.h"
#include "output/core/TablePrint.h"

#include <QRegularExpression>
#include <QtTest>

namespace {
const QColor Magenta(255, 0, 255);
const QColor Green(0, 128, 0);

ParameterInfo info(int kanalModus, int aktKanal, const QString& descr) {
    ParameterInfo p;
    p.datName = QStringLiteral("/tmp/Ofen.DAT");
    p.obereGrenze = QStringLiteral("100");
    p.untereGrenze = QStringLiteral("-50");
    p.intervallZeit = QStringLiteral("1");
    p.anzMesswerte = QStringLiteral("3");
    p.startDatumZeit = DateValue::DateSerial(2002, 3, 15) + DateValue::TimeSerial(8, 5, 0);
    p.threshold = {QStringLiteral("10"), QStringLiteral("10")};
    p.minText = {QStringLiteral("20.0"), QStringLiteral("19.0")};
    p.maxText = {QStringLiteral("22.5"), QStringLiteral("19.5")};
    p.meanText = {QStringLiteral("21.2"), QStringLiteral("19.2")};
    p.einheitText = QStringLiteral(" °C");
    p.kanalModus = kanalModus;
    p.aktKanal = aktKanal;
    p.descr = descr;
    return p;
}

const RecordingSurface::DrawnText* textAt(const RecordingSurface& s, const QString& t) {
    for (const auto& d : s.texts)
        if (d.text == t) return &d;
    return nullptr;
}

TablePrintInput table(const QByteArray& file, bool two, int first, int last) {
    TablePrintInput in;
    in.table.valuesFile = file;
    in.table.twoChannel = two;
    in.table.intervallZeit = 10;
    in.table.startSekunde = 8 * 3600 + 5 * 60;
    in.table.ersterWert = first;
    in.table.letzterWert = last;
    in.table.formatZeit = [](int32_t t) {
        return NumText::Pattern(t / 3600, 2) + QLatin1Char(':') + NumText::Pattern(t % 3600 / 60, 2) + QLatin1Char(':') +
               NumText::Pattern(t % 60, 2);
    };
    in.table.locale = QLocale::c();
    in.descr = QStringLiteral("Ofen 1\r\nletzte Zeile");
    in.startDatumZeit = DateValue::DateSerial(2002, 3, 15);
    in.einheitText = QStringLiteral(" °C");
    return in;
}
// The curve view faked, with a look at the shared state while each call runs.
struct WatchedCurve : FakeCurve {
    using FakeCurve::FakeCurve;
    void ShowKurve() override { FakeCurve::ShowKurve(); if (onShowKurve) onShowKurve(); }
    void DrawKurve() override { FakeCurve::DrawKurve(); if (onDrawKurve) onDrawKurve(); }
    void ShowCursor() override { FakeCurve::ShowCursor(); if (onShowCursor) onShowCursor(); }
    std::function<void()> onShowKurve, onDrawKurve, onShowCursor;
};
}  // namespace

class TstPrinting : public QObject {
    Q_OBJECT
private slots:
    void curvePrintLayoutAndRestore() {
        V v;
        CallLog log;
        WatchedCurve curve{log};
        RecordingSurface screen, printer(11000, 15000);
        v.Ziel = &screen;
        v.ZoomStufe = 2;
        v.ZoomFaktor = 4;
        v.SichtStart = 17;
        v.AnzSichtbar = 12;
        v.CursorIndex = 20;
        v.CursorX = 3000;
        v.KurveLinks = 555;
        Surface* drawnOn = nullptr;
        bool druckModus = false;
        int druckZeilen = 0;
        curve.onShowKurve = [&] {
            drawnOn = v.Ziel;
            druckModus = v.DruckModus;
            druckZeilen = v.DruckZeilen;
            v.KurveLinks = 1500;   // the print layout
            v.KurveOben = 1200;
            v.KurveHoehe = 4000;
            v.ZoomStufe = 0;
            v.SichtStart = 0;
            v.CursorX = 0;
        };
        curve.onDrawKurve = [&] { QCOMPARE(v.Ziel, static_cast<Surface*>(&screen)); };
        curve.onShowCursor = [&] { QCOMPARE(v.CursorIndex, 20); };

        PrintKurve(v, curve, printer, info(2, 0, QStringLiteral("a\r\nb\r\nc")));

        QCOMPARE(drawnOn, static_cast<Surface*>(&printer));
        QVERIFY(druckModus);
        QCOMPARE(druckZeilen, 6);   // 1 + three description lines + 2
        // Screen state from before the print, redrawn with its cursor.
        QCOMPARE(v.Ziel, static_cast<Surface*>(&screen));
        QVERIFY(!v.DruckModus);
        QCOMPARE(v.ZoomStufe, 2);
        QCOMPARE(v.SichtStart, 17);
        QCOMPARE(v.KurveLinks, 555);
        QCOMPARE(v.CursorX, 0.0f);   // the redraw put it anew through ShowCursor
        QCOMPARE(log.count(QStringLiteral("DrawKurve")), 1);
        QCOMPARE(log.count(QStringLiteral("ShowCursor")), 1);

        // Parameter block: labels at L, values at V, in the print layout's columns.
        const double L = 1500 - 200;
        const double W = 100 * QStringLiteral("untere Temperaturgrenze   ").size() + 1500;
        const auto* label = textAt(printer, QStringLiteral("obere Temperaturgrenze"));
        const auto* value = textAt(printer, QStringLiteral("100 °C"));
        QVERIFY(label && value);
        QCOMPARE(label->x, L);
        QCOMPARE(value->x, W);
        QCOMPARE(value->y, label->y);
        QVERIFY(label->y > 1200 + 4000 + 100);
        const QStringList t = printer.textList();
        QVERIFY(t.contains(QStringLiteral("Kanal 1  ")));
        QVERIFY(t.contains(QStringLiteral("Kanal 2  ")));
        QVERIFY(t.indexOf(QStringLiteral("Kanal 1  ")) < t.indexOf(QStringLiteral("Kanal 2  ")));
        QVERIFY(t.contains(QStringLiteral("Die Messung wurde gestartet ohne Triggerschwelle")));
        QVERIFY(t.contains(QStringLiteral("15.03.02")));
        QVERIFY(t.contains(QStringLiteral("08:05")));
        QCOMPARE(t.first(), QStringLiteral("a"));
    }

    void curvePrintChannelBlocksAndLegends_data() {
        QTest::addColumn<int>("colorMode");
        QTest::addColumn<int>("style2");
        QTest::addColumn<int>("width2");
        QTest::addColumn<int>("width1");
        QTest::newRow("colour printer") << 2 << int(Surface::StyleSolid) << 2 << 2;
        QTest::newRow("monochrome printer") << 1 << int(Surface::StyleDashDot) << 1 << 1;
    }
    void curvePrintChannelBlocksAndLegends() {
        QFETCH(int, colorMode);
        QFETCH(int, style2);
        QFETCH(int, width2);
        QFETCH(int, width1);
        V v;
        CallLog log;
        FakeCurve curve{log};
        RecordingSurface printer(11000, 15000);
        printer.colorMode = colorMode;
        PrintKurve(v, curve, printer, info(2, 0, QString()));
        const auto green = printer.linesIn(Green);
        const auto magenta = printer.linesIn(Magenta);
        QCOMPARE(green.size(), 1);
        QCOMPARE(magenta.size(), 1);
        QCOMPARE(green[0].style, style2);
        QCOMPARE(green[0].width, width2);
        QCOMPARE(magenta[0].width, width1);
        QCOMPARE(magenta[0].style, int(Surface::StyleSolid));
        QCOMPARE(green[0].x2 - green[0].x1, 1000.0);
        QCOMPARE(green[0].y1, green[0].y2);

        // One channel recorded on channel 2: only its block.
        RecordingSurface one(11000, 15000);
        PrintKurve(v, curve, one, info(1, 1, QString()));
        QVERIFY(!one.textList().contains(QStringLiteral("Kanal 1  ")));
        QVERIFY(one.textList().contains(QStringLiteral("Kanal 2  ")));
        QVERIFY(one.linesIn(Magenta).isEmpty());
    }

    void tablePrintColumns() {
        RecordingSurface s(11000, 15000);
        PrintTabelle(s, table("0,21.3\r\n1,18.9\r\n0,21.5\r\n1,19\r\n", true, 1, 2));
        const QStringList t = s.textList();
        QCOMPARE(t.mid(0, 2), (QStringList{QStringLiteral("Ofen 1"), QStringLiteral("letzte Zeile")}));
        QVERIFY(t.contains(QStringLiteral("Aufnahmedatum:   15.03.2002")));
        QVERIFY(t.contains(QStringLiteral("Messung   Zeit          Kanal 1     Kanal 2")));
        // c0 = 1000 / width of "A" = 10 columns; columns are counted from 1.
        const auto* no = textAt(s, QStringLiteral("  2"));
        const auto* time = textAt(s, QStringLiteral("08:05:10"));
        const auto* k1 = textAt(s, QStringLiteral("  21.5 °C"));
        const auto* k2 = textAt(s, QStringLiteral("  19.0 °C"));
        QVERIFY(no && time && k1 && k2);
        QCOMPARE(no->x, 1000.0);
        QCOMPARE(time->x, 1900.0);
        QCOMPARE(k1->x, 3200.0);
        QCOMPARE(k2->x, 4400.0);
        QCOMPARE(k2->y, no->y);
    }

    void tablePrintOneChannelAndRanges() {
        RecordingSurface s(11000, 15000);
        PrintTabelle(s, table("1,-5.26\r\n1,3\r\n-1\r\n", false, 1, 1));
        const auto* v = textAt(s, QStringLiteral("  -5.3 °C"));
        QVERIFY(v);
        QCOMPARE(v->x, 4400.0);   // channel 2 column
        QVERIFY(!textAt(s, QStringLiteral("  2")));

        RecordingSurface empty(11000, 15000);
        PrintTabelle(empty, table("0,1\r\n", false, 5, 9));
        QVERIFY(textAt(empty, QStringLiteral("-------------------------------------------")));
        QVERIFY(!textAt(empty, QStringLiteral("  1")));
    }

    // The column head is never cut from its rows: wherever the description makes it fall,
    // the head's two lines and the first row under it stand on one page.
    void tablePrintHeadStaysWithItsRows() {
        QByteArray values;
        for (int i = 0; i < 40; ++i) values += "0,1\r\n";
        for (int descr = 0; descr < 20; ++descr) {
            TablePrintInput in = table(values, false, 1, 40);
            QStringList lines;
            for (int k = 0; k < descr; ++k) lines << QStringLiteral("Zeile %1").arg(k);
            in.descr = lines.join(QLatin1Char('\n'));
            RecordingSurface s(11000, 3000);   // 15 lines a page
            s.turnsPages = true;
            PrintTabelle(s, in);
            for (int i = 0; i < s.texts.size(); ++i) {
                if (!s.texts[i].text.startsWith(QStringLiteral("Messung   Zeit"))) continue;
                QVERIFY(i + 3 < s.texts.size());   // head, dashes, empty line, the first row's number
                QVERIFY2(s.texts[i + 1].page == s.texts[i].page && s.texts[i + 3].page == s.texts[i].page,
                         qPrintable(QStringLiteral("%1 description lines: head on page %2, cut from what follows")
                                        .arg(descr).arg(s.texts[i].page)));
            }
            int lineNo = 0;     // every row printed once
            for (const auto& t : s.texts) lineNo += QRegularExpression(QStringLiteral("^ *\\d+$")).match(t.text).hasMatch();
            QCOMPARE(lineNo, 40);
        }
    }

    void tablePrintFourDigitNumbersWhole() {
        QByteArray many;
        for (int i = 0; i < 1000; ++i) many += "0,1\r\n";
        RecordingSurface s(11000, 15000);
        PrintTabelle(s, table(many, false, 999, 1000));
        QVERIFY(textAt(s, QStringLiteral("999")));
        QVERIFY(textAt(s, QStringLiteral("1000")));
    }
};

QTEST_APPLESS_MAIN(TstPrinting)
#include "tst_printing.moc"

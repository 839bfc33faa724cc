// Curve print, table print and the three clipboard commands on the whole program's main
// window: printed to PDF and read back as text and pixels, the clipboard compared byte for
// byte, the screen compared before and after.
#include "OutputWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMap>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <cmath>
#include <numeric>

using namespace OutputTest;

namespace {
const QChar LF(10);

QString esc(const QString& s) { return QRegularExpression::escape(s); }

// What the curve area shows besides its picture: view, zoom and cursor.
struct View {
    int SichtStart, AnzSichtbar, ZoomStufe, ZoomFaktor, CursorIndex;
    float CursorX;
    double XFaktor, YFaktor;
    int KurveLinks, KurveOben, KurveHoehe, KurveBreite;
    int32_t ZeitAchseStart;
    double ZeitSchritt;
    bool DruckModus;
    Surface* Ziel;
    QString zoom, cursorPos, channel1, channel2;
    static View of(const ProgramHarness& p) {
        const V& v = p.v;
        return {v.SichtStart, v.AnzSichtbar, v.ZoomStufe, v.ZoomFaktor, v.CursorIndex, v.CursorX, v.XFaktor, v.YFaktor,
                v.KurveLinks, v.KurveOben, v.KurveHoehe, v.KurveBreite, v.ZeitAchseStart, v.ZeitSchritt, v.DruckModus, v.Ziel,
                p.w.txtZoom->text(), p.w.txtCursorPos->text(), p.w.txtKanal1[0]->text(), p.w.txtKanal1[1]->text()};
    }
    bool operator==(const View& o) const {
        return SichtStart == o.SichtStart && AnzSichtbar == o.AnzSichtbar && ZoomStufe == o.ZoomStufe && ZoomFaktor == o.ZoomFaktor &&
               CursorIndex == o.CursorIndex && CursorX == o.CursorX && XFaktor == o.XFaktor && YFaktor == o.YFaktor &&
               KurveLinks == o.KurveLinks && KurveOben == o.KurveOben && KurveHoehe == o.KurveHoehe && KurveBreite == o.KurveBreite &&
               ZeitAchseStart == o.ZeitAchseStart && ZeitSchritt == o.ZeitSchritt && DruckModus == o.DruckModus && Ziel == o.Ziel &&
               zoom == o.zoom && cursorPos == o.cursorPos && channel1 == o.channel1 && channel2 == o.channel2;
    }
    QString str() const {
        return QStringLiteral("start %1 sichtbar %2 stufe %3 faktor %4 cursor %5/%6 zoom '%7' pos '%8' k1 '%9' k2 '%10' druck %11")
            .arg(SichtStart).arg(AnzSichtbar).arg(ZoomStufe).arg(ZoomFaktor).arg(CursorIndex).arg(double(CursorX))
            .arg(zoom, cursorPos, channel1, channel2).arg(DruckModus);
    }
};

// Grafik page, a click on the curve that puts the cursor there, one zoom step.
void zoomWithCursor(ProgramHarness& p) {
    p.w.SSTab1->setCurrentIndex(6);
    const double x = (p.v.KurveLinks + 20 * p.v.XFaktor) / TwipsPerPixel;   // on measurement 21
    QTest::mouseClick(p.w.picP1, Qt::LeftButton, {}, QPoint(int(x + 0.5), p.w.picP1->height() / 2));
    QTest::mouseClick(p.w.cmdZoomIn, Qt::LeftButton);
    QVERIFY(p.v.ZoomStufe == 1);
    QVERIFY(p.v.CursorX > 0);
}

// Share of the page's pixels in a colour: magenta (channel 1) or green (channel 2).
struct Colours {
    int magenta = 0, green = 0;
};
Colours coloursOnPage(const QString& pdf, const QString& prefix) {
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"), QStringLiteral("1"),
                                         QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"), pdf, prefix});
    p.waitForFinished(30000);
    QImage img(prefix + QStringLiteral("-1.png"));
    Colours f;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 110 && c.blue() > 180) ++f.magenta;
            if (c.red() < 110 && c.green() > 80 && c.blue() < 110 && c.green() - c.red() > 40) ++f.green;
        }
    return f;
}
}  // namespace

class TstOutputWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) QSKIP("pdftotext is not installed");
    }

    // The printed curve page: description, curve, the parameter block and the channel blocks
    // that belong to the series, on a colour and on a monochrome printer.
    void printCurve_data() {
        QTest::addColumn<bool>("two");
        QTest::addColumn<bool>("coloured");
        QTest::newRow("two channels, colour") << true << true;
        QTest::newRow("two channels, monochrome") << true << false;
        QTest::newRow("channel 2 alone, colour") << false << true;
    }
    void printCurve() {
        QFETCH(bool, two);
        QFETCH(bool, coloured);
        ProgramHarness p;
        p.open(two ? twoChannels() : channel2());
        p.colour = coloured ? QPrinter::Color : QPrinter::GrayScale;
        p.w.mnu_Print->trigger();
        QCOMPARE(p.dialogs.printerDialogs, 1);
        QVERIFY(p.dialogs.boxes.isEmpty());
        QVERIFY(QFile::exists(p.pdf));
        const QString text = pdfText(p.pdf);
        QCOMPARE(int(text.count(QChar('\f'))), 1);   // one page

        QStringList order{QStringLiteral("^ *Ofen 3 Probe A *$"), QStringLiteral("^ *zweite Zeile *$"),
                          // the curve: upper limit at the top, the start time and day below the time axis
                          QStringLiteral("^ *100 *$"), QStringLiteral("08:05:00 +08:05:\\d\\d"), QStringLiteral("15\\.03\\.02"), QStringLiteral("^ *-50 *$"),
                          QStringLiteral("^ *Dateiname: +") + esc(p.datPath()) + QStringLiteral(" *\\n *\\n"),
                          QStringLiteral("^ *obere Temperaturgrenze +100 °C *$"), QStringLiteral("^ *untere Temperaturgrenze +-50 °C *$"),
                          QStringLiteral("^ *Intervallzeit +10 sek *$"), QStringLiteral("^ *Anzahl Messwerte +%1 *$").arg(two ? 5 : 3),
                          QStringLiteral("^ *Start-Datum +15\\.03\\.02 *$"), QStringLiteral("^ *Start-Zeit +08:05 *$")};
        if (two)
            order << QStringLiteral("^ *Kanal 1 *$") << QStringLiteral("^ *Triggerschwelle +30 °C *$")
                  << QStringLiteral("^ *Die Messung wurde gestartet nach dem Überschreiten der Triggerschwelle *$")
                  << QStringLiteral("^ *kleinste Temperatur +20\\.5 °C *$") << QStringLiteral("^ *größte Temperatur +24\\.5 °C *$")
                  << QStringLiteral("^ *Durchschnitts-Temperatur +22\\.5 °C *$");
        order << QStringLiteral("^ *Kanal 2 *$") << QStringLiteral("^ *Triggerschwelle +- °C *$")
              << QStringLiteral("^ *Die Messung wurde gestartet ohne Triggerschwelle *$");
        if (two)
            order << QStringLiteral("^ *kleinste Temperatur +17\\.0 °C *$") << QStringLiteral("^ *größte Temperatur +19\\.0 °C *$")
                  << QStringLiteral("^ *Durchschnitts-Temperatur +18\\.0 °C *$");
        else
            order << QStringLiteral("^ *kleinste Temperatur +20\\.5 °C *$") << QStringLiteral("^ *größte Temperatur +21\\.5 °C *$")
                  << QStringLiteral("^ *Durchschnitts-Temperatur +21\\.0 °C *$");
        const QString missing = firstMissing(text, order);
        QVERIFY2(missing.isEmpty(), qPrintable(missing + QStringLiteral("\n") + text));
        QCOMPARE(text.contains(QStringLiteral("Kanal 1")), two);
        QCOMPARE(text.count(QStringLiteral("Triggerschwelle")), two ? 4 : 2);

        // The pens follow the printer: curves and legends in colour, or grey only.
        const Colours f = coloursOnPage(p.pdf, p.dir.filePath(QStringLiteral("seite")));
        if (!coloured) {
            QCOMPARE(f.magenta, 0);
            QCOMPARE(f.green, 0);
        } else {
            QCOMPARE(f.magenta > 0, two);
            QVERIFY(f.green > 0);
        }
    }

    // The printed table of a range chosen in the range dialog.
    void printTable_data() {
        QTest::addColumn<bool>("two");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QStringList>("rows");        // value texts per row, "" = column empty
        QTest::newRow("two channels, 2 to 4") << true << QString("2") << QString("4")
                                             << QStringList{"2|08:05:10|21.5|19.0", "3|08:05:20|22.5|18.0", "4|08:05:30|23.5|17.0"};
        QTest::newRow("two channels, 1 to 1") << true << QString("1") << QString("1") << QStringList{"1|08:05:00|20.5|19.0"};
        QTest::newRow("range beyond the last") << true << QString("9") << QString("9") << QStringList{};
        QTest::newRow("channel 2 alone") << false << QString("1") << QString("3")
                                        << QStringList{"1|08:05:00||20.5", "2|08:05:10||21.0", "3|08:05:20||21.5"};
    }
    void printTable() {
        QFETCH(bool, two);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QStringList, rows);
        ProgramHarness p;
        p.open(two ? twoChannels() : channel2());
        p.table(p.w.mnu_PrintTab, first, last);
        QCOMPARE(p.dialogs.printerDialogs, 1);
        QVERIFY2(p.dialogs.boxes.isEmpty(), qPrintable(p.dialogs.texts().join('|')));
        QCOMPARE(openHandles(p.datPath()), 0);     // the values file is closed again
        const QString text = pdfText(p.pdf);
        const QString missing = firstMissing(
            text, {QStringLiteral("^ *Ofen 3 Probe A *$"), QStringLiteral("^ *zweite Zeile *$"), QStringLiteral("^ *Aufnahmedatum: +15\\.03\\.2002 *\\n *\\n"),
                   QStringLiteral("^ *Messung +Zeit +Kanal 1 +Kanal 2 *$"), QStringLiteral("^ *-{43} *$")});
        QVERIFY2(missing.isEmpty(), qPrintable(missing + QStringLiteral("\n") + text));

        const QStringList lines = text.split(LF);
        // The rows from the word boxes: a value stands under the head of its channel, within
        // half a character (6 pt wide): the columns count from the left edge in whole
        // characters, the head from the margin.
        const QList<Word> words = pdfWords(p.pdf);
        QList<double> kanal;
        for (const Word& w : words)
            if (w.text == QLatin1String("Kanal")) kanal << w.x0;
        QCOMPARE(kanal.size(), 2);
        QMap<int, QList<Word>> lineMap;  // by the top of the line
        for (const Word& w : words) lineMap[qRound(w.y0)] << w;
        QStringList found;
        for (const QList<Word>& z : lineMap) {
            if (z.size() < 2 || !QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(z[1].text).hasMatch()) continue;
            QStringList row{z[0].text, z[1].text, QString(), QString()};
            for (const Word& w : z.mid(2)) {
                if (w.text == QStringLiteral("°C")) continue;
                const int k = qAbs(w.x0 - kanal[0]) < qAbs(w.x0 - kanal[1]) ? 0 : 1;
                QVERIFY2(qAbs(w.x0 - kanal[k]) <= 3, qPrintable(QStringLiteral("%1 at %2, head at %3").arg(w.text).arg(w.x0).arg(kanal[k])));
                row[2 + k] = w.text;
            }
            found << row.join('|');
        }
        QCOMPARE(found, rows);
    }

    // A table longer than a page goes on on the next pages, every row once and in order,
    // each page under the column head. The documents are kept in the test folder (TKV_TEST_TMP) to be looked at.
    void printLongSeries() {
        ProgramHarness p;
        Series s{2, QByteArray(), 200, QStringLiteral("Langzeitversuch Ofen 3\nzweite Zeile der Beschreibung")};
        for (int i = 0; i < 200; ++i)
            s.dat += "0," + QByteArray::number(20 + 30 * std::sin(i / 20.0), 'f', 2) + "\r\n1," +
                     QByteArray::number(10 + i * 0.2, 'f', 2) + "\r\n";
        p.open(s);
        p.w.mnu_Print->trigger();
        const QString curve = pdfText(p.pdf);
        QCOMPARE(int(curve.count(QChar('\f'))), 1);
        QVERIFY(curve.contains(QStringLiteral("Langzeitversuch Ofen 3")));
        const QString keep = qEnvironmentVariable("TKV_TEST_TMP");
        if (!keep.isEmpty() && QDir().mkpath(keep)) {
            QFile::remove(keep + QStringLiteral("/output_curve.pdf"));
            QFile::copy(p.pdf, keep + QStringLiteral("/output_curve.pdf"));
        }
        QFile::remove(p.pdf);

        p.table(p.w.mnu_PrintTab, QStringLiteral("1"), QStringLiteral("200"));
        if (!keep.isEmpty()) {
            QFile::remove(keep + QStringLiteral("/output_table.pdf"));
            QFile::copy(p.pdf, keep + QStringLiteral("/output_table.pdf"));
        }
        const QString table = pdfText(p.pdf);
        const QStringList pages = table.split(QChar('\f'), Qt::SkipEmptyParts);
        QVERIFY2(pages.size() > 1, qPrintable(QString::number(pages.size())));
        QList<int> numbers;
        for (const QString& page : pages) {
            bool firstOnPage = true;
            for (const QString& line : page.split(LF)) {
                const QRegularExpressionMatch m =
                    QRegularExpression(QStringLiteral("^ *(\\d+) +\\d\\d:\\d\\d:\\d\\d +-?\\d+\\.\\d °C +-?\\d+\\.\\d °C *$")).match(line);
                if (!m.hasMatch()) continue;
                // Every page after the first starts with the column head, then the rows.
                if (firstOnPage && &page != &pages.first()) {
                    const QString beforeTheLine = page.left(page.indexOf(line));
                    QVERIFY2(QRegularExpression(QStringLiteral("^\\s*Messung +Zeit +Kanal 1 +Kanal 2 *\\n *-{43} *\\n\\s*$"))
                                 .match(beforeTheLine).hasMatch(),
                             qPrintable(page.left(300)));
                }
                firstOnPage = false;
                numbers << m.captured(1).toInt();
            }
        }
        QList<int> all(200);
        std::iota(all.begin(), all.end(), 1);
        QCOMPARE(numbers, all);
        QCOMPARE(int(table.count(QStringLiteral("Messung   Zeit"))), int(pages.size()));
    }

    // Nothing printed lies in the margins: at least 10 mm on every side, more where the
    // printer's page layout asks for it, on every page of the curve and the table.
    void printKeepsOffTheMargins_data() {
        QTest::addColumn<bool>("table");
        QTest::addColumn<QMarginsF>("printerMargin");  // mm the printer's layout asks for
        QTest::addColumn<QMarginsF>("rand");          // mm that must stay blank
        const QMarginsF none(0, 0, 0, 0), ten(10, 10, 10, 10), wide(30, 25, 12, 20);
        QTest::newRow("curve, printer without margins") << false << none << ten;
        QTest::newRow("table, printer without margins") << true << none << ten;
        QTest::newRow("curve, printer's own margins") << false << wide << wide;
        QTest::newRow("table, printer's own margins") << true << wide << wide;
    }
    void printKeepsOffTheMargins() {
        QFETCH(bool, table);
        QFETCH(QMarginsF, printerMargin);
        QFETCH(QMarginsF, rand);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) QSKIP("pdftoppm is not installed");
        ProgramHarness p;
        Series s{2, QByteArray(), 150, QStringLiteral("Beschreibung ganz oben")};
        for (int i = 0; i < 150; ++i)
            s.dat += "0," + QByteArray::number(-40 + i % 90) + "\r\n1," + QByteArray::number(95 - i % 70) + "\r\n";
        p.open(s);
        p.dialogs.onPrinter = [&](QPrinter* q) {
            q->setOutputFormat(QPrinter::PdfFormat);
            q->setOutputFileName(p.pdf);
            q->setPageSize(QPageSize(QPageSize::A4));
            q->setPageMargins(printerMargin, QPageLayout::Millimeter);
        };
        if (table) p.table(p.w.mnu_PrintTab, QStringLiteral("1"), QStringLiteral("150"));
        else p.w.mnu_Print->trigger();

        constexpr int dpi = 72;
        QProcess pp;
        pp.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), p.pdf,
                                              p.dir.filePath(QStringLiteral("rand"))});
        QVERIFY(pp.waitForFinished(60000));
        const QStringList pages = QDir(p.dir.path()).entryList({QStringLiteral("rand-*.pgm")}, QDir::Files, QDir::Name);
        QVERIFY(table ? pages.size() > 1 : pages.size() == 1);
        auto px = [](double mm) { return int(mm * dpi / 25.4) - 1; };   // one pixel for the rounding
        for (const QString& name : pages) {
            const QImage img(p.dir.filePath(name));
            QVERIFY(!img.isNull());
            QRect ink;     // the box of everything printed on the page
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (qGray(img.pixel(x, y)) < 200) ink |= QRect(x, y, 1, 1);
            QVERIFY2(!ink.isEmpty(), qPrintable(name));
            const QString where = QStringLiteral("%1: ink %2,%3 to %4,%5 on %6x%7")
                                   .arg(name).arg(ink.left()).arg(ink.top()).arg(ink.right()).arg(ink.bottom())
                                   .arg(img.width()).arg(img.height());
            QVERIFY2(ink.left() >= px(rand.left()), qPrintable(where));
            QVERIFY2(ink.top() >= px(rand.top()), qPrintable(where));
            QVERIFY2(img.width() - 1 - ink.right() >= px(rand.right()), qPrintable(where));
            QVERIFY2(img.height() - 1 - ink.bottom() >= px(rand.bottom()), qPrintable(where));
        }
    }

    // The previews build exactly the pages the print commands print: the same text on the
    // same pages, through the same code. The table preview asks for its range first, reads
    // the values once and leaves the values file closed; without values the curve preview
    // says so as printing does.
    void previewShowsThePrintedPages_data() {
        QTest::addColumn<bool>("table");
        QTest::newRow("curve") << false;
        QTest::newRow("table over several pages") << true;
    }
    void previewShowsThePrintedPages() {
        QFETCH(bool, table);
        ProgramHarness p;
        Series s{2, QByteArray(), 120, QStringLiteral("Vorschau\nzweite Zeile")};
        for (int i = 0; i < 120; ++i)
            s.dat += "0," + QByteArray::number(20 + i % 7) + ".5\r\n1," + QByteArray::number(30 - i % 5) + "\r\n";
        p.open(s);
        zoomWithCursor(p);
        const QImage before = p.image();
        const View view = View::of(p);
        if (table) p.table(p.w.mnu_PrintTab, QStringLiteral("3"), QStringLiteral("110"));
        else p.w.mnu_Print->trigger();
        const QString printed = pdfText(p.pdf);
        QVERIFY(QFile::remove(p.pdf));

        if (table) {
            p.w.mnuSeitenansichtTabelle->trigger();
            auto* d = p.w.findChild<FrmExport*>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QStringLiteral("Seitenansicht Tabelle"));
            QCOMPARE(p.v.TabellenModus, 2);
            QCOMPARE(p.dialogs.previews, 0);   // the range comes first
            p.table(p.w.mnuSeitenansichtTabelle, QStringLiteral("3"), QStringLiteral("110"));
        } else {
            p.w.mnuSeitenansichtKurve->trigger();
        }
        QCOMPARE(p.dialogs.previews, 1);
        QCOMPARE(p.dialogs.printerDialogs, 1);   // the preview asks for no printer
        QVERIFY(p.dialogs.boxes.isEmpty());
        QCOMPARE(openHandles(p.datPath()), 0);
        const QString preview = pdfText(p.pdf);
        QCOMPARE(preview, printed);
        QCOMPARE(int(preview.count(QChar('\f'))) > 1, table);
        QVERIFY(preview.contains(table ? QStringLiteral("110 ") : QStringLiteral("Durchschnitts-Temperatur")));
        QVERIFY(p.image() == before);
        QVERIFY2(View::of(p) == view, qPrintable(View::of(p).str() + QStringLiteral(" / ") + view.str()));

        ProgramHarness empty;
        empty.open({2, QByteArray(), 0});
        empty.w.mnuSeitenansichtKurve->trigger();
        QCOMPARE(empty.dialogs.texts(), QStringList{"Die Datei enthält keine Messwerte"});
        QCOMPARE(empty.dialogs.previews, 0);
    }

    // Cancelling the printer dialog prints nothing and leaves the screen alone; so does a
    // printer that cannot print (here: a PDF in a folder that does not exist), silently.
    void cancelPrinterDialog_data() {
        QTest::addColumn<bool>("table");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("curve, cancelled") << false << true;
        QTest::newRow("table, cancelled") << true << true;
        QTest::newRow("curve, printer fails") << false << false;
        QTest::newRow("table, printer fails") << true << false;
    }
    void cancelPrinterDialog() {
        QFETCH(bool, table);
        QFETCH(bool, cancelled);
        ProgramHarness p;
        p.open(longSeries());
        zoomWithCursor(p);
        const QImage before = p.image();
        const View view = View::of(p);
        p.dialogs.printerAccepted = !cancelled;
        p.pdf = p.dir.filePath(QStringLiteral("fehlt/druck.pdf"));
        if (table) p.table(p.w.mnu_PrintTab, QStringLiteral("1"), QStringLiteral("5"));
        else p.w.mnu_Print->trigger();
        QCOMPARE(p.dialogs.printerDialogs, 1);
        QVERIFY(!QFile::exists(p.pdf));
        QVERIFY(p.dialogs.boxes.isEmpty());
        QCOMPARE(openHandles(p.datPath()), 0);
        QVERIFY(p.image() == before);
        QVERIFY2(View::of(p) == view, qPrintable(View::of(p).str() + QStringLiteral(" / ") + view.str()));
    }

    // After a real print the screen is the zoomed view with its cursor, and the arrow keys go
    // on from there exactly as in a window that did not print.
    void printLeavesTheScreen() {
        ProgramHarness p, without;
        for (ProgramHarness* q : {&p, &without}) {
            q->open(longSeries());
            zoomWithCursor(*q);
        }
        const QImage before = p.image();
        const View view = View::of(p);
        p.w.mnu_Print->trigger();
        QVERIFY(QFile::exists(p.pdf));
        QVERIFY(p.image() == before);
        QVERIFY2(View::of(p) == view, qPrintable(View::of(p).str() + QStringLiteral(" / ") + view.str()));

        for (ProgramHarness* q : {&p, &without}) {
            QTest::keyClick(q->w.picP1, Qt::Key_Right);
            QTest::keyClick(q->w.picP1, Qt::Key_Right);
        }
        QVERIFY(p.v.CursorIndex == view.CursorIndex + 2);
        QVERIFY(p.image() == without.image());
        View with = View::of(p), withoutPrint = View::of(without);
        with.Ziel = withoutPrint.Ziel = nullptr;  // each window draws on its own curve area
        QVERIFY2(with == withoutPrint, qPrintable(with.str() + QStringLiteral(" / ") + withoutPrint.str()));
        // The table print leaves it alone as well.
        const QImage afterKeys = p.image();
        const View view2 = View::of(p);
        p.table(p.w.mnu_PrintTab, QStringLiteral("1"), QStringLiteral("5"));
        QVERIFY(p.image() == afterKeys);
        QVERIFY(View::of(p) == view2);
    }

    // The parameter summary on the desktop clipboard, byte for byte.
    void copyParameter_data() {
        QTest::addColumn<bool>("two");
        QTest::addColumn<QString>("blocks");
        const QString k1 = QStringLiteral("Kanal 1\rTriggerschwelle  = 30 °C\r"
                                          "Die Messung wurde gestartet nach dem Überschreiten der Triggerschwelle\r"
                                          "kleinste Temperatur  = 20.5 °C\rgrößte Temperatur  = 24.5 °C\r"
                                          "Durchschnitts-Temperatur  = 22.5 °C\n\r");
        const QString k2 = QStringLiteral("Kanal 2\rTriggerschwelle  = - °C\rDie Messung wurde gestartet ohne Triggerschwelle\r"
                                          "kleinste Temperatur  = %1 °C\rgrößte Temperatur  = %2 °C\r"
                                          "Durchschnitts-Temperatur  = %3 °C\r");
        QTest::newRow("two channels") << true << k1 + k2.arg("17.0", "19.0", "18.0");
        QTest::newRow("channel 2 alone") << false << k2.arg("20.5", "21.5", "21.0");
    }
    void copyParameter() {
        QFETCH(bool, two);
        QFETCH(QString, blocks);
        ProgramHarness p;
        p.open(two ? twoChannels() : channel2());
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
        p.w.mnuCopyParameter->trigger();
        const QString expected = QStringLiteral("Dateiname:  ") + p.datPath() +
                                 QStringLiteral("\robere Temperaturgrenze  = 100 °C\runtere Temperaturgrenze  = -50 °C\r"
                                                "Intervallzeit  = 10 sek\rAnzahl Messwerte = %1\r"
                                                "Start-Datum = 15.03.02\rStart-Zeit = 08:05\r")
                                     .arg(two ? 5 : 3) +
                                 blocks + QStringLiteral("Ofen 3 Probe A\r\nzweite Zeile");
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        QCOMPARE(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain")), expected.toUtf8());
        QCOMPARE(p.dialogs.texts(), QStringList{"Parameter wurden in die Zwischenablage kopiert"});
        QCOMPARE(p.dialogs.boxes[0].icon, MsgIcon::Information);
    }

    void copyParameterWithoutSeries() {
        ProgramHarness p;
        p.w.txtObereGrenze->setText(QStringLiteral("80"));
        p.w.txtBeschr->setPlainText(QStringLiteral("nur Felder"));
        p.w.mnuCopyParameter->trigger();
        const QString t = QGuiApplication::clipboard()->text();
        QVERIFY2(t.startsWith(QStringLiteral("Dateiname:  \robere Temperaturgrenze  = 80")), qPrintable(t));
        QVERIFY(t.endsWith(QStringLiteral("\rnur Felder")));
        QCOMPARE(p.dialogs.texts(), QStringList{"Parameter wurden in die Zwischenablage kopiert"});
    }

    // The table of a range on the clipboard: tabs between the columns, CR after each row.
    void copyTable_data() {
        QTest::addColumn<bool>("two");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two channels, 2 to 3") << true << QString("2") << QString("3") << QStringLiteral("2\t08:05:10\t21.5\t19.0\r3\t08:05:20\t22.5\t18.0\r");
        QTest::newRow("channel 2 alone: fourth column") << false << QString("3") << QString("9") << QStringLiteral("3\t08:05:20\t\t21.5\r");
    }
    void copyTable() {
        QFETCH(bool, two);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, expected);
        ProgramHarness p;
        p.open(two ? twoChannels() : channel2());
        p.table(p.w.mnuCopyTabelle, first, last);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        QCOMPARE(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain")), expected.toUtf8());
        QCOMPARE(p.dialogs.texts(), QStringList{"Tabelle wurden in die Zwischenablage kopiert"});
        QCOMPARE(p.dialogs.printerDialogs, 0);
    }

    // The picture on the clipboard is the one the curve area shows: after a zoom, the zoomed
    // curve with its cursor line.
    void copyCurve() {
        ProgramHarness p;
        p.open(longSeries());
        p.w.SSTab1->setCurrentIndex(6);
        const QImage whole = p.image();
        zoomWithCursor(p);
        const QImage cursorAlt = p.image();
        QVERIFY(cursorAlt != whole);
        // The cursor moves to another measurement of the zoomed view.
        const double x = (p.v.KurveLinks + 3 * p.v.XFaktor) / TwipsPerPixel;
        QTest::mouseClick(p.w.picP1, Qt::LeftButton, {}, QPoint(int(x + 0.5), p.w.picP1->height() / 2));
        const QImage zoomed = p.image();
        QVERIFY(zoomed != cursorAlt);
        p.w.mnuCopyMesskurve->trigger();
        const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
        QVERIFY(!copied.isNull());
        QVERIFY(copied == zoomed);
        QCOMPARE(p.dialogs.texts(), QStringList{"Messkurve wurde in die Zwischenablage kopiert"});
        QCOMPARE(p.dialogs.boxes[0].icon, MsgIcon::Information);
        QVERIFY(p.image() == zoomed);   // nothing was redrawn
    }

    // Message 26 without values (nothing printed, clipboard kept), message 19 when the values
    // file has gone (clipboard kept); the table print then prints its head alone, silently.
    void failures() {
        ProgramHarness p;
        p.open({2, QByteArray(), 0});
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
        p.w.mnu_Print->trigger();
        p.w.mnuCopyMesskurve->trigger();
        QCOMPARE(p.dialogs.texts(), (QStringList{"Die Datei enthält keine Messwerte", "Die Datei enthält keine Messwerte"}));
        QCOMPARE(p.dialogs.boxes[0].icon, MsgIcon::Critical);
        QCOMPARE(p.dialogs.printerDialogs, 0);
        QVERIFY(!QFile::exists(p.pdf));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("vorher"));

        ProgramHarness q;
        q.open(twoChannels());
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
        q.w.mnuCopyTabelle->trigger();
        QVERIFY(QFile::remove(q.datPath()));
        QTest::mouseClick(q.w.findChild<FrmExport*>()->cmdOK, Qt::LeftButton);
        QCOMPARE(q.dialogs.texts(), QStringList{"Fehler beim Öffnen der Datei"});
        QCOMPARE(q.dialogs.boxes[0].icon, MsgIcon::Critical);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("vorher"));

        q.dialogs.boxes.clear();
        q.w.mnu_PrintTab->trigger();   // the dialog reports the missing file when it loads
        QCOMPARE(q.dialogs.texts(), QStringList{"Fehler beim Öffnen der Datei"});
        QTest::mouseClick(q.w.findChild<FrmExport*>()->cmdOK, Qt::LeftButton);
        QCOMPARE(q.dialogs.boxes.size(), 1);
        const QString text = pdfText(q.pdf);
        QVERIFY2(text.contains(QStringLiteral("Aufnahmedatum:")) && text.contains(QStringLiteral("-------------------------------------------")),
                 qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("08:05:00")));
    }
};

QTEST_MAIN(TstOutputWindow)
#include "tst_output_window.moc"

// tkv-manual: builds the user manual as a PDF from its Markdown source and the pictures
// that tkv-shots took:
//   tkv-manual <handbuch.md> <picture folder> <output.pdf>
// A4 pages with 2 cm margins, each chapter ("## ...") on a new page, a table of contents
// with page numbers where the source holds a paragraph "[[INHALT]]", and the page number
// at the foot of every page. Qt's own text layout and PDF writer; nothing else.
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <cstdio>

namespace {

constexpr int Dpi = 300;
// A centimetre on the page; lengths of the layout itself (margins, tab stops) are given in
// pixels of a 96-dpi screen and scaled to the page by Qt's text layout.
constexpr double Cm = Dpi / 2.54;
constexpr double LayoutCm = 96 / 2.54;
const QString InhaltMarke = QStringLiteral("[[INHALT]]");

// The widest a picture is shown, in pixels of a 96-dpi screen (about 16 cm).
constexpr double MaxBildBreite = 600;

struct Kapitel {
    QString titel;
    int seite = 0;
};

// Every picture named in the source is taken from the picture folder; a missing one
// stops the build.
bool bilderLaden(QTextDocument& doc, const QString& bilder) {
    bool ok = true;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().isImageFormat()) continue;
            QTextImageFormat format = f.charFormat().toImageFormat();
            const QString name = format.name();
            QImage bild(QDir(bilder).filePath(name));
            if (bild.isNull()) {
                std::fprintf(stderr, "tkv-manual: missing picture %s\n", qPrintable(name));
                ok = false;
                continue;
            }
            doc.addResource(QTextDocument::ImageResource, QUrl(name), bild);
            if (bild.width() > MaxBildBreite) {
                format.setWidth(MaxBildBreite);
                format.setHeight(bild.height() * MaxBildBreite / bild.width());
                QTextCursor c(&doc);
                c.setPosition(f.position());
                c.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
                c.setCharFormat(format);
            }
        }
    }
    return ok;
}

void kapitelAufNeueSeite(QTextDocument& doc) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.blockFormat().headingLevel() != 2) continue;
        QTextCursor c(b);
        QTextBlockFormat f = b.blockFormat();
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        f.setTopMargin(0);
        c.setBlockFormat(f);
    }
}

// Lays the whole document out afresh. After the contents are edited in place, Qt's
// incremental layout can leave blocks further down without a place on any page.
void neuSetzen(QTextDocument& doc) { doc.markContentsDirty(0, doc.characterCount()); }

QList<Kapitel> kapitel(QTextDocument& doc) {
    neuSetzen(doc);
    QList<Kapitel> liste;
    const double seitenHoehe = doc.pageSize().height();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.blockFormat().headingLevel() != 2) continue;
        const QRectF r = doc.documentLayout()->blockBoundingRect(b);
        liste.append({b.text(), int(r.top() / seitenHoehe) + 1});
    }
    return liste;
}

// Writes the table of contents in place of its mark (or of the previous contents).
// Returns true when the page numbers it shows are those of the layout.
bool inhaltSetzen(QTextDocument& doc, QTextCursor& bereich, const QList<Kapitel>& liste) {
    bereich.beginEditBlock();
    bereich.removeSelectedText();
    const int anfang = bereich.position();
    QTextBlockFormat zeile;
    const QTextFrameFormat rahmen = doc.rootFrame()->frameFormat();
    const double textBreite = doc.pageSize().width() * 96 / Dpi - rahmen.leftMargin() - rahmen.rightMargin();
    zeile.setTabPositions({QTextOption::Tab(textBreite - 2, QTextOption::RightTab)});
    zeile.setBottomMargin(0.12 * LayoutCm);
    for (int i = 0; i < liste.size(); ++i) {
        if (i > 0) bereich.insertBlock(zeile);
        else bereich.setBlockFormat(zeile);
        bereich.insertText(liste[i].titel + QLatin1Char('\t') + QString::number(liste[i].seite));
    }
    bereich.setPosition(anfang, QTextCursor::KeepAnchor);
    bereich.endEditBlock();
    const QList<Kapitel> neu = kapitel(doc);
    for (int i = 0; i < liste.size() && i < neu.size(); ++i)
        if (liste[i].seite != neu[i].seite) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: tkv-manual <handbuch.md> <picture folder> <output.pdf>\n");
        return 2;
    }
    QFile quelle(QString::fromLocal8Bit(argv[1]));
    if (!quelle.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "tkv-manual: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString text = QString::fromUtf8(quelle.readAll());
    const QString bilder = QString::fromLocal8Bit(argv[2]);
    const QString ziel = QString::fromLocal8Bit(argv[3]);

    QPdfWriter pdf(ziel);
    pdf.setResolution(Dpi);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setTitle(QStringLiteral("TKV – Handbuch"));
    pdf.setCreator(QStringLiteral("tkv-manual"));

    QTextDocument doc;
    QFont schrift(QStringLiteral("Arial"));
    schrift.setPointSizeF(10.5);
    doc.setDefaultFont(schrift);
    doc.documentLayout()->setPaintDevice(&pdf);
    doc.setMarkdown(text, QTextDocument::MarkdownDialectGitHub);
    if (!bilderLaden(doc, bilder)) return 1;
    kapitelAufNeueSeite(doc);

    QTextFrameFormat rahmen = doc.rootFrame()->frameFormat();
    rahmen.setLeftMargin(2.2 * LayoutCm);
    rahmen.setRightMargin(2 * LayoutCm);
    rahmen.setTopMargin(2 * LayoutCm);
    rahmen.setBottomMargin(2.5 * LayoutCm);
    doc.rootFrame()->setFrameFormat(rahmen);
    doc.setPageSize(QSizeF(pdf.width(), pdf.height()));

    // The table of contents: its own length moves the chapters, so it is set until the
    // page numbers it shows stay where they are.
    QTextCursor inhalt = doc.find(InhaltMarke);
    if (!inhalt.isNull()) {
        bool stabil = false;
        for (int i = 0; i < 5 && !stabil; ++i) stabil = inhaltSetzen(doc, inhalt, kapitel(doc));
        if (!stabil) std::fprintf(stderr, "tkv-manual: the page numbers of the contents did not settle\n");
    }

    // Every block of text has its place on a page; else the manual would lose it without a
    // word.
    neuSetzen(doc);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.text().trimmed().isEmpty() || doc.documentLayout()->blockBoundingRect(b).height() > 0) continue;
        std::fprintf(stderr, "tkv-manual: \"%s\" is on no page\n",
                     qPrintable(b.text().left(60)));
        return 1;
    }

    QPainter p(&pdf);
    const QSizeF seite = doc.pageSize();
    QFont fuss(schrift);
    fuss.setPointSizeF(8.5);
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0) pdf.newPage();
        p.save();
        p.translate(0, -i * seite.height());
        doc.drawContents(&p, QRectF(0, i * seite.height(), seite.width(), seite.height()));
        p.restore();
        if (i > 0) {
            p.setFont(fuss);
            p.setPen(Qt::darkGray);
            const QRectF fussZeile(2.2 * Cm, seite.height() - 1.7 * Cm, seite.width() - 4.2 * Cm, 0.6 * Cm);
            p.drawText(fussZeile, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("TKV – Handbuch"));
            p.drawText(fussZeile, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Seite %1").arg(i + 1));
        }
    }
    if (!p.end()) {
        std::fprintf(stderr, "tkv-manual: cannot write %s\n", qPrintable(ziel));
        return 1;
    }
    return 0;
}

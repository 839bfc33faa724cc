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
const QString ContentMark = QStringLiteral("[[INHALT]]");

// The widest a picture is shown, in pixels of a 96-dpi screen (about 16 cm).
constexpr double MaxImageWidth = 600;

struct Chapter {
    QString title;
    int page = 0;
};

// Every picture named in the source is taken from the picture folder; a missing one
// stops the build.
bool loadImages(QTextDocument& doc, const QString& images) {
    bool ok = true;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().isImageFormat()) continue;
            QTextImageFormat format = f.charFormat().toImageFormat();
            const QString name = format.name();
            QImage image(QDir(images).filePath(name));
            if (image.isNull()) {
                std::fprintf(stderr, "tkv-manual: missing picture %s\n", qPrintable(name));
                ok = false;
                continue;
            }
            doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
            if (image.width() > MaxImageWidth) {
                format.setWidth(MaxImageWidth);
                format.setHeight(image.height() * MaxImageWidth / image.width());
                QTextCursor c(&doc);
                c.setPosition(f.position());
                c.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
                c.setCharFormat(format);
            }
        }
    }
    return ok;
}

void chapterOnNewPage(QTextDocument& doc) {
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
void setNew(QTextDocument& doc) { doc.markContentsDirty(0, doc.characterCount()); }

QList<Chapter> chapter(QTextDocument& doc) {
    setNew(doc);
    QList<Chapter> list;
    const double pagesHeight = doc.pageSize().height();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.blockFormat().headingLevel() != 2) continue;
        const QRectF r = doc.documentLayout()->blockBoundingRect(b);
        list.append({b.text(), int(r.top() / pagesHeight) + 1});
    }
    return list;
}

// Writes the table of contents in place of its mark (or of the previous contents).
// Returns true when the page numbers it shows are those of the layout.
bool setContent(QTextDocument& doc, QTextCursor& range, const QList<Chapter>& list) {
    range.beginEditBlock();
    range.removeSelectedText();
    const int start = range.position();
    QTextBlockFormat line;
    const QTextFrameFormat frame = doc.rootFrame()->frameFormat();
    const double textWidth = doc.pageSize().width() * 96 / Dpi - frame.leftMargin() - frame.rightMargin();
    line.setTabPositions({QTextOption::Tab(textWidth - 2, QTextOption::RightTab)});
    line.setBottomMargin(0.12 * LayoutCm);
    for (int i = 0; i < list.size(); ++i) {
        if (i > 0) range.insertBlock(line);
        else range.setBlockFormat(line);
        range.insertText(list[i].title + QLatin1Char('\t') + QString::number(list[i].page));
    }
    range.setPosition(start, QTextCursor::KeepAnchor);
    range.endEditBlock();
    const QList<Chapter> fresh = chapter(doc);
    for (int i = 0; i < list.size() && i < fresh.size(); ++i)
        if (list[i].page != fresh[i].page) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: tkv-manual <handbuch.md> <picture folder> <output.pdf>\n");
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "tkv-manual: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString text = QString::fromUtf8(source.readAll());
    const QString images = QString::fromLocal8Bit(argv[2]);
    const QString target = QString::fromLocal8Bit(argv[3]);

    QPdfWriter pdf(target);
    pdf.setResolution(Dpi);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setTitle(QStringLiteral("TKV – Handbuch"));
    pdf.setCreator(QStringLiteral("tkv-manual"));

    QTextDocument doc;
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10.5);
    doc.setDefaultFont(font);
    doc.documentLayout()->setPaintDevice(&pdf);
    doc.setMarkdown(text, QTextDocument::MarkdownDialectGitHub);
    if (!loadImages(doc, images)) return 1;
    chapterOnNewPage(doc);

    QTextFrameFormat frame = doc.rootFrame()->frameFormat();
    frame.setLeftMargin(2.2 * LayoutCm);
    frame.setRightMargin(2 * LayoutCm);
    frame.setTopMargin(2 * LayoutCm);
    frame.setBottomMargin(2.5 * LayoutCm);
    doc.rootFrame()->setFrameFormat(frame);
    doc.setPageSize(QSizeF(pdf.width(), pdf.height()));

    // The table of contents: its own length moves the chapters, so it is set until the
    // page numbers it shows stay where they are.
    QTextCursor content = doc.find(ContentMark);
    if (!content.isNull()) {
        bool stable = false;
        for (int i = 0; i < 5 && !stable; ++i) stable = setContent(doc, content, chapter(doc));
        if (!stable) std::fprintf(stderr, "tkv-manual: the page numbers of the contents did not settle\n");
    }

    // Every block of text has its place on a page; else the manual would lose it without a
    // word.
    setNew(doc);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.text().trimmed().isEmpty() || doc.documentLayout()->blockBoundingRect(b).height() > 0) continue;
        std::fprintf(stderr, "tkv-manual: \"%s\" is on no page\n",
                     qPrintable(b.text().left(60)));
        return 1;
    }

    QPainter p(&pdf);
    const QSizeF page = doc.pageSize();
    QFont foot(font);
    foot.setPointSizeF(8.5);
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0) pdf.newPage();
        p.save();
        p.translate(0, -i * page.height());
        doc.drawContents(&p, QRectF(0, i * page.height(), page.width(), page.height()));
        p.restore();
        if (i > 0) {
            p.setFont(foot);
            p.setPen(Qt::darkGray);
            const QRectF footLine(2.2 * Cm, page.height() - 1.7 * Cm, page.width() - 4.2 * Cm, 0.6 * Cm);
            p.drawText(footLine, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("TKV – Handbuch"));
            p.drawText(footLine, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Seite %1").arg(i + 1));
        }
    }
    if (!p.end()) {
        std::fprintf(stderr, "tkv-manual: cannot write %s\n", qPrintable(target));
        return 1;
    }
    return 0;
}

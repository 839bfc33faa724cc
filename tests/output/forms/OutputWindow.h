#pragma once
// The whole program's main window, put together as at start-up, over the platform doubles
// except the clipboard, which is the desktop's own. Series are written as real header and
// values files into a temporary folder and opened through the real Open command.

#include "base/core/Context.h"
#include "base/forms/FrmMain.h"
#include "app/forms/Program.h"
#include "platform/qt/PictureBox.h"
#include "doubles/TestContext.h"
#include "files/core/HedFile.h"
#include "files/forms/FrmExport.h"
#include "platform/qt/QtClipboard.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace OutputTest {

// A series of `n` measurements: two channels (0/1 records alternating) or one channel
// recorded on the given slot.
struct Series {
    int kanalModus = 2;
    QByteArray dat;
    int count = 0;
    QString descr = QStringLiteral("Ofen 3 Probe A\nzweite Zeile");
};

// Five measurements of two channels: channel 1 20.5 .. 24.5, channel 2 19, 19, 18, 17, 17.
inline Series twoChannels() {
    return {2, "0,20.5\r\n1,19\r\n0,21.5\r\n1,19\r\n0,22.5\r\n1,18\r\n0,23.5\r\n1,17\r\n0,24.5\r\n1,17\r\n", 5};
}
// Forty measurements of two channels, enough to zoom into.
inline Series longSeries() {
    Series s{2, QByteArray(), 40};
    for (int i = 0; i < 40; ++i)
        s.dat += "0," + QByteArray::number(20 + i % 10) + "\r\n1," + QByteArray::number(10 + i / 4) + "\r\n";
    return s;
}
// Three measurements recorded on channel 2 alone.
inline Series channel2() { return {1, "1,20.5\r\n1,21\r\n1,21.5\r\n", 3}; }

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

struct ProgramHarness : BasicTestContext<FakeSerialPort, QtClipboard> {
    // The active device type is stored before the program is put together.
    bool deviceStored = (settings.values[QStringLiteral("Allgemein|Aktiv")] = QStringLiteral("QX9100/9200"), true);
    Program p{ctx};
    FrmMain& w = p.w;
    QTemporaryDir dir;
    QString pdf = dir.filePath(QStringLiteral("druck.pdf"));
    QPrinter::ColorMode colour = QPrinter::Color;

    ProgramHarness() {
        p.launch(dir.path());
        // The printer dialog is accepted with a PDF file as the printer.
        dialogs.onPrinter = [this](QPrinter* p) {
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            p->setColorMode(colour);
        };
    }

    QString datPath() const { return dir.filePath(QStringLiteral("ofen.DAT")); }

    // Writes the pair "ofen" (limits 100 / -50, 10 s, start 15.03.2002 08:05, channel 1
    // started above 30) and opens it through the menu.
    void open(const Series& s) {
        HedData d;
        d.ObereGrenze = 100;
        d.UntereGrenze = -50;
        d.IntervallZeit = 10;
        d.AnzMesswerte = s.count;
        d.TriggerModus[0] = 2;
        d.Schwelle[0] = 30;
        d.Celsius = true;
        d.KanalModus = s.kanalModus;
        d.Day = 15;
        d.Month = 3;
        d.Year = 2002;
        d.Std = 8;
        d.Min = 5;
        d.Description = s.descr;
        QCOMPARE(HedFile::write(dir.filePath(QStringLiteral("ofen.HED")), d), 0);
        writeFile(datPath(), s.dat);
        dialogs.paths.enqueue(datPath());
        w.mnuOpen->trigger();
        QVERIFY(v.DateiOffen);
        QCOMPARE(v.AnzMesswerte, s.count);
        QVERIFY2(dialogs.boxes.isEmpty(), qPrintable(dialogs.texts().join(QLatin1Char('|'))));
    }

    // The range dialog of a table command, with the range typed in, and its action button.
    void table(QAction* command, const QString& first, const QString& last) {
        command->trigger();
        auto* d = w.findChild<FrmExport*>();
        QVERIFY(d);
        d->txtFirst->setText(first);
        d->txtLast->setText(last);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        QTRY_VERIFY(!w.findChild<FrmExport*>());
    }

    QImage image() { return w.picP1->image().convertToFormat(QImage::Format_RGB32); }
};

// How many descriptors of this process are open on the file at `path`.
inline int openHandles(const QString& path) {
    const QString file = QFileInfo(path).canonicalFilePath();
    int n = 0;
    const QFileInfoList fds = QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& fd : fds)
        if (fd.symLinkTarget() == file) ++n;
    return n;
}

// The text of a PDF as another program reads it, columns kept.
inline QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The words of a PDF with their boxes (points from the top-left corner of the page).
struct Word {
    double x0, y0, x1;
    QString text;
};
inline QList<Word> pdfWords(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QList<Word> words;
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.append({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4)});
    }
    return words;
}

// Each pattern is found after the one before it; names the first that is missing.
inline QString firstMissing(const QString& text, const QStringList& patterns) {
    qsizetype from = 0;
    for (const QString& pattern : patterns) {
        const QRegularExpressionMatch m = QRegularExpression(pattern, QRegularExpression::MultilineOption).match(text, from);
        if (!m.hasMatch()) return pattern;
        from = m.capturedEnd();
    }
    return QString();
}

}  // namespace OutputTest

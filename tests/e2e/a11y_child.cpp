// The composed window for the screen-reader walk: the whole program on a pty, readings
// arriving, a short run recorded (statistics, cursor fields, status line, clock filled).
// Prints one line per shown value, "<what>\t<value>", where <what> is what a screen reader
// announces it as (a field's name, a value label's description), then "READY",
// and keeps the window up until it is killed.
#include "ProgramRig.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

namespace {
void show(const QString& was, const QString& wert) {
    std::printf("%s\t%s\n", qPrintable(was), qPrintable(wert.trimmed()));
}
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Pty pty;
    if (!pty.ok()) return 2;
    QTemporaryDir dir;
    ProgramRig r(QString::fromLatin1(pty.slave));
    if (!r.port.isOpen() || !r.newSeries(dir.filePath(QStringLiteral("a11y.DAT")), QStringLiteral("0.1"), QStringLiteral("5")))
        return 3;
    r.w.resize(900, 700);
    r.w.show();
    Feeder feeder(pty, 40, [](int n) { return td(20.0 + (n % 7) * 0.5, 30.0 - (n % 3)); });
    QTimer::singleShot(200, &r.w, [&] {
        r.w.cmdMessung_Start->click();   // returns when the run has begun
        r.runEnd();
        feeder.timer.stop();
        QTimer::singleShot(300, &r.w, [&] {
            // What a user hears the value as: the field's frame or label, the row and channel
            // of the Min-Max page, "Statuszeile", "Uhrzeit".
            for (int ch = 0; ch < 2; ++ch) {
                const QString kanal = QStringLiteral("Kanal %1").arg(ch + 1);
                show(kanal, r.w.txtMessWert[ch]->text());
                show(kanal, r.w.txtKanal1[ch]->text());
                show(QStringLiteral("Minimum ") + kanal, r.w.lblMin[ch]->text());
                show(QStringLiteral("Maximum ") + kanal, r.w.lblMax[ch]->text());
                show(QStringLiteral("Durchschnitt ") + kanal, r.w.lblDurchschnitt[ch]->text());
            }
            show(QStringLiteral("Cursor"), r.w.txtCursorPos->text());
            show(QStringLiteral("Statuszeile"), r.w.pnlStatus->text());
            show(QStringLiteral("Uhrzeit"), r.w.pnlUhr->text());
            std::printf("READY\n");
            std::fflush(stdout);
        });
    });
    return app.exec();
}

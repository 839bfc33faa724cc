// The program on a Wayland compositor, run by tst_wayland with QT_QPA_PLATFORM=wayland: the
// composed window over a pseudo terminal shows readings, runs a short series, draws the
// curve, shows a message box, prints the curve to PDF and uses the real clipboard. One line
// per step ("OK <step> (<seconds since the start> s)" or "FEHLER <step> (...): ..."); exit
// status 0 when every step worked.
// Pictures of the window and the box go to the folder given first. A second argument
// "ohne-sitz" says the compositor has no seat (no keyboard, no pointer): Wayland gives a
// clipboard only to a client on a seat, so that step is left out and said so.
#include "ProgramRig.h"

#include "platform/qt/PictureBox.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/X11Updates.h"

#include <QApplication>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QtTest>

#include <cstdio>

namespace {
int error = 0;
QElapsedTimer sinceStart;
void step(const char* name, bool ok, const QString& why = QString()) {
    const double s = sinceStart.elapsed() / 1000.0;
    if (ok) std::printf("OK %s (%.2f s)\n", name, s);
    else std::printf("FEHLER %s (%.2f s): %s\n", name, s, qPrintable(why));
    std::fflush(stdout);
    if (!ok) ++error;
}
}  // namespace

int main(int argc, char** argv) {
    sinceStart.start();
    // The start of the program: the X11-only setting stays out on Wayland.
    qunsetenv("QT_XCB_NO_MITSHM");
    SmallScreenUpdates();
    const bool withoutX11 = !qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    const QDir storage(QString::fromLocal8Bit(argv[1]));
    // The files of a session without a seat have their own names: both sessions run at once.
    const QString suffix = argc > 2 ? QStringLiteral("-headless") : QString();
    step("platform", QGuiApplication::platformName() == QLatin1String("wayland"), QGuiApplication::platformName());
    step("x11-only path skipped", withoutX11);

    Pty pty;
    if (!pty.ok()) return 3;
    ProgramRig r(QString::fromLatin1(pty.slave));
    step("port", r.port.isOpen(), r.port.errorText());
    r.w.show();
    step("window", QTest::qWaitForWindowExposed(&r.w, 20000));

    Feeder device(pty, 40, [](int n) { return td(20 + n * 0.5, 60 - n * 0.2); });
    const bool readOff = QTest::qWaitFor([&] { return !r.w.txtMessWert[0]->text().isEmpty() && !r.w.txtMessWert[1]->text().isEmpty(); }, 10000);
    step("readings", readOff, r.w.txtMessWert[0]->text());

    // Six values: enough for a run to its end on the real timers and a curve across the chart.
    const bool fresh = r.newSeries(QStringLiteral("wayland.DAT"), QStringLiteral("0.1"), QStringLiteral("5"));
    if (fresh) {
        r.w.cmdMessung_Start->click();   // returns when the run has begun
        r.runEnd();
    }
    step("run", fresh && r.datLines().size() == 6 * 2, QString::number(r.datLines().size()));

    r.w.mnu_Messung_Disp->trigger();
    QApplication::processEvents();
    const QImage curve = r.w.picP1->image();
    int magenta = 0, green = 0;
    for (int y = 0; y < curve.height(); ++y)
        for (int x = 0; x < curve.width(); ++x) {
            const QRgb p = curve.pixel(x, y);
            if (p == qRgb(255, 0, 255)) ++magenta;
            if (p == qRgb(0, 128, 0)) ++green;
        }
    step("curve", magenta > 50 && green > 50, QStringLiteral("%1 / %2").arg(magenta).arg(green));
    QTest::qWait(300);
    r.w.grab().save(storage.filePath(QStringLiteral("wayland-hauptfenster%1.png").arg(suffix)));

    // A real message box, modal, answered once it is on the screen.
    QtDialogs dialogs([&r]() -> QWidget* { return &r.w; });
    bool shown = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->windowHandle() || !box->windowHandle()->isExposed()) return;
        shown = true;
        box->grab().save(storage.filePath(QStringLiteral("wayland-meldung%1.png").arg(suffix)));
        if (auto* ok = box->defaultButton()) ok->click();
    });
    answer.start(100);
    const MsgResult response = dialogs.messageBox(MsgIcon::Information, QStringLiteral("TKV"),
                                                 QStringLiteral("Messreihe wurde abgeschlossen"), MsgButtons::Ok);
    answer.stop();
    step("dialog", shown && response == MsgResult::Ok);

    const QString pdf = storage.filePath(QStringLiteral("wayland-kurve%1.pdf").arg(suffix));
    QFile::remove(pdf);
    r.dialogs.onPrinter = [&pdf](QPrinter* p) {
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
    };
    r.w.mnu_Print->trigger();
    QFile f(pdf);
    const bool printed = f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-" && f.size() > 1000;
    step("pdf", printed, QString::number(f.size()));

    if (argc > 2 && QByteArray(argv[2]) == "ohne-sitz") {
        std::printf("OHNE clipboard: der Compositor hat keinen Sitz (seat)\n");
        return error == 0 ? 0 : 1;
    }
    QtClipboard storageQt;
    storageQt.setText(QStringLiteral("Kanal 1 über 80,0 °C"));
    QApplication::processEvents();
    const bool textOk = storageQt.text() == QStringLiteral("Kanal 1 über 80,0 °C");
    storageQt.setImage(curve);
    QApplication::processEvents();
    const QImage back = storageQt.image();
    step("clipboard", textOk && back.size() == curve.size(), storageQt.text());

    return error == 0 ? 0 : 1;
}

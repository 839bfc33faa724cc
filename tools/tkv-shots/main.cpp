// tkv-shots: pictures of the program for the manual. The real main window with every
// subsystem, over the platform doubles (no port, no settings of the user, no dialogs that
// wait for a hand), with a series written into a temporary folder and opened through the
// "Öffnen ..." command. Run under QT_QPA_PLATFORM=offscreen:
//   tkv-shots <folder for the PNG files> <program folder with the logo>
#include "app/forms/FrmInfo.h"
#include "base/forms/FrmMain.h"
#include "app/forms/Program.h"
#include "app/forms/Startup.h"
#include "device/forms/FrmConfigScrn.h"
#include "device/forms/FrmGerTyp.h"
#include "device/forms/FrmRcvData.h"
#include "doubles/TestContext.h"
#include "files/forms/FrmExport.h"
#include "platform/PortDevices.h"
#include "platform/qt/PictureBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// The port double, naming the devices behind "Com N" as the real port does.
class ShotPort : public FakeSerialPort {
public:
    explicit ShotPort(SettingsStore& settings) : settings_(&settings) {}
    QString deviceName(int number) const override { return PortDevices::DeviceFor(*settings_, number); }

private:
    SettingsStore* settings_;
};
using ShotContext = BasicTestContext<ShotPort>;

// The whole program on one window, as main() puts it together, through the same
// composition root.
std::unique_ptr<Program> compose(ShotContext& t, const QString& programFolder) {
    auto program = std::make_unique<Program>(t.ctx);
    program->start(programFolder);
    return program;
}

// Lets queued events (repaints, single-shot timers) run.
void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

bool save(const QPixmap& picture, const QString& folder, const QString& name) {
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (!picture.save(path, "PNG")) {
        std::fprintf(stderr, "tkv-shots: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool shoot(QWidget& widget, const QString& folder, const QString& name) {
    settle();
    return save(widget.grab(), folder, name);
}

// Runs `look` on the modal dialog that `open` shows, while it is open.
void whenModal(const std::function<void(QDialog&)>& look, const std::function<void()>& open) {
    QTimer::singleShot(0, [look] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) look(*d);
    });
    open();
}

QByteArray crlf(const QStringList& lines) {
    QByteArray out;
    for (const QString& l : lines) out += l.toLatin1() + "\r\n";
    return out;
}

// A two-channel series "Ofen1": an oven heating up and cooling down, a minute apart, with
// the start, stop and watch conditions a user might set.
bool writeSeries(const QString& folder) {
    const int n = 120;
    QStringList hed = {
        QStringLiteral("-2500"), QStringLiteral("02500"), QStringLiteral("00000"), QStringLiteral("00060"),
        QString::number(n).rightJustified(5, QLatin1Char('0')),
        // start: channel 1 above 30 degrees, channel 2 off, link "und", no action
        QStringLiteral("00300"), QStringLiteral("2"), QStringLiteral("00100"), QStringLiteral("0"), QStringLiteral("0"),
        QStringLiteral("0"), QStringLiteral("0"), QString(),
        // stop: channel 1 below 40 degrees, beep
        QStringLiteral("00400"), QStringLiteral("1"), QStringLiteral("00100"), QStringLiteral("0"), QStringLiteral("0"),
        QStringLiteral("-1"), QStringLiteral("0"), QString(),
        // watch: channel 1 or 2 above 220 degrees, beep and an alarm program
        QStringLiteral("02200"), QStringLiteral("2"), QStringLiteral("02200"), QStringLiteral("2"), QStringLiteral("1"),
        QStringLiteral("-1"), QStringLiteral("-1"), QStringLiteral("/usr/local/bin/ofen-alarm --laut"),
        QStringLiteral("-1"), QStringLiteral("2"), QStringLiteral("14"), QStringLiteral("03"), QStringLiteral("2024"),
        QStringLiteral("08"), QStringLiteral("30"), QStringLiteral("Ofen 1 - Probe A"),
        QStringLiteral("Aufheizen auf 200 °C - Haltezeit - Abkühlen"),
    };
    QStringList dat;
    for (int i = 0; i < n; ++i) {
        const double t = i;
        // Heating with a time constant, holding, then cooling.
        double top = 20 + 185 * (1 - std::exp(-t / 18.0));
        if (i > 75) top = 20 + (top - 20) * std::exp(-(t - 75) / 30.0);
        const double bottom = 20 + (top - 20) * 0.82 - 4 * std::sin(t / 9.0);
        dat << QStringLiteral("0,") + QString::number(std::round(top * 10) / 10, 'f', 1);
        dat << QStringLiteral("1,") + QString::number(std::round(bottom * 10) / 10, 'f', 1);
    }
    QFile h(QDir(folder).filePath(QStringLiteral("Ofen1.HED")));
    QFile d(QDir(folder).filePath(QStringLiteral("Ofen1.DAT")));
    if (!h.open(QIODevice::WriteOnly) || !d.open(QIODevice::WriteOnly)) return false;
    // The header is Windows-1252 text; the degree sign is one byte there as in Latin-1.
    h.write(crlf(hed));
    d.write(crlf(dat));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: tkv-shots <output folder> <program folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString programFolder = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir series;
    if (!series.isValid() || !writeSeries(series.path())) {
        std::fprintf(stderr, "tkv-shots: cannot write the sample series\n");
        return 1;
    }

    ShotContext t;
    t.settings.values[QStringLiteral("Allgemein|Aktiv")] = QStringLiteral("QX9100/9200");
    t.settings.values[QStringLiteral("QX9100/9200|ComPort")] = QStringLiteral(" 5");
    t.settings.values[QStringLiteral("QX9100/9200|RTS")] = QStringLiteral("-1");
    const std::unique_ptr<Program> program = compose(t, programFolder);
    FrmMain& w = program->w;
    w.show();
    bool ok = true;

    // Right after the start: the logo, no series yet. Then the instrument sends.
    ok &= shoot(w, out, QStringLiteral("start"));
    t.port.feed("TD1 21.4 C\r\nTD2 20.9 C\r\n");
    settle();
    ok &= shoot(w, out, QStringLiteral("messwerte"));

    // The menus.
    for (QMenu* m : {w.mnuDatei, w.mnuGerTyp, w.mnuHilfei}) {
        m->popup(w.mapToGlobal(QPoint(0, 0)));
        settle();
        ok &= save(m->grab(), out, QStringLiteral("menue_") + m->objectName());
        m->hide();
    }

    // The device dialogs, opened as the menu opens them.
    whenModal(
        [&](QDialog& d) {
            ok &= shoot(d, out, QStringLiteral("geraet"));
            auto* g = qobject_cast<FrmGerTyp*>(&d);
            if (!g) return;
            g->Option1[2]->click();
            whenModal(
                [&](QDialog& c) {
                    ok &= shoot(c, out, QStringLiteral("schnittstelle"));
                    c.reject();
                },
                [&] { g->cmdComConfig->click(); });
            d.reject();
        },
        [&] { w.mnuGerTypWahl->trigger(); });

    // Open the series.
    t.dialogs.paths.enqueue(QDir(series.path()).filePath(QStringLiteral("Ofen1.DAT")));
    w.mnuOpen->trigger();
    settle();
    if (!t.v.DateiOffen) {
        std::fprintf(stderr, "tkv-shots: the sample series did not open: %s\n", qPrintable(t.dialogs.texts().join(QStringLiteral("; "))));
        return 1;
    }
    const QStringList pages = {QStringLiteral("parameter"), QStringLiteral("startzeit"), QStringLiteral("startbedingung"),
                               QStringLiteral("stopbedingung"), QStringLiteral("minmax"), QStringLiteral("ueberwachung"),
                               QStringLiteral("grafik")};
    for (int i = 0; i < pages.size(); ++i) {
        w.SSTab1->setCurrentIndex(i);
        ok &= shoot(w, out, QStringLiteral("seite_") + pages[i]);
    }
    w.mnuMessung->popup(w.mapToGlobal(QPoint(0, 0)));
    settle();
    ok &= save(w.mnuMessung->grab(), out, QStringLiteral("menue_mnuMessung"));
    w.mnuMessung->hide();
    w.mnuEdit->popup(w.mapToGlobal(QPoint(0, 0)));
    settle();
    ok &= save(w.mnuEdit->grab(), out, QStringLiteral("menue_mnuEdit"));
    w.mnuEdit->hide();

    // The curve zoomed in twice around the cursor on the heating curve.
    w.SSTab1->setCurrentIndex(6);
    const double cursorX = t.v.KurveLinks + 20 * t.v.XFaktor;
    emit w.picP1->mouseDown(1, cursorX, 600);
    emit w.picP1->mouseUp(1, cursorX, 600);
    w.cmdZoomIn->click();
    w.cmdZoomIn->click();
    settle();
    ok &= shoot(w, out, QStringLiteral("grafik_zoom"));
    w.cmdZoomOut->click();
    w.cmdZoomOut->click();

    // The enlarged window: the curve takes the room.
    w.resize(900, 620);
    settle();
    ok &= shoot(w, out, QStringLiteral("grafik_gross"));
    w.resize(w.minimumSizeHint().expandedTo(QSize(580, 420)));

    // The range dialog of the export.
    program->fileCommands.ShowExportDialog(0);
    if (FrmExport* e = program->fileCommands.exportDialog()) {
        ok &= shoot(*e, out, QStringLiteral("bereich"));
        e->close();
    }
    // The memory download's instruction.
    {
        FrmRcvData r(&w);
        r.show();
        ok &= shoot(r, out, QStringLiteral("laden"));
        r.closeDialog();
    }
    // The about box.
    {
        FrmInfo info(programFolder, &w);
        info.show();
        ok &= shoot(info, out, QStringLiteral("info"));
        info.close();
    }
    return ok ? 0 : 1;
}

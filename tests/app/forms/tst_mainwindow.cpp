// The main window's start-up sequence and the shell's behaviour on the real widgets,
// against the platform doubles.
#include "app/core/Hints.h"
#include "app/forms/FrmInfo.h"
#include "base/forms/FrmMain.h"
#include "base/forms/ReadingField.h"
#include "base/forms/WindowControl.h"
#include "app/forms/Program.h"
#include "platform/qt/PictureBox.h"
#include "app/forms/ShellController.h"
#include "app/forms/Startup.h"
#include "doubles/FakeSubsystems.h"
#include "doubles/TestContext.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {
void writePicture(const QString& path, int w, int h, const char* format) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    QVERIFY(img.save(path, format));
}

// The main window over the doubles with nothing of the program wired in: the start-up
// sequence asks fakes of the device and parameter subsystems, the caption is the window's.
struct StartupWindow {
    // The device subsystem faked; onRead stands for what reading the port settings stores.
    struct Device : FakePortSetup {
        using FakePortSetup::FakePortSetup;
        void ReadPortSettings() override {
            FakePortSetup::ReadPortSettings();
            if (onRead) onRead();
        }
        std::function<void()> onRead;
    };

    TestContext t;
    FrmMain w;
    CallLog log;
    WindowControl window{t.v, w};
    Device device{log};
    FakeParameter parameter{log};

    void start(const QString& folder) { RunStartup(t.ctx, w, {window, device, parameter}, folder); }
    void launch(const QString& folder) {
        start(folder);
        w.show();
    }
};

// The same with the shell's part of the window wired in; the curve display faked.
struct ShellWindow : StartupWindow {
    struct Curve : FakeCurve {
        using FakeCurve::FakeCurve;
        void DrawCurve() override {
            FakeCurve::DrawCurve();
            if (onDisplay) onDisplay();
        }
        std::function<void()> onDisplay;
    };

    Curve curve{log};
    ShellController shell{t.ctx, w, curve};
};
}  // namespace

class TstMainWindow : public QObject {
    Q_OBJECT
private slots:
    void firstStartAsksForDeviceTypeBeforeWindowShows() {
        QTemporaryDir dir;
        ShellWindow s;
        QStringList order;
        bool visibleDuringDialog = true;
        s.device.showGerTyp = [&] {
            order << QStringLiteral("ShowGerTyp");
            visibleDuringDialog = s.w.isVisible();
            s.t.v.GerTyp = s.t.v.GerTypTitel = QStringLiteral("QX9100/9200");
        };
        s.device.onRead = [&] {
            order << QStringLiteral("ReadPortSettings:") + s.t.v.GerTyp;
            s.t.v.ComPortNr = 2;
            s.t.v.ComSettings = QStringLiteral("1200,N,8,1");
            s.t.v.ComHandshake = 2;
            s.t.v.ComRTS = true;
        };
        s.launch(dir.path());
        QCOMPARE(order, (QStringList{QStringLiteral("ShowGerTyp"), QStringLiteral("ReadPortSettings:QX9100/9200")}));
        QVERIFY(!visibleDuringDialog);
        QVERIFY(s.w.isVisible());
        QVERIFY(s.t.port.isOpen());
        QCOMPARE(s.t.port.portNumber(), 2);
        QCOMPARE(s.t.port.settings(), QStringLiteral("1200,N,8,1"));
        QCOMPARE(s.t.port.handshake(), 2);
        QVERIFY(s.t.port.rts());
        QCOMPARE(s.t.port.calls.last(), QStringLiteral("open 2"));
        QCOMPARE(s.t.port.inputLength(), 1);
        QCOMPARE(s.t.port.receiveThreshold(), 1);
        QCOMPARE(s.w.windowTitle(), QStringLiteral("QX9100/9200"));
        QVERIFY(s.t.dialogs.boxes.isEmpty());
    }

    void firstStartOfTheWholeProgramShowsDeviceDialogFirst() {
        QTemporaryDir dir;
        TestContext t;
        Program p{t.ctx};
        FrmMain& w = p.w;
        QString dialogTitle;
        bool windowVisible = true;
        QTimer watcher;
        watcher.setInterval(5);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                watcher.stop();
                dialogTitle = modal->windowTitle();
                windowVisible = w.isVisible();
                modal->close();
            }
        });
        watcher.start();
        p.launch(dir.path());
        QCOMPARE(dialogTitle, QStringLiteral("Messgerät"));
        QVERIFY(!windowVisible);
        QVERIFY(w.isVisible());
    }

    void triggerCombosStartWithoutChoice() {
        // The whole program: the first choice of "ohne Schwelle" (as a new series makes it)
        // is a change and shows "-" in the threshold field.
        QTemporaryDir dir;
        TestContext t;
        Program p{t.ctx};
        FrmMain& w = p.w;
        t.settings.values[QStringLiteral("Allgemein|Aktiv")] = QStringLiteral("QX9100/9200");
        p.start(dir.path());
        for (QComboBox* c : w.cboStartTrigger) QCOMPARE(c->currentIndex(), -1);
        for (QComboBox* c : w.cboVerkn) QCOMPARE(c->currentIndex(), -1);
        QCOMPARE(t.v.TriggerModus[0], 0);
        w.cboStartTrigger[0]->setCurrentIndex(0);
        QCOMPARE(w.txtTriggerschwelle[0]->text(), QStringLiteral("-"));
        w.cboStartTrigger[4]->setCurrentIndex(2);
        QCOMPARE(t.v.TriggerModus[4], 2);
        QCOMPARE(w.txtTriggerschwelle[4]->text(), QStringLiteral("0"));
    }

    void storedDeviceTypeNeedsNoDialog() {
        QTemporaryDir dir;
        ShellWindow s;
        s.t.settings.values[QStringLiteral("Allgemein|Aktiv")] = QStringLiteral("QX8100/8200");
        s.start(dir.path());
        QCOMPARE(s.log.count(QStringLiteral("ShowGerTyp")), 0);
        QCOMPARE(s.t.v.GerTyp, QStringLiteral("QX8100/8200"));
        QCOMPARE(s.t.v.GerTypTitel, QStringLiteral("QX8100/8200"));
        QCOMPARE(s.w.windowTitle(), QStringLiteral("QX8100/8200"));
    }

    void storedTimeOut_data() {
        QTest::addColumn<QString>("stored");   // "<none>" = key missing
        QTest::addColumn<int>("timeOut");
        QTest::newRow("missing") << "<none>" << 2000;
        QTest::newRow("leading blank") << " 2000" << 2000;
        QTest::newRow("plain") << "2000" << 2000;
        QTest::newRow("half to even down") << " 2500.5" << 2500;
        QTest::newRow("half to even up") << "2501.5" << 2502;
        QTest::newRow("zero") << " 0" << 0;
        QTest::newRow("no number") << "abc" << 0;
    }
    void storedTimeOut() {
        QFETCH(QString, stored);
        QFETCH(int, timeOut);
        QTemporaryDir dir;
        ShellWindow s;
        s.t.settings.values[QStringLiteral("Allgemein|Aktiv")] = QStringLiteral("QX9100/9200");
        if (stored != QLatin1String("<none>")) s.t.settings.values[QStringLiteral("Allgemein|TimeOut")] = stored;
        s.start(dir.path());
        QCOMPARE(s.t.v.TimeOut, timeOut);
        QCOMPARE(s.w.txtTimeOut->text(), QString::number(timeOut));
    }

    void portFailureIsSilentAndStartupGoesOn() {
        QTemporaryDir dir;
        ShellWindow s;
        s.t.settings.values[QStringLiteral("Allgemein|Aktiv")] = QStringLiteral("QX9100/9200");
        s.device.onRead = [&] { s.t.v.ComPortNr = 3; };
        s.t.port.missingPorts << 3;
        s.launch(dir.path());
        QVERIFY(!s.t.port.isOpen());
        QVERIFY(s.t.dialogs.boxes.isEmpty());
        QCOMPARE(s.log.count(QStringLiteral("SetStartJetzt")), 2);
        QVERIFY(s.w.Timer2->isActive());
        QCOMPARE(s.w.Timer2->interval(), 5000);

        // Closing the window with the port closed ends the program without a message.
        int ended = 0;
        s.shell.endProgram = [&] { ++ended; };
        s.w.close();
        QCOMPARE(ended, 1);
        QVERIFY(s.t.dialogs.boxes.isEmpty());
        QCOMPARE(s.t.settings.values.value(QStringLiteral("Allgemein|TimeOut")), QStringLiteral(" 2000"));
    }

    void stateAfterStartup() {
        QTemporaryDir dir;
        StartupWindow s;   // nothing of the program wired in
        FrmMain& w = s.w;
        TestContext& t = s.t;
        t.v.MessungLaeuft = t.v.DownloadLaeuft = t.v.WarteAufStartZeit = true;
        t.v.Celsius = false;
        t.v.DateiOffen = true;
        w.SSTab1->setCurrentIndex(3);
        s.launch(dir.path());

        QVERIFY(!t.v.MessungLaeuft && !t.v.DownloadLaeuft && !t.v.WarteAufStartZeit && !t.v.DateiOffen);
        QVERIFY(t.v.Celsius);
        QVERIFY(!w.SSTab1->isVisible());
        QCOMPARE(w.SSTab1->currentIndex(), 0);
        QVERIFY(!w.mnuMessung->menuAction()->isVisible());
        QVERIFY(!w.mnuEdit->menuAction()->isVisible());
        for (QAction* a : {w.mnuExport, w.mnuStore, w.mnuStoreAs, w.mnu_Print, w.mnu_PrintTab, w.mnuSeitenansichtKurve,
                           w.mnuSeitenansichtTabelle, w.mnuS2})
            QVERIFY2(!a->isVisible(), qPrintable(a->objectName()));
        for (QAction* a : {w.mnuNeu, w.mnuOpen, w.mnuExit, w.mnuGerTypWahl, w.mnuInfo, w.mnuHandbuch})
            QVERIFY2(a->isVisible(), qPrintable(a->objectName()));
        QVERIFY(w.mnuDatei->menuAction()->isVisible() && w.mnuGerTyp->menuAction()->isVisible());
        QVERIFY(!w.cmdMessung_Start->isEnabled());
        QVERIFY(!w.cmdMessung_Stop->isEnabled());
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d$")).match(w.pnlUhr->text()).hasMatch());
        QVERIFY(w.txtMessWert[0]->isVisible() && w.pnlStatus->isVisible());

        // Trigger combos: fixed items in list order, filled once.
        for (QComboBox* c : w.cboStartTrigger) {
            QCOMPARE(c->count(), 3);
            QCOMPARE(c->itemText(0), QStringLiteral("ohne Schwelle"));
            QCOMPARE(c->itemText(1), QStringLiteral("unterschreiten der Schwelle"));
            QCOMPARE(c->itemText(2), QStringLiteral("überschreiten der Schwelle"));
        }
        for (QComboBox* c : w.cboVerkn) {
            QCOMPARE(c->count(), 2);
            QCOMPARE(c->itemText(0), QStringLiteral("Kanal 1 und Kanal 2"));
            QCOMPARE(c->itemText(1), QStringLiteral("Kanal 1 oder Kanal 2"));
        }

        // Arial 10, not bold, on every control.
        for (QWidget* c : {static_cast<QWidget*>(w.txtBeschr), static_cast<QWidget*>(w.cmdMessung_Start),
                           static_cast<QWidget*>(w.pnlStatus), static_cast<QWidget*>(w.cboVerkn[2])}) {
            QCOMPARE(c->font().family(), QStringLiteral("Arial"));
            QCOMPARE(c->font().pointSize(), 10);
            QVERIFY(!c->font().bold());
        }
    }

    void logo_data() {
        QTest::addColumn<QStringList>("files");   // name:WxH
        QTest::addColumn<QSize>("shown");           // size of the fitted logo; empty = none
        // The logo box is 400 x 200 pixels at design size.
        QTest::newRow("smaller keeps its size") << QStringList{QStringLiteral("OEMlogo.jpg:120x60")} << QSize(120, 60);
        QTest::newRow("larger shrinks keeping aspect") << QStringList{QStringLiteral("OEMlogo.jpg:1200x300")} << QSize(400, 100);
        QTest::newRow("higher shrinks to box height") << QStringList{QStringLiteral("OEMlogo.jpg:100x400")} << QSize(50, 200);
        QTest::newRow("letter case of the name") << QStringList{QStringLiteral("oemlogo.JPG:120x60")} << QSize(120, 60);
        QTest::newRow("only maker's logo") << QStringList{QStringLiteral("KLlogo.wmf:80x40")} << QSize(80, 40);
        QTest::newRow("both: OEM wins") << QStringList{QStringLiteral("OEMlogo.jpg:120x60"), QStringLiteral("KLlogo.wmf:80x40")}
                                        << QSize(120, 60);
        QTest::newRow("unreadable OEM logo") << QStringList{QStringLiteral("OEMlogo.jpg:garbage"), QStringLiteral("KLlogo.wmf:80x40")}
                                             << QSize(80, 40);
        QTest::newRow("none") << QStringList{} << QSize();
    }
    void logo() {
        QFETCH(QStringList, files);
        QFETCH(QSize, shown);
        QTemporaryDir dir;
        for (const QString& f : files) {
            const QString name = f.section(QLatin1Char(':'), 0, 0);
            const QString size = f.section(QLatin1Char(':'), 1);
            if (size == QLatin1String("garbage")) {
                QFile g(dir.filePath(name));
                QVERIFY(g.open(QIODevice::WriteOnly));
                g.write("not a picture");
                continue;
            }
            // The maker's logo is written as PNG data: a reader finds it by its content.
            writePicture(dir.filePath(name), size.section(QLatin1Char('x'), 0, 0).toInt(), size.section(QLatin1Char('x'), 1).toInt(),
                         name.endsWith(QLatin1String("wmf")) ? "PNG" : "JPG");
        }
        StartupWindow s;
        FrmMain& w = s.w;
        const QSize box = w.PicOEMlogo->size();
        QCOMPARE(box, QSize(400, 200));
        s.launch(dir.path());
        const QSize client = w.centralWidget()->size();
        const QRect boxRect(QPoint((client.width() - box.width()) / 2, (client.height() - box.height()) / 2), box);
        const QRect r = w.PicOEMlogo->geometry();
        if (shown.isEmpty()) {
            QVERIFY(w.PicOEMlogo->pixmap().isNull());
            return;
        }
        QVERIFY(!w.PicOEMlogo->pixmap().isNull());
        QVERIFY(w.PicOEMlogo->hasScaledContents());
        QCOMPARE(r.size(), shown);
        QVERIFY(qAbs(r.center().x() - boxRect.center().x()) <= 1);
        QVERIFY(qAbs(r.center().y() - boxRect.center().y()) <= 1);
    }

    void focusShowsHint() {
        ShellWindow s;
        s.w.show();
        QVERIFY(QTest::qWaitForWindowActive(&s.w));
        struct Case { int tab; QWidget* control; QString name; };
        const QList<Case> cases = {
            {0, s.w.txtObereGrenze, QStringLiteral("txtObereGrenze")}, {0, s.w.txtUntereGrenze, QStringLiteral("txtUntereGrenze")},
            {0, s.w.txtIntervallZeit, QStringLiteral("txtIntervallZeit")}, {0, s.w.txtAnzMesswerte, QStringLiteral("txtAnzMesswerte")},
            {0, s.w.txtBeschr, QStringLiteral("txtBeschr")}, {0, s.w.txtTimeOut, QStringLiteral("txtTimeOut")},
            {1, s.w.txtTag, QStringLiteral("txtTag")}, {1, s.w.txtMonat, QStringLiteral("txtMonat")},
            {1, s.w.txtJahr, QStringLiteral("txtJahr")}, {1, s.w.txtStd, QStringLiteral("txtStd")},
            {1, s.w.txtMin, QStringLiteral("txtMin")}, {1, s.w.cmdHeute, QStringLiteral("cmdHeute")},
            {2, s.w.cboStartTrigger[1], QStringLiteral("cboStartTrigger")}, {3, s.w.cboStartTrigger[2], QStringLiteral("cboStartTrigger")},
            {5, s.w.cboStartTrigger[5], QStringLiteral("cboStartTrigger")}, {2, s.w.cboVerkn[0], QStringLiteral("cboVerkn")},
            {5, s.w.cboVerkn[2], QStringLiteral("cboVerkn")}, {3, s.w.txtTriggerschwelle[3], QStringLiteral("txtTriggerschwelle")},
            {0, s.w.txtMessWert[0], QStringLiteral("txtMessWert")}, {0, s.w.txtMessWert[1], QStringLiteral("txtMessWert")},
            {0, s.w.cmdMessung_Start, QStringLiteral("cmdMessung_Start")},
        };
        for (const Case& c : cases) {
            s.w.SSTab1->setCurrentIndex(c.tab);
            // Switching pages may hand the focus to the page's first field; start from none.
            if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
            s.t.msg.SetStatus(QString());
            c.control->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(s.w.pnlStatus->text(), FocusHint(c.name));
        }
        QCOMPARE(s.t.msg.status(), s.w.pnlStatus->text());
        // A control without a hint leaves the status line alone.
        s.w.SSTab1->setCurrentIndex(0);
        if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
        s.t.msg.SetStatus(QStringLiteral(" vorher"));
        s.w.cmdGrenze->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(s.w.cmdGrenze->hasFocus());
        QCOMPARE(s.w.pnlStatus->text(), QStringLiteral(" vorher"));
        // Tool tips of the design.
        QCOMPARE(s.w.cmdMessung_Start->toolTip(), QStringLiteral("Starten einer Online-Messung"));
        QCOMPARE(s.w.cmdZoomOut->toolTip(), QStringLiteral("Anzeige verkleinern"));
        QCOMPARE(s.w.txtCursorPos->toolTip(), QStringLiteral("Zeitangabe für die ausgewählte Position"));
    }

    void tabShowsHintAndGraphDrawsCurve() {
        ShellWindow s;
        int drawn = 0;
        s.curve.onDisplay = [&] {
            ++drawn;
            QCOMPARE(s.w.pnlStatus->text(), TabHint(6));   // the hint comes first
        };
        for (int i : {1, 2, 3, 4, 5, 0}) {
            s.w.SSTab1->setCurrentIndex(i);
            QCOMPARE(s.w.pnlStatus->text(), TabHint(i));
        }
        QCOMPARE(drawn, 0);
        s.w.SSTab1->setCurrentIndex(6);
        QCOMPARE(s.w.pnlStatus->text(), QStringLiteral("Anzeigen der Messwerte als Messkurve"));
        QCOMPARE(drawn, 1);
    }

    void resizeKeepsPanelAtBottom_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("grows");   // the tab control and the curve take the extra room
        QTest::newRow("larger") << QSize(900, 700) << true;
        QTest::newRow("wider only") << QSize(800, 420) << true;
        QTest::newRow("shrunk") << QSize(420, 300) << false;
    }
    void resizeKeepsPanelAtBottom() {
        QFETCH(QSize, size);
        QFETCH(bool, grows);
        ShellWindow s;
        s.w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.w));
        const QRect tabBefore = s.w.SSTab1->geometry();
        const QSize curveBefore = s.w.picP1->size();
        const QRect logoBefore = s.w.PicOEMlogo->geometry();
        const QSize clientBefore = s.w.centralWidget()->size();
        s.w.centralWidget()->setMinimumSize(0, 0);
        s.w.setMinimumSize(0, 0);
        s.w.resize(size);
        const QSize client = s.w.centralWidget()->size();
        QTRY_COMPARE(s.w.pnlFrame->geometry().bottom() + 1, client.height());
        QCOMPARE(s.w.pnlFrame->width(), FrmMain::px(client.width() * 15.0 + 40));
        const double panelTwips = client.width() * 15.0 + 40;
        QCOMPARE(s.w.pnlUhr->x(), FrmMain::px(panelTwips - s.w.pnlUhr->width() * 15.0 - 80));
        QCOMPARE(s.w.SSTab1->geometry().bottom() + 1, s.w.pnlFrame->y());
        QCOMPARE(s.w.SSTab1->x(), tabBefore.x());
        if (grows) {
            // The tab control keeps its top and takes the whole width; the curve area
            // grows by as much as the tab control.
            QCOMPARE(s.w.SSTab1->y(), tabBefore.y());
            QCOMPARE(s.w.SSTab1->width(), client.width());
            const QSize extra = s.w.SSTab1->size() - tabBefore.size();
            QVERIFY(extra.width() >= client.width() - clientBefore.width() - 1);
            QVERIFY(qAbs(s.w.picP1->width() - (curveBefore.width() + extra.width())) <= 1);
            QVERIFY(qAbs(s.w.picP1->height() - (curveBefore.height() + extra.height())) <= 1);
            // The picture the curve area holds has the size shown.
            QCOMPARE(s.w.picP1->image().size(), s.w.picP1->size() * s.w.picP1->devicePixelRatio());
        } else {
            QCOMPARE(s.w.SSTab1->size(), tabBefore.size());
            QCOMPARE(s.w.picP1->size(), curveBefore);
        }
        QCOMPARE(s.w.PicOEMlogo->geometry(), logoBefore);   // nothing else moves

        // Back at the design size every control stands where it stood.
        s.w.resize(clientBefore.width(), clientBefore.height() + s.w.height() - client.height());
        QTRY_COMPARE(s.w.centralWidget()->size(), clientBefore);
        QCOMPARE(s.w.SSTab1->geometry(), tabBefore);
        QCOMPARE(s.w.picP1->size(), curveBefore);
    }

    void layoutFitsAtDefaultSize() {
        // Run also with QT_SCALE_FACTOR=2 (a second CTest entry).
        QTemporaryDir dir;
        TestContext t;
        Program p{t.ctx};
        FrmMain& w = p.w;
        t.settings.values[QStringLiteral("Allgemein|Aktiv")] = QStringLiteral("QX9100/9200");
        p.start(dir.path());
        w.SSTab1->show();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.centralWidget()->width(), 580);

        // All seven captions side by side, no scroll arrows.
        QTabBar* bar = w.SSTab1->tabBar();
        QCOMPARE(bar->count(), 7);
        for (QToolButton* arrow : bar->findChildren<QToolButton*>()) QVERIFY(!arrow->isVisible());
        for (int i = 0; i < bar->count(); ++i) {
            const QRect r = bar->tabRect(i);
            QVERIFY2(bar->rect().contains(r), qPrintable(bar->tabText(i)));
            QVERIFY2(r.width() > bar->fontMetrics().horizontalAdvance(bar->tabText(i)), qPrintable(bar->tabText(i)));
        }
        QVERIFY(w.SSTab1->rect().contains(bar->geometry()));

        // No label is cut: its text fits its width, and no other control covers it.
        QStringList cut;
        for (int page = 0; page < 7; ++page) {
            w.SSTab1->setCurrentIndex(page);
            for (QLabel* l : w.centralWidget()->findChildren<QLabel*>()) {
                if (!l->isVisible() || l->text().isEmpty() || !l->pixmap().isNull()) continue;
                const int textWidth = l->fontMetrics().horizontalAdvance(l->text());
                QRect textRect = l->contentsRect();
                if (textWidth > textRect.width()) {
                    cut << l->text() + QStringLiteral(" (zu schmal)");
                    continue;
                }
                if (!(l->alignment() & (Qt::AlignRight | Qt::AlignHCenter))) textRect.setWidth(textWidth);
                for (QObject* o : l->parentWidget()->children()) {
                    auto* other = qobject_cast<QWidget*>(o);
                    if (other && other != l && other->isVisible() && other->geometry().intersects(textRect.translated(l->pos())))
                        cut << l->text() + QStringLiteral(" (verdeckt von ") + other->objectName() + QLatin1Char(')');
                }
            }
            // Check boxes and buttons show their whole caption too.
            for (QAbstractButton* b : w.centralWidget()->findChildren<QAbstractButton*>()) {
                if (!b->isVisible()) continue;
                const bool fits = qobject_cast<QPushButton*>(b)
                                      ? b->fontMetrics().horizontalAdvance(QString(b->text()).remove(QLatin1Char('&'))) + 8 <= b->width()
                                      : b->sizeHint().width() <= b->width();
                if (!fits) cut << b->text();
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));

        // The menu bar speaks in the controls' family.
        QCOMPARE(QFontInfo(w.menuBar()->font()).family(), QFontInfo(w.txtObereGrenze->font()).family());
        QCOMPARE(QFontInfo(w.mnuDatei->font()).family(), QFontInfo(w.txtObereGrenze->font()).family());
    }

    void menuShortcutsFireFromAnyField_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("tab");
        QTest::newRow("reading") << QStringLiteral("txtMessWert0") << 0;
        QTest::newRow("parameter") << QStringLiteral("txtIntervallZeit") << 0;
        QTest::newRow("description") << QStringLiteral("txtBeschr") << 0;
        QTest::newRow("threshold") << QStringLiteral("txtTriggerschwelle2") << 3;
        QTest::newRow("start day") << QStringLiteral("txtTag") << 1;
    }
    void menuShortcutsFireFromAnyField() {
        QFETCH(QString, field);
        QFETCH(int, tab);
        // Line edits take Ctrl+E and others for themselves only with the X11 keys: this
        // runs once more on an X server (a second CTest entry under xvfb-run), where no
        // window manager activates the window.
        FrmMain w;
        w.SSTab1->setCurrentIndex(tab);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w, 500)) QApplication::setActiveWindow(&w);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&w));
        auto* target = w.findChild<QWidget*>(field);
        QVERIFY(target);
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        for (QAction* a : {w.mnuNeu, w.mnuOpen, w.mnuStore, w.mnuExport}) {
            QVERIFY(!a->shortcut().isEmpty());
            QSignalSpy fired(a, &QAction::triggered);
            const QKeyCombination key = a->shortcut()[0];
            QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
            QVERIFY2(fired.count() == 1, qPrintable(a->objectName() + QLatin1Char(' ') + a->shortcut().toString()));
        }
        // Keys that are no menu shortcut stay with the field.
        if (auto* edit = qobject_cast<QLineEdit*>(target); edit && !edit->isReadOnly()) {
            // Ctrl+A selects all (or, with Emacs keys, goes to the line's start).
            edit->setText(QStringLiteral("12"));
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_7);
            QVERIFY2(edit->text() == QLatin1String("7") || edit->text() == QLatin1String("712"), qPrintable(edit->text()));
        }
        // A hidden entry (no series yet) takes no key from the field.
        w.mnuExport->setVisible(false);
        QSignalSpy hidden(w.mnuExport, &QAction::triggered);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(hidden.count(), 0);
    }

    void changingFieldsRepaintThemselvesAlone_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("page");   // the tab shown, -1: as it opens
        QTest::newRow("reading in its group box") << QStringLiteral("txtMessWert0") << -1;
        QTest::newRow("cursor field on the curve page") << QStringLiteral("txtCursorPos") << 6;
        QTest::newRow("channel field on the curve page") << QStringLiteral("txtKanal11") << 6;
        QTest::newRow("status line in its panel") << QStringLiteral("pnlStatus") << -1;
    }

    void changingFieldsRepaintThemselvesAlone() {
        // A new text repaints the field and nothing beneath it, and the field looks as a
        // plain line edit or label in the same place does.
        QFETCH(QString, field);
        QFETCH(int, page);
        FrmMain w;
        if (page >= 0) w.SSTab1->setCurrentIndex(page);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QWidget* f = w.findChild<QWidget*>(field);
        QVERIFY(f);
        auto* edit = qobject_cast<QLineEdit*>(f);
        auto* label = qobject_cast<QLabel*>(f);
        QVERIFY(edit || label);
        const auto setText = [&](const QString& text) { edit ? edit->setText(text) : label->setText(text); };

        struct PaintCounter : QObject {
            int beneath = 0, field = 0;
            QWidget* fieldObj = nullptr;
            bool eventFilter(QObject* o, QEvent* e) override {
                if (e->type() != QEvent::Paint) return false;
                if (o == fieldObj) {
                    ++field;
                    return false;
                }
                // An ancestor counts only when it is painted for the field's sake (a repaint
                // of the whole window, say on activation, is no fault).
                auto* a = static_cast<QWidget*>(o);
                const QRect fieldRect(fieldObj->mapTo(a, QPoint()), fieldObj->size());
                if (fieldRect.contains(static_cast<QPaintEvent*>(e)->region().boundingRect())) ++beneath;
                return false;
            }
        } counter;
        counter.fieldObj = f;
        f->installEventFilter(&counter);
        for (QWidget* a = f->parentWidget(); a; a = a->parentWidget()) a->installEventFilter(&counter);
        QTest::qWait(50);
        counter.beneath = counter.field = 0;
        for (const char* text : {"  21.5", "  21.6", "-100.2"}) {
            setText(QString::fromLatin1(text));
            QTRY_VERIFY(counter.field > 0);
            counter.field = 0;
        }
        QCOMPARE(counter.beneath, 0);
        if (f->hasFocus()) {   // the focus frame is drawn over the cached background too
            f->clearFocus();
            QTRY_VERIFY(counter.field > 0);
        }

        // The same place with a plain widget of the same kind in the field's stead.
        const QRect place(f->mapTo(&w, QPoint()), f->size());
        const QImage shown = w.grab(place).toImage().convertToFormat(QImage::Format_RGB32);
        QWidget* plain = nullptr;
        if (edit) {
            auto* e = new QLineEdit(f->parentWidget());
            e->setReadOnly(edit->isReadOnly());
            e->setAlignment(edit->alignment());
            e->setText(edit->text());
            plain = e;
        } else {
            auto* l = new QLabel(f->parentWidget());
            l->setFrameShape(label->frameShape());
            l->setAlignment(label->alignment());
            l->setText(label->text());
            plain = l;
        }
        plain->setGeometry(f->geometry());
        f->hide();
        plain->show();
        const QImage expected = w.grab(place).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown, expected);
        delete plain;
    }

    void fieldGroundFollowsItsFrame() {
        // The picture beneath a field is taken again when a frame around it changes size:
        // here the group box's edge comes to run through the field.
        QGroupBox frame(QStringLiteral("Kanal 1"));
        frame.resize(240, 100);
        StatusField field(&frame);
        field.setGeometry(20, 40, 160, 30);
        field.setText(QStringLiteral(" Messung läuft"));
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QTest::qWait(50);
        frame.resize(120, 100);
        QTest::qWait(50);
        field.setText(QStringLiteral(" Messung : 2 / 10:00"));
        QTest::qWait(50);
        const QImage shown = frame.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QLabel plain(&frame);
        plain.setGeometry(field.geometry());
        plain.setText(field.text());
        field.hide();
        plain.show();
        QCOMPARE(frame.grab().toImage().convertToFormat(QImage::Format_RGB32), shown);
    }

    void readingFieldPanelFollowsItsState() {
        // A reading field keeps its empty panel in its picture: when it takes the focus, is
        // disabled or its palette changes, the panel is drawn anew, and the field still
        // looks as a plain line edit of the same state in the same place does.
        QGroupBox frame(QStringLiteral("Kanal 1"));
        frame.resize(240, 100);
        ReadingField field(&frame);
        field.setReadOnly(true);
        field.setAlignment(Qt::AlignRight);
        field.setGeometry(20, 40, 160, 30);
        field.setText(QStringLiteral("  21.5"));
        field.setFocusPolicy(Qt::NoFocus);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        const auto likePlain = [&] {
            const bool focusField = field.hasFocus();
            QTest::qWait(20);
            const QImage shown = frame.grab().toImage().convertToFormat(QImage::Format_RGB32);
            QLineEdit plain(&frame);
            plain.setReadOnly(true);
            plain.setFocusPolicy(field.focusPolicy());
            plain.setAlignment(field.alignment());
            plain.setEnabled(field.isEnabled());
            plain.setPalette(field.palette());
            plain.setGeometry(field.geometry());
            plain.setText(field.text());
            field.hide();
            plain.show();
            if (focusField) plain.setFocus();
            const QImage expected = frame.grab().toImage().convertToFormat(QImage::Format_RGB32);
            const bool sameFocus = plain.hasFocus() == focusField;
            field.show();
            if (focusField) field.setFocus();
            return sameFocus && shown == expected;
        };
        QVERIFY(likePlain());
        field.setText(QStringLiteral("-100.2"));
        QVERIFY(likePlain());
        field.setFocusPolicy(Qt::StrongFocus);
        field.setFocus();
        QTRY_VERIFY(field.hasFocus());
        QVERIFY(likePlain());
        field.clearFocus();
        QVERIFY(likePlain());
        field.setEnabled(false);
        QVERIFY(likePlain());
        field.setEnabled(true);
        QPalette yellow = field.palette();
        yellow.setColor(QPalette::Base, QColor(255, 255, 160));
        field.setPalette(yellow);
        QVERIFY(likePlain());
        frame.resize(200, 120);   // the ground beneath changes, the panel is drawn on it again
        QVERIFY(likePlain());
    }

    void readingRepaintsOnlyItsDigits() {
        // A new reading repaints the strips of the old and the new text; what the window
        // shows afterwards is what painting the whole field shows, for texts that shrink,
        // grow, empty the field, do not fit and come by setText in between.
        QGroupBox frame(QStringLiteral("Kanal 1"));
        frame.resize(240, 100);
        ReadingField field(&frame);
        field.setReadOnly(true);
        field.setAlignment(Qt::AlignRight);
        field.setGeometry(20, 40, 160, 30);
        field.setFocusPolicy(Qt::NoFocus);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        struct Painted : QObject {
            QRegion region;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(e)->region();
                return false;
            }
        } painted;
        field.installEventFilter(&painted);
        const auto shownAsWhole = [&](const QString& text, bool strip) {
            painted.region = QRegion();
            field.setReading(text);
            if (!QTest::qWaitFor([&] { return !painted.region.isEmpty(); }, 5000)) return false;
            QCoreApplication::processEvents();
            const int repainted = painted.region.boundingRect().width();
            const QRect at(field.mapTo(&frame, QPoint()), field.size());
            const QImage screen = frame.screen()->grabWindow(frame.winId()).toImage().copy(at).convertToFormat(QImage::Format_RGB32);
            const QImage whole = field.grab().toImage().convertToFormat(QImage::Format_RGB32);
            if (screen != whole) qWarning("\"%s\" not shown as a whole repaint shows it", qPrintable(text));
            if ((repainted < field.width()) != strip)
                qWarning("\"%s\": %d of %d pixels wide repainted", qPrintable(text), repainted, field.width());
            return screen == whole && (repainted < field.width()) == strip;
        };
        QVERIFY(shownAsWhole(QStringLiteral("21.5"), true));
        QVERIFY(shownAsWhole(QStringLiteral("-123.4"), true));
        QVERIFY(shownAsWhole(QStringLiteral("1.0"), true));       // narrower: the old digits go
        QVERIFY(shownAsWhole(QString(), true));
        QVERIFY(shownAsWhole(QStringLiteral("°F 8"), true));
        QVERIFY(shownAsWhole(QStringLiteral("12345678901234567890123"), false));   // scrolls
        QVERIFY(shownAsWhole(QStringLiteral("20.1"), false));     // after the scrolled text
        QVERIFY(shownAsWhole(QStringLiteral("20.2"), true));
        field.setText(QStringLiteral("(kein)"));
        QVERIFY(shownAsWhole(QStringLiteral("20.3"), false));     // after a setText
        QVERIFY(shownAsWhole(QStringLiteral("20.4"), true));
        QFont big = field.font();
        big.setPointSize(big.pointSize() * 2);
        field.setFont(big);
        QVERIFY(shownAsWhole(QStringLiteral("20.5"), false));     // after a change of font
        QVERIFY(shownAsWhole(QStringLiteral("-3.7"), true));
        field.resize(120, 30);
        QVERIFY(shownAsWhole(QStringLiteral("-3.8"), false));     // after a change of size
        QVERIFY(shownAsWhole(QStringLiteral("4"), true));
        frame.setUpdatesEnabled(false);    // the window holds its updates back: so does the field
        field.setReading(QStringLiteral("5"));
        QVERIFY(!field.updatesEnabled());
        QCOMPARE(field.text(), QStringLiteral("5"));
        frame.setUpdatesEnabled(true);
        QVERIFY(shownAsWhole(QStringLiteral("6"), false));        // after updates held back
    }

    void downloadTimeOutLeftToTheDownload() {
        // In the whole program the memory download watches Timer1 itself: a tick outside a
        // download shows nothing, and only one handler ever reports the end of a transfer.
        TestContext t;
        Program p{t.ctx};
        FrmMain& w = p.w;   // the engine is p.download.engine(); only it stops Timer1
        t.v.MessungLaeuft = true;
        w.Timer1->start(10);
        QTRY_VERIFY(!w.Timer1->isActive());
        QTest::qWait(30);
        QCOMPARE(t.dialogs.boxes.size(), 0);
        QVERIFY(t.v.MessungLaeuft);
    }

    void exitSavesAndEnds() {
        ShellWindow s;
        s.t.port.setPortNumber(1);
        QVERIFY(s.t.port.open());
        s.t.v.TimeOut = 1234;
        int ended = 0;
        s.shell.endProgram = [&] { ++ended; };
        s.w.mnuExit->trigger();
        QCOMPARE(ended, 1);
        QVERIFY(!s.t.port.isOpen());
        QCOMPARE(s.t.settings.values.value(QStringLiteral("Allgemein|TimeOut")), QStringLiteral(" 1234"));
        QVERIFY(s.t.dialogs.boxes.isEmpty());   // no question at shutdown
    }

    void statusLineAndCaptionWired() {
        ShellWindow s;
        s.t.msg.SetStatus(QStringLiteral(" Datei wird gelesen"));
        QCOMPARE(s.w.pnlStatus->text(), QStringLiteral(" Datei wird gelesen"));
        s.t.msg.SetStatus(QString());
        QVERIFY(s.w.pnlStatus->text().isEmpty());
        s.window.SetCaption(QStringLiteral("QX9100/9200 [/tmp/a.DAT]"));
        QCOMPARE(s.w.windowTitle(), QStringLiteral("QX9100/9200 [/tmp/a.DAT]"));
        QCOMPARE(s.window.Caption(), QStringLiteral("QX9100/9200 [/tmp/a.DAT]"));
    }

    void everyControlHasAccessibleName() {
        struct {
            TestContext t;
            Program p{t.ctx};   // the whole program's controls, not only the shell's
            FrmMain& w = p.w;
        } s;
        QStringList unnamed;
        for (QWidget* c : s.w.centralWidget()->findChildren<QWidget*>()) {
            const bool operated = qobject_cast<QLineEdit*>(c) || qobject_cast<QPlainTextEdit*>(c) || qobject_cast<QComboBox*>(c)
                                  || qobject_cast<QAbstractButton*>(c) || qobject_cast<PictureBox*>(c) || qobject_cast<QTabWidget*>(c);
            if (!operated) continue;
            if (qobject_cast<QComboBox*>(c->parentWidget())) continue;   // a combo's own inner parts
            if (c->accessibleName().trimmed().isEmpty()) unnamed << c->objectName() + QLatin1Char('/') + QLatin1String(c->metaObject()->className());
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
        // Names come from the visible label or the frame; hints and tool tips describe.
        QCOMPARE(s.w.txtObereGrenze->accessibleName(), QStringLiteral("obere Grenze"));
        QCOMPARE(s.w.txtMessWert[1]->accessibleName(), QStringLiteral("Kanal 2"));
        QCOMPARE(s.w.cboStartTrigger[4]->accessibleName(), QStringLiteral("Kanal 1"));
        QCOMPARE(s.w.cmdHeute->accessibleName(), QStringLiteral("Heute"));
        QCOMPARE(s.w.txtTimeOut->accessibleDescription(), QStringLiteral("TimeOut beim Laden vom Messgerät ( 0 = unendlich )"));
        QCOMPARE(s.w.cmdGrenze->accessibleDescription(),
                 QStringLiteral("passt obere und untere Skalen-Temperatur an die vorhandenen Mess-Werte an"));
    }

    void manualFromMenu() {
        QTemporaryDir dir;
        ShellWindow s;
        s.shell.programFolder = dir.path();
        s.w.mnuHandbuch->trigger();
        QCOMPARE(s.t.dialogs.texts(), QStringList{QStringLiteral("kein Handbuch ('um_xxx.pdf') gefunden")});
        QFile f(dir.filePath(QStringLiteral("Um_TKV32.Pdf")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        s.w.mnuHandbuch->trigger();
        QCOMPARE(s.t.shell.opened, QStringList{f.fileName()});
    }

    void manualFromTheFolderStartUpWasGiven() {
        // The composed program looks for its manual where start-up was told the program lies
        // (an installation's folder), not only beside the running executable.
        QTemporaryDir dir;
        TestContext t;
        Program p{t.ctx};
        t.settings.values[QStringLiteral("Allgemein|Aktiv")] = QStringLiteral("QX9100/9200");
        QFile f(dir.filePath(QStringLiteral("umTKV.pdf")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        p.start(dir.path());
        p.w.mnuHandbuch->trigger();
        QCOMPARE(t.shell.opened, QStringList{f.fileName()});
    }

    void aboutBox_data() {
        QTest::addColumn<bool>("oem");
        QTest::addColumn<bool>("maker");
        QTest::newRow("both") << true << true;
        QTest::newRow("only maker's logo") << false << true;
        QTest::newRow("only OEM logo") << true << false;
        QTest::newRow("none") << false << false;
    }
    void aboutBox() {
        QFETCH(bool, oem);
        QFETCH(bool, maker);
        QTemporaryDir dir;
        if (oem) writePicture(dir.filePath(QStringLiteral("OEMlogo.jpg")), 2000, 500, "JPG");
        if (maker) writePicture(dir.filePath(QStringLiteral("KLlogo.wmf")), 60, 30, "PNG");
        FrmInfo box(dir.path());
        QCOMPARE(box.windowTitle(), QStringLiteral("Info"));
        QCOMPARE(box.Panel3D2->text(), QStringLiteral("Messdatenerfassung"));
        QCOMPARE(box.lblVersion->text(), QStringLiteral("TKV32 V2.7.0"));
        for (const char* part : {"GPL-3.0-or-later", "Qt (LGPL-3.0)", "libsigrok (GPL-3.0-or-later)",
                                 "libmosquitto (EPL-2.0 oder EDL-1.0)", "dygraphs in der Fernanzeige (MIT)"})
            QVERIFY2(box.lblLicence->text().contains(QString::fromUtf8(part)), part);
        box.show();
        // The licence stands below the pictures, whole, inside the box.
        QVERIFY(box.lblLicence->geometry().top() >= box.Picture1->geometry().bottom());
        QVERIFY(box.rect().contains(box.lblLicence->geometry()));
        QVERIFY(box.lblLicence->heightForWidth(box.lblLicence->width()) <= box.lblLicence->height());
        QCOMPARE(box.PicOEMlogo->pixmap().isNull(), !oem && !maker);
        QCOMPARE(box.PicKLlogo->isVisible(), oem);   // without an OEM logo the maker's shows once, in its place
        if (oem) {
            // 2000 x 500 shrinks into the 284 x 160 box keeping 4:1.
            QCOMPARE(box.PicOEMlogo->width(), FrmMain::px(4260));
            QCOMPARE(box.PicOEMlogo->height(), FrmMain::px(4260) / 4);
        } else if (maker) {
            QCOMPARE(box.PicOEMlogo->size(), QSize(60, 30));
        }
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(qAbs(box.frameGeometry().center().x() - screen.center().x()) <= box.frameGeometry().width() - box.width() + 2);
    }

    void aboutBoxClosesWhenDeactivated() {
        QTemporaryDir dir;
        FrmInfo box(dir.path());
        box.show();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTRY_VERIFY(!box.isVisible());
    }
};

QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"

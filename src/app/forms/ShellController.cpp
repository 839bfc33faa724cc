#include "app/forms/ShellController.h"

#include "base/core/Context.h"
#include "app/core/Hints.h"
#include "app/core/Manual.h"
#include "app/core/ResizeRule.h"
#include "app/core/Shutdown.h"
#include "app/forms/FrmInfo.h"
#include "base/forms/FrmMain.h"
#include "base/core/CurveDisplay.h"
#include "platform/qt/PictureBox.h"
#include "app/forms/Startup.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <cmath>
#include <cstdlib>

namespace {

// The control name without its index: "cboStartTrigger3" -> "cboStartTrigger".
QString baseName(const QObject* o) {
    // By hand: a regular expression would bring PCRE2 and its JIT into memory for this.
    const QString n = o->objectName();
    qsizetype end = n.size();
    while (end > 0 && n.at(end - 1).isDigit()) --end;
    return n.left(end);
}

// Shows a control's hint in the status line whenever it gets the focus.
class FocusHints : public QObject {
public:
    FocusHints(Messages& msg, QObject* parent) : QObject(parent), msg_(msg) {}
    void watch(QWidget* w, const QString& hint) {
        w->setProperty("tkvHint", hint);
        w->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) msg_.SetStatus(o->property("tkvHint").toString());
        return false;
    }

private:
    Messages& msg_;
};

QString stripAmpersand(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text.trimmed();
}

// The caption of the nearest enclosing frame, e.g. "Kanal 1".
QString frameCaption(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (const auto* g = qobject_cast<const QGroupBox*>(p)) return g->title();
    return QString();
}

// How the program ends once the time-out is saved and the port closed: all windows go and
// the event loops are told to quit (a nested loop started after that returns at once).
// A run or download loop that is still going although its subsystem was told of the
// close would carry on; the process then ends at once.
void endNow(V& v) {
    for (QWidget* top : QApplication::topLevelWidgets()) top->hide();
    if (v.MessungLaeuft || v.DownloadLaeuft) std::exit(0);
    QCoreApplication::exit(0);
}

}  // namespace


void ApplyResize(FrmMain& w) {
    const QWidget* client = w.centralWidget();
    if (!client || !w.pnlFrame || !w.pnlUhr || !w.SSTab1) return;
    constexpr double tw = TwipsPerPixel;
    ResizeInput in;
    in.clientWidth = client->width() * tw;
    in.clientHeight = client->height() * tw;
    in.panelHeight = w.pnlFrame->height() * tw;
    in.clockWidth = w.pnlUhr->width() * tw;
    // The client area the window opens with, in whole pixels.
    in.designClientWidth = TwipsToPx(FrmMain::DesignClientWidth) * tw;
    in.designClientHeight = TwipsToPx(FrmMain::DesignClientHeight) * tw;
    in.tabWidth = FrmMain::DesignTabWidth;
    in.tabHeight = FrmMain::DesignTabHeight;
    in.curveWidth = FrmMain::DesignCurveWidth;
    in.curveHeight = FrmMain::DesignCurveHeight;
    const ResizeResult r = ApplyResizeRule(in);
    w.pnlFrame->setGeometry(w.pnlFrame->x(), TwipsToPx(r.panelTop), TwipsToPx(r.panelWidth), w.pnlFrame->height());
    w.pnlUhr->move(TwipsToPx(r.clockLeft), w.pnlUhr->y());
    w.SSTab1->setGeometry(w.SSTab1->x(), TwipsToPx(r.tabTop), TwipsToPx(r.tabWidth), TwipsToPx(r.tabHeight));
    // The curve area's picture follows its size; the curve is drawn again through its
    // resized() signal.
    if (w.picP1) w.picP1->resize(TwipsToPx(r.curveWidth), TwipsToPx(r.curveHeight));
}

void ApplyAccessibility(FrmMain& w) {
    QWidget* root = w.centralWidget();
    if (!root) return;
    // Labels name the field they are the buddy of.
    for (QLabel* l : root->findChildren<QLabel*>()) {
        if (QWidget* buddy = l->buddy(); buddy && buddy->accessibleName().isEmpty())
            buddy->setAccessibleName(stripAmpersand(l->text()));
    }
    const QHash<QWidget*, QString> named = {
        {w.txtLaunchPrgStart, QCoreApplication::translate("FrmMain", "Programm bei Start-Bedingung")},
        {w.txtLaunchPrgStop, QCoreApplication::translate("FrmMain", "Programm bei Stop-Bedingung")},
        {w.txtLaunchPrgWatch, QCoreApplication::translate("FrmMain", "Programm bei Überwachung")},
        {w.cmdZoomIn, QCoreApplication::translate("FrmMain", "Vergrößern")},
        {w.cmdZoomOut, QCoreApplication::translate("FrmMain", "Verkleinern")},
        {w.picP1, QCoreApplication::translate("FrmMain", "Messkurve")},
        {w.SSTab1, QCoreApplication::translate("FrmMain", "Parameter der Messreihe")},
        {w.PicOEMlogo, QCoreApplication::translate("FrmMain", "Logo")},
    };
    for (auto it = named.begin(); it != named.end(); ++it)
        if (it.key()) it.key()->setAccessibleName(it.value());
    for (QWidget* c : root->findChildren<QWidget*>()) {
        if (c->accessibleName().isEmpty()) {
            if (auto* b = qobject_cast<QAbstractButton*>(c)) c->setAccessibleName(stripAmpersand(b->text()));
            else if (qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c) || qobject_cast<QPlainTextEdit*>(c))
                c->setAccessibleName(frameCaption(c));
        }
        QString description = FocusHint(baseName(c));
        if (description.isEmpty()) description = ToolTipText(baseName(c));
        if (!description.isEmpty()) c->setAccessibleDescription(description.trimmed());
    }
    // Labels that show a value (Min-Max page, status line, clock) keep their text as the
    // accessible name, which is all a label gives a screen reader, and say what the value
    // is in the description: a fixed name would hide the value. The text changes without
    // anything else to keep current.
    const QStringList channel = {QCoreApplication::translate("FrmMain", "Kanal 1"), QCoreApplication::translate("FrmMain", "Kanal 2")};
    auto wert = [](QLabel* l, const QString& was) {
        if (!l) return;
        l->setAccessibleName(QString());
        l->setAccessibleDescription(was);
    };
    for (int ch = 0; ch < 2; ++ch) {
        wert(w.lblMin[ch], QCoreApplication::translate("FrmMain", "Minimum ") + channel[ch]);
        wert(w.lblMax[ch], QCoreApplication::translate("FrmMain", "Maximum ") + channel[ch]);
        wert(w.lblDurchschnitt[ch], QCoreApplication::translate("FrmMain", "Durchschnitt ") + channel[ch]);
    }
    wert(w.pnlStatus, QCoreApplication::translate("FrmMain", "Statuszeile"));
    wert(w.pnlUhr, QCoreApplication::translate("FrmMain", "Uhrzeit"));
}

ShellController::ShellController(Context& ctx, FrmMain& w, CurveDisplay& curve)
    : programFolder(ProgramFolder()), ctx_(ctx) {
    Messages& msg = ctx.msg;
    // A run tells the status line its text with each value of a pair: it repaints only
    // when the text changes.
    msg.statusSink = [&w](const QString& text) {
        if (w.pnlStatus->text() != text) w.pnlStatus->setText(text);
    };

    // Focus hints and tool tips.
    auto* hints = new FocusHints(msg, this);
    for (QWidget* c : w.findChildren<QWidget*>()) {
        const QString name = baseName(c);
        if (const QString hint = FocusHint(name); !hint.isEmpty()) hints->watch(c, hint);
        if (const QString tip = ToolTipText(name); !tip.isEmpty()) c->setToolTip(tip);
    }
    ApplyAccessibility(w);

    connect(w.SSTab1, &QTabWidget::currentChanged, this, [&msg, &curve](int index) {
        msg.SetStatus(TabHint(index));
        if (index == 6) curve.DrawCurve();
    });

    w.onResize = [&w] { ApplyResize(w); };

    // "&Beenden" closes the window, so every subsystem that ends its work quietly when the
    // window closes (a run, a download) does so before the program ends.
    connect(w.mnuExit, &QAction::triggered, this, [&w] { w.close(); });
    w.onClose = [this] { end(); };

    connect(w.mnuInfo, &QAction::triggered, this, [this, &w] { FrmInfo::showModal(programFolder, &w); });
    connect(w.mnuHandbuch, &QAction::triggered, this, [this, &ctx] { OpenManual(ctx, programFolder); });
}

void ShellController::end() {
    if (ending_) return;
    ending_ = true;
    V& v = ctx_.v;
    SaveAndEnd(ctx_, [this, &v] {
        if (endProgram) endProgram();
        else endNow(v);
    });
    ending_ = false;
}

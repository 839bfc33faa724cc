/*
 * Creates a controller that holds the curve view and its drawing surface, and hangs it under the
 * main window, which deletes it with its other children. Widget signals reach the view through
 * lambdas, and the view answers through the function objects of a CurveUi. curveAreaSurface finds
 * the controller again by its object name, so installCurve has to run first. The lambdas hold the
 * Context by reference, so it must stay valid as long as the window can send signals.
 */
#include "curve/forms/CurveInstall.h"

#include "app/core/Context.h"
#include "app/forms/FrmMain.h"
#include "platform/qt/PictureBox.h"
#include "curve/core/AutoLimits.h"
#include "curve/core/CurveView.h"
#include "platform/qt/ImageSurface.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Owns the curve view and the curve area's surface for the life of the window.
class CurveController : public QObject {
public:
    // surface comes before view because view takes its address. ui(w) runs before view exists,
    // which works because it only stores lambdas. busy_ gets its value after view, so setBusy must
    // not be called while view is being constructed.
    CurveController(Context& ctx, FrmMain& w)
        : QObject(&w), surface(w.picP1), view(ctx.v, ctx.ops, ctx.msg, &surface, ui(w)) {
        // curveAreaSurface searches for this exact name; change both together.
        setObjectName(QStringLiteral("curveController"));
    }
    // Touches only the flag and the application cursor, no widgets, since the window's other
    // children may already be deleted by then.
    ~CurveController() override { setBusy(false); }

    ImageSurface surface;
    CurveView view;

private:
    CurveUi ui(FrmMain& w) {
        CurveUi u;
        u.setKanalText = [&w](int ch, const QString& t) {
            w.txtKanal1[ch]->setText(t);
            w.txtKanal1[ch]->setCursorPosition(0);   // a long number shows its start
        };
        u.setCursorPos = [&w](const QString& t) { w.txtCursorPos->setText(t); };
        u.setZoomText = [&w](const QString& t) { w.txtZoom->setText(t); };
        u.setCurveEnabled = [&w](bool on) { w.picP1->setEnabled(on); };
        // Captures this instead of the window, because the busy flag lives in the controller.
        u.setBusy = [this](bool on) { setBusy(on); };
        u.currentTab = [&w] { return w.SSTab1->currentIndex(); };
        u.showTab = [&w](int tab) { w.SSTab1->setCurrentIndex(tab); };
        u.setBand = [&w](bool visible, double left, double top, double width, double height) {
            if (!visible) {
                w.picZoom->hide();
                return;
            }
            const double tw = TwipsPerPixel;
            // Left and top are truncated, while adding 0.5 rounds width and height to the nearest
            // pixel.
            w.picZoom->setGeometry(int(left / tw), int(top / tw), int(width / tw + 0.5), int(height / tw + 0.5));
            w.picZoom->show();
            w.picZoom->raise();
        };
        return u;
    }

    void setBusy(bool on) {
        // A repeated state is ignored, which keeps Qt's stack of override cursors at no more than
        // one entry from here.
        if (on == busy_) return;
        busy_ = on;
        if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
        else QApplication::restoreOverrideCursor();
    }
    bool busy_ = false;
};

void proposeLimits(FrmMain& w) {
    const auto p = ProposeLimits(w.lblMin[0]->text(), w.lblMin[1]->text(), w.lblMax[0]->text(), w.lblMax[1]->text());
    if (!p) return;
    w.txtObereGrenze->setText(p->obere);
    w.txtUntereGrenze->setText(p->untere);
}

}  // namespace

// Call once per window: a second call would add another controller and connect every signal again,
// so that one click would zoom twice.
void installCurve(Context& ctx, FrmMain& w) {
    auto* c = new CurveController(ctx, w);
    CurveView* view = &c->view;
    view->installOps();
    // A drawing target that is already set stays in force.
    if (!ctx.v.Ziel) ctx.v.Ziel = &c->surface;

    // The band over the curve area while a range is dragged.
    w.picZoom->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 255, 48); border: 1px solid rgb(0, 0, 160);"));
    w.picZoom->setAttribute(Qt::WA_TransparentForMouseEvents);
    w.picZoom->hide();

    // c is the context object of these connections, so Qt removes them when the controller, and
    // with it the view behind the captured pointer, is destroyed.
    QObject::connect(w.picP1, &PictureBox::mouseDown, c, [view](int b, double x, double y) { view->MouseDown(b, x, y); });
    QObject::connect(w.picP1, &PictureBox::mouseMove, c, [view](int b, double x, double y) { view->MouseMove(b, x, y); });
    QObject::connect(w.picP1, &PictureBox::mouseUp, c, [view](int b, double x, double y) { view->MouseUp(b, x, y); });
    QObject::connect(w.picP1, &PictureBox::keyDown, c, [view](int key, int mods) {
        if (const int code = CurveKey::FromQtKey(key, mods)) view->KeyDown(code);
    });
    QObject::connect(w.picP1, &PictureBox::keyPress, c, [view](const QString& text) {
        // Only a text of exactly one UTF-16 unit is passed on; empty and longer texts are ignored.
        if (text.size() == 1) view->KeyPress(text.at(0).unicode());
    });
    // A resized curve area shows the series again at its new size (not during a run, a download or a print).
    QObject::connect(w.picP1, &PictureBox::resized, c, [view, &ctx, &w] { if (w.picP1->isVisible() && w.picP1->isEnabled() && !ctx.v.MessungLaeuft && !ctx.v.DownloadLaeuft && ctx.v.Ziel == view->screen() && ctx.v.DateiOffen && ctx.v.AnzMesswerte > 0) view->ShowKurve(); });
    QObject::connect(w.cmdZoomIn, &QPushButton::clicked, c, [view, &ctx] {
        // This also blocks zooming during a download, which sets MessungLaeuft as well.
        if (!ctx.v.MessungLaeuft) view->ZoomIn();
    });
    QObject::connect(w.cmdZoomOut, &QPushButton::clicked, c, [view, &ctx] {
        if (!ctx.v.MessungLaeuft) view->ZoomOut();
    });
    QObject::connect(w.mnu_Messung_Disp, &QAction::triggered, c, [view] { view->MesskurveDarstellen(); });
    QObject::connect(w.cmdGrenze, &QPushButton::clicked, c, [&w] { proposeLimits(w); });
}

Surface* curveAreaSurface(FrmMain& w) {
    // The class has no Q_OBJECT, so findChild cannot select it by type. The cast relies on no
    // other direct child of the window bearing this name.
    QObject* o = w.findChild<QObject*>(QStringLiteral("curveController"), Qt::FindDirectChildrenOnly);
    return o ? &static_cast<CurveController*>(o)->surface : nullptr;
}

#include "curve/forms/CurveController.h"

#include "base/core/Context.h"
#include "base/forms/FrmMain.h"
#include "curve/core/AutoLimits.h"
#include "platform/qt/PictureBox.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

CurveController::CurveController(Context& ctx, FrmMain& w, CurveView::Partner p)
    : w_(w), surface_(w.picP1), view_(ctx.v, ctx.msg, p, &surface_, *this) {
    if (!ctx.v.Ziel) ctx.v.Ziel = &surface_;

    // The band over the curve area while a range is dragged.
    w.picZoom->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 255, 48); border: 1px solid rgb(0, 0, 160);"));
    w.picZoom->setAttribute(Qt::WA_TransparentForMouseEvents);
    w.picZoom->hide();

    CurveView* view = &view_;
    V* v = &ctx.v;
    connect(w.picP1, &PictureBox::mouseDown, this, [view](int b, double x, double y) {
        view->MouseDown(b, x, y, QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
    });
    connect(w.picP1, &PictureBox::mouseMove, this, [view](int b, double x, double y) { view->MouseMove(b, x, y); });
    connect(w.picP1, &PictureBox::mouseUp, this, [view](int b, double x, double y) { view->MouseUp(b, x, y); });
    connect(w.picP1, &PictureBox::keyDown, this, [view](int key, int mods) {
        if (const int code = CurveKey::FromQtKey(key, mods)) view->KeyDown(code);
    });
    connect(w.picP1, &PictureBox::keyPress, this, [view](const QString& text) {
        if (text.size() == 1) view->KeyPress(text.at(0).unicode());
    });
    // A resized curve area shows the series again at its new size (not during a download
    // or a print). During a run the curve drawn so far is drawn again, also while another
    // page is shown: the display command does not run during a run.
    connect(w.picP1, &PictureBox::resized, this, [this, view, v] {
        if (v->DownloadLaeuft) return;
        if (v->MessungLaeuft) view->RunCurveNew();
        else if (w_.picP1->isVisible() && w_.picP1->isEnabled() && v->Ziel == view->screen() && v->DateiOffen &&
                 v->AnzMesswerte > 0)
            view->ShowKurve();
    });
    connect(w.cmdZoomIn, &QPushButton::clicked, this, [view, v] {
        if (!v->MessungLaeuft) view->ZoomIn();
    });
    connect(w.cmdZoomOut, &QPushButton::clicked, this, [view, v] {
        if (!v->MessungLaeuft) view->ZoomOut();
    });
    connect(w.mnu_Messung_Disp, &QAction::triggered, this, [view] { view->DrawCurve(); });
    connect(w.cmdGrenze, &QPushButton::clicked, this, [this] { proposeLimits(); });
}

CurveController::~CurveController() { setBusy(false); }

void CurveController::setChannelText(int ch, const QString& t) {
    w_.txtKanal1[ch]->setText(t);
    w_.txtKanal1[ch]->setCursorPosition(0);   // a long number shows its start
}

void CurveController::setCursorPos(const QString& t) { w_.txtCursorPos->setText(t); }

void CurveController::setZoomText(const QString& t) { w_.txtZoom->setText(t); }

void CurveController::setCurveEnabled(bool on) { w_.picP1->setEnabled(on); }

int CurveController::currentTab() const { return w_.SSTab1->currentIndex(); }

void CurveController::showTab(int tab) { w_.SSTab1->setCurrentIndex(tab); }

void CurveController::setPair(bool visible, const QString& dt, const QString& dT, const QString& rate) {
    const std::array<QString, 3> texts{dt, dT, rate};
    for (size_t k = 0; k < 3; ++k) w_.txtPaar[k]->setText(texts[k]);
    w_.fraCursorPaar->setVisible(visible);
    if (visible) w_.fraCursorPaar->raise();
}

void CurveController::setBand(bool visible, double left, double top, double width, double height) {
    if (!visible) {
        w_.picZoom->hide();
        return;
    }
    const double tw = TwipsPerPixel;
    w_.picZoom->setGeometry(int(left / tw), int(top / tw), int(width / tw + 0.5), int(height / tw + 0.5));
    w_.picZoom->show();
    w_.picZoom->raise();
}

void CurveController::setBusy(bool on) {
    if (on == busy_) return;
    busy_ = on;
    if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

void CurveController::proposeLimits() {
    const auto p = ProposeLimits(w_.lblMin[0]->text(), w_.lblMin[1]->text(), w_.lblMax[0]->text(), w_.lblMax[1]->text());
    if (!p) return;
    w_.txtObereGrenze->setText(p->upper);
    w_.txtUntereGrenze->setText(p->lower);
}

#include "app/forms/Startup.h"

#include "base/core/Context.h"
#include "base/core/Hauptfenster.h"
#include "base/core/DeviceLink.h"
#include "base/core/Parameter.h"
#include "app/core/LogoFit.h"
#include "base/core/NumText.h"
#include "base/forms/FrmMain.h"
#include "app/forms/Logo.h"
#include "device/core/PortSettings.h"
#include "device/core/SigrokType.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

QString ProgramFolder() { return QCoreApplication::applicationDirPath(); }

void SetFormFont(QWidget& form) {
    QFont font(QStringLiteral("Arial"), 10);
    font.setBold(false);
    const QList<QWidget*> controls = form.findChildren<QWidget*>();
    for (QWidget* c : controls) {
        // Menus keep the desktop's menu size, in the controls' family.
        if (qobject_cast<QMenu*>(c) || qobject_cast<QMenuBar*>(c)) {
            QFont menuFont = c->font();
            menuFont.setFamily(font.family());
            c->setFont(menuFont);
            continue;
        }
        c->setFont(font);
    }
}

void FillTriggerCombos(FrmMain& w) {
    const QStringList trigger = {QCoreApplication::translate("FrmMain", "ohne Schwelle"), QCoreApplication::translate("FrmMain", "unterschreiten der Schwelle"),
                                 QCoreApplication::translate("FrmMain", "überschreiten der Schwelle")};
    const QStringList link = {QCoreApplication::translate("FrmMain", "Kanal 1 und Kanal 2"), QCoreApplication::translate("FrmMain", "Kanal 1 oder Kanal 2")};
    // The combos show no choice until a series chooses one: filling them must not leave
    // the first item selected, or a new series choosing "ohne Schwelle" would be no change
    // and its threshold field would keep its old text instead of "-".
    for (QComboBox* c : w.cboStartTrigger)
        if (c) {
            c->addItems(trigger);
            c->setCurrentIndex(-1);
        }
    for (QComboBox* c : w.cboVerkn)
        if (c) {
            c->addItems(link);
            c->setCurrentIndex(-1);
        }
}

namespace {
// The client area as it will be when the window is shown: a hidden window has not laid
// out its central widget yet, so the menu bar's height is taken off the window's size.
QSize clientSize(FrmMain& w) {
    if (w.isVisible() && w.centralWidget()) return w.centralWidget()->size();
    const int menu = w.menuBar() && !w.menuBar()->isNativeMenuBar() ? w.menuBar()->sizeHint().height() : 0;
    return QSize(w.width(), w.height() - menu);
}
}  // namespace

void PlaceLogo(FrmMain& w, const QString& programFolder) {
    if (!w.PicOEMlogo) return;
    // The box keeps its design size, which is recorded once.
    static const char* const kDesign = "tkvDesignSize";
    QVariant design = w.PicOEMlogo->property(kDesign);
    if (!design.isValid()) {
        w.PicOEMlogo->setProperty(kDesign, w.PicOEMlogo->size());
        design = w.PicOEMlogo->size();
    }
    const QSize box = design.toSize();
    const QPointF topLeft = CentreIn(QSizeF(clientSize(w)), QSizeF(box));
    FitLogoInto(w.PicOEMlogo, QRect(QPoint(int(topLeft.x()), int(topLeft.y())), box), LoadLogo(programFolder));
}

StartupResult RunStartup(Context& ctx, FrmMain& w, StartupPartner p, const QString& programFolder) {
    V& v = ctx.v;
    // From here on a failing step is skipped; nothing is shown unless a called operation
    // reports its own failure.
    v.DateiOffen = false;
    SetFormFont(w);

    v.GerTyp = ctx.settings.read(Settings::General, Settings::Active, QStringLiteral("kein"));
    if (v.GerTyp == QLatin1String("kein"))
        p.device.ShowGerTyp();   // the dialog sets GerTyp and GerTypTitel itself
    else if (v.GerTyp == PortSettings::TypeSigrok)
        v.GerTypTitel = QStringLiteral("sigrok: ") + SigrokSettings::read(ctx.settings).driver;
    else
        v.GerTypTitel = v.GerTyp;

    p.device.ReadPortSettings();

    // The port delivers one character per read and raises a receive event for each.
    // A port that cannot be opened stays closed, without a message. A port that another
    // TKV window holds makes this one a viewer of series.
    ctx.port.setInputLength(1);
    ctx.port.setReceiveThreshold(1);
    ctx.port.setPortNumber(v.ComPortNr);
    ctx.port.setSettings(v.ComSettings);
    ctx.port.setRts(v.ComRTS);
    ctx.port.setHandshake(v.ComHandshake);
    StartupResult result;
    result.viewOnly = !ctx.port.open() && ctx.port.heldByOtherTkv();

    v.TimeOut = NumText::RoundEven(NumText::Val(ctx.settings.read(Settings::General, Settings::TimeOut, QStringLiteral("2000"))));
    w.txtTimeOut->setText(QString::number(v.TimeOut));

    p.window.SetCaption(v.GerTypTitel);

    v.MessungLaeuft = false;
    v.DownloadLaeuft = false;
    v.WarteAufStartZeit = false;
    v.Celsius = true;

    w.pnlUhr->setText(ctx.clock.now().toString(QStringLiteral("hh:mm")));
    p.parameter.SetStartJetzt();

    w.SSTab1->hide();
    w.mnuMessung->menuAction()->setVisible(false);
    w.mnuEdit->menuAction()->setVisible(false);
    for (QAction* a : {w.mnuExport, w.mnuExportCsv, w.mnuStore, w.mnuStoreAs, w.mnu_Print, w.mnu_PrintTab,
                       w.mnuSeitenansichtKurve, w.mnuSeitenansichtTabelle, w.mnuS2})
        a->setVisible(false);
    w.cmdMessung_Start->setEnabled(false);
    w.cmdMessung_Stop->setEnabled(false);

    FillTriggerCombos(w);
    p.parameter.SetStartJetzt();

    w.Timer2->setInterval(5000);
    w.Timer2->start();

    PlaceLogo(w, programFolder);
    w.SSTab1->setCurrentIndex(0);
    return result;
}

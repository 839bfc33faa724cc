#include "base/forms/FrmMain.h"

#include "base/core/SeriesDefaults.h"
#include "base/forms/MenuShortcuts.h"
#include "base/forms/ReadingField.h"
#include "platform/qt/PictureBox.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace {
// Design size of the client area in twips.
constexpr double kClientWidth = FrmMain::DesignClientWidth;
constexpr double kTopAreaHeight = FrmMain::DesignTabTop;
constexpr double kTabHeight = FrmMain::DesignTabHeight;
constexpr double kPanelHeight = FrmMain::DesignClientHeight - kTopAreaHeight - kTabHeight;

// The tab bar of SSTab1 with half the style's space beside each caption, so all seven
// captions stand side by side at the window's design width, as on the original tab
// control, without scroll arrows.
class TabBarStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_TabBarTabHSpace ? value / 2 : value;
    }
};

template <typename W>
W* make(QWidget* parent, const QString& name) {
    auto* w = new W(parent);
    w->setObjectName(name);
    return w;
}

QLabel* label(QWidget* parent, const QString& text, double l, double t, double w, double h, const QString& name = QString()) {
    auto* lbl = new QLabel(text, parent);
    if (!name.isEmpty()) lbl->setObjectName(name);
    FrmMain::place(lbl, l, t, w, h);
    return lbl;
}
}  // namespace

void FrmMain::place(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(px(left), px(top), px(width), px(height));
}

FrmMain::FrmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    buildTopArea(client);
    buildTabs(client);
    buildBottomPanel(client);
    buildMenus();
    buildTimers();
    LetMenuShortcutsWin(*this);
    // The window opens at its design size; the layout is absolute, in twips.
    client->setMinimumSize(px(kClientWidth), px(kTopAreaHeight + kTabHeight + kPanelHeight));
    resize(px(kClientWidth), px(kTopAreaHeight + kTabHeight + kPanelHeight) + menuBar()->sizeHint().height());
}

void FrmMain::buildTopArea(QWidget* client) {
    for (int i = 0; i < 2; ++i) {
        auto* fra = make<QGroupBox>(client, QStringLiteral("fraKanal%1").arg(i));
        fra->setTitle(i == 0 ? tr("Kanal 1") : tr("Kanal 2"));
        place(fra, 120 + i * 2160, 60, 2040, 900);
        fraKanal[i] = fra;
        auto* txt = make<ReadingField>(fra, QStringLiteral("txtMessWert%1").arg(i));
        txt->setReadOnly(true);
        txt->setAlignment(Qt::AlignRight);
        place(txt, 120, 360, 1300, 400);
        txtMessWert[i] = txt;
        lblTemp[i] = label(fra, QStringLiteral("°C"), 1500, 400, 420, 320, QStringLiteral("lblTemp%1").arg(i));
    }
    fraMessung = make<QGroupBox>(client, QStringLiteral("fraMessung"));
    fraMessung->setTitle(tr("Messung"));
    place(fraMessung, 4440, 60, 2280, 900);
    cmdMessung_Start = make<QPushButton>(fraMessung, QStringLiteral("cmdMessung_Start"));
    cmdMessung_Start->setText(tr("Start"));
    place(cmdMessung_Start, 120, 340, 960, 440);
    cmdMessung_Stop = make<QPushButton>(fraMessung, QStringLiteral("cmdMessung_Stop"));
    cmdMessung_Stop->setText(tr("Stop"));
    place(cmdMessung_Stop, 1200, 340, 960, 440);

    PicOEMlogo = make<QLabel>(client, QStringLiteral("PicOEMlogo"));
    PicOEMlogo->setAlignment(Qt::AlignCenter);
    place(PicOEMlogo, 1350, 1500, 6000, 3000);
}

void FrmMain::buildTabs(QWidget* client) {
    SSTab1 = make<QTabWidget>(client, QStringLiteral("SSTab1"));
    place(SSTab1, 0, kTopAreaHeight, kClientWidth, kTabHeight);
    auto* tabStyle = new TabBarStyle;
    tabStyle->setParent(SSTab1->tabBar());
    SSTab1->tabBar()->setStyle(tabStyle);
    const QStringList captions = {
        tr("Parameter"), tr("Start-Zeit"), tr("Start-Bedingung"),
        tr("Stop-Bedingung"), tr("Min-Max"), tr("Überwachung"),
        tr("Grafik")};
    for (int i = 0; i < 7; ++i) {
        tabPage[i] = new QWidget;
        tabPage[i]->setObjectName(QStringLiteral("tabPage%1").arg(i));
        SSTab1->addTab(tabPage[i], captions[i]);
    }
    buildParameterPage(tabPage[0]);
    buildStartZeitPage(tabPage[1]);
    buildConditionPage(tabPage[2], 0, 0, chkHupeStart, chkLaunchPrgStart, txtLaunchPrgStart);
    buildConditionPage(tabPage[3], 2, 1, chkHupeStop, chkLaunchPrgStop, txtLaunchPrgStop);
    buildMinMaxPage(tabPage[4]);
    buildConditionPage(tabPage[5], 4, 2, chkHupeWatch, chkLaunchPrgWatch, txtLaunchPrgWatch);
    buildGraphPage(tabPage[6]);
    // Conditions are named after their page for the program-line controls.
    chkHupeStart->setObjectName(QStringLiteral("chkHupeStart"));
    chkLaunchPrgStart->setObjectName(QStringLiteral("chkLaunchPrgStart"));
    txtLaunchPrgStart->setObjectName(QStringLiteral("txtLaunchPrgStart"));
    chkHupeStop->setObjectName(QStringLiteral("chkHupeStop"));
    chkLaunchPrgStop->setObjectName(QStringLiteral("chkLaunchPrgStop"));
    txtLaunchPrgStop->setObjectName(QStringLiteral("txtLaunchPrgStop"));
    chkHupeWatch->setObjectName(QStringLiteral("chkHupeWatch"));
    chkLaunchPrgWatch->setObjectName(QStringLiteral("chkLaunchPrgWatch"));
    txtLaunchPrgWatch->setObjectName(QStringLiteral("txtLaunchPrgWatch"));
}

void FrmMain::buildParameterPage(QWidget* page) {
    auto field = [&](const QString& name, const QString& caption, double top, const QString& text) {
        auto* lbl = label(page, caption, 240, top + 40, 2270, 320);
        auto* txt = make<QLineEdit>(page, name);
        txt->setText(text);
        place(txt, 2520, top, 1200, 380);
        lbl->setBuddy(txt);
        return txt;
    };
    txtObereGrenze = field(QStringLiteral("txtObereGrenze"), tr("obere Grenze"), 240, SeriesDefaults::ObereGrenze);
    lblTemp[2] = label(page, QStringLiteral("°C"), 3800, 280, 420, 320, QStringLiteral("lblTemp2"));
    txtUntereGrenze = field(QStringLiteral("txtUntereGrenze"), tr("untere Grenze"), 720, SeriesDefaults::UntereGrenze);
    lblTemp[3] = label(page, QStringLiteral("°C"), 3800, 760, 420, 320, QStringLiteral("lblTemp3"));
    txtIntervallZeit = field(QStringLiteral("txtIntervallZeit"), tr("Intervallzeit"), 1200, SeriesDefaults::IntervallZeit);
    label(page, tr("sek"), 3800, 1240, 600, 320);
    txtAnzMesswerte = field(QStringLiteral("txtAnzMesswerte"), tr("Anzahl Messwerte"), 1680, SeriesDefaults::AnzMesswerte);
    txtTimeOut = field(QStringLiteral("txtTimeOut"), tr("TimeOut (max 65000 ms)"), 2160, QString());
    // The remark stands on its own line below the time-out: beside it, the description
    // box would cover it.
    label(page, tr("nur noch in Registry änderbar !"), 240, 2580, 4300, 320, QStringLiteral("lblTimeOutHinweis"));

    cmdGrenze = make<QPushButton>(page, QStringLiteral("cmdGrenze"));
    cmdGrenze->setText(tr("Grenzen anpassen"));
    place(cmdGrenze, 240, 3060, 2400, 440);

    auto* lblBeschr = label(page, tr("Beschreibung"), 4700, 240, 3000, 320);
    txtBeschr = make<QPlainTextEdit>(page, QStringLiteral("txtBeschr"));
    place(txtBeschr, 4700, 600, 3800, 2600);
    lblBeschr->setBuddy(txtBeschr);
}

void FrmMain::buildStartZeitPage(QWidget* page) {
    fraStartZeit = make<QGroupBox>(page, QStringLiteral("fraStartZeit"));
    fraStartZeit->setTitle(tr("Start-Zeit"));
    place(fraStartZeit, 240, 240, 6600, 2400);
    auto field = [&](const QString& name, const QString& caption, double left, double top, double width) {
        auto* lbl = label(fraStartZeit, caption, left, top, width + 180, 320);
        auto* txt = make<QLineEdit>(fraStartZeit, name);
        place(txt, left, top + 340, width, 380);
        lbl->setBuddy(txt);
        return txt;
    };
    txtTag = field(QStringLiteral("txtTag"), tr("Tag"), 240, 400, 600);
    txtMonat = field(QStringLiteral("txtMonat"), tr("Monat"), 1080, 400, 600);
    txtJahr = field(QStringLiteral("txtJahr"), tr("Jahr"), 1920, 400, 900);
    txtStd = field(QStringLiteral("txtStd"), tr("Stunde"), 240, 1360, 600);
    txtMin = field(QStringLiteral("txtMin"), tr("Minute"), 1080, 1360, 600);
    cmdHeute = make<QPushButton>(fraStartZeit, QStringLiteral("cmdHeute"));
    cmdHeute->setText(tr("&Heute"));
    place(cmdHeute, 4200, 1700, 1500, 440);
}

void FrmMain::buildConditionPage(QWidget* page, int base, int link, QCheckBox*& beep, QCheckBox*& launch, QLineEdit*& prg) {
    for (int ch = 0; ch < 2; ++ch) {
        const int e = base + ch;
        auto* fra = make<QGroupBox>(page, QStringLiteral("fraTriggerKanal%1").arg(e));
        fra->setTitle(ch == 0 ? tr("Kanal 1") : tr("Kanal 2"));
        place(fra, 120 + ch * 4200, 120, 4080, 1300);
        fraTriggerKanal[e] = fra;
        auto* cbo = make<QComboBox>(fra, QStringLiteral("cboStartTrigger%1").arg(e));
        place(cbo, 120, 360, 3800, 380);
        cboStartTrigger[e] = cbo;
        auto* lbl = label(fra, tr("Schwelle"), 120, 860, 1100, 320);
        auto* txt = make<QLineEdit>(fra, QStringLiteral("txtTriggerschwelle%1").arg(e));
        txt->setText(QStringLiteral("10"));
        place(txt, 1260, 820, 1100, 380);
        lbl->setBuddy(txt);
        txtTriggerschwelle[e] = txt;
        lblTemp[4 + e] = label(fra, QStringLiteral("°C"), 2440, 860, 420, 320, QStringLiteral("lblTemp%1").arg(4 + e));
    }
    auto* lblVerkn = label(page, tr("Verknüpfung"), 240, 1580, 1500, 320);
    auto* linkCombo = make<QComboBox>(page, QStringLiteral("cboVerkn%1").arg(link));
    place(linkCombo, 1800, 1540, 3000, 380);
    lblVerkn->setBuddy(linkCombo);
    cboVerkn[link] = linkCombo;

    auto* fraAktion = make<QGroupBox>(page, QStringLiteral("fraAktion%1").arg(link));
    fraAktion->setTitle(tr("Aktion"));
    place(fraAktion, 120, 2080, 8280, 1700);
    beep = new QCheckBox(tr("Signalton"), fraAktion);
    place(beep, 120, 360, 3000, 360);
    launch = new QCheckBox(tr("Programm starten"), fraAktion);
    place(launch, 120, 840, 3000, 360);
    prg = new QLineEdit(fraAktion);
    prg->setEnabled(false);
    place(prg, 120, 1240, 8000, 380);
}

void FrmMain::buildMinMaxPage(QWidget* page) {
    label(page, tr("Kanal 1"), 2400, 240, 1600, 320);
    label(page, tr("Kanal 2"), 4800, 240, 1600, 320);
    const QStringList rows = {tr("Minimum"), tr("Maximum"), tr("Durchschnitt")};
    for (int r = 0; r < 3; ++r) {
        label(page, rows[r], 240, 720 + r * 520, 2000, 320);
        for (int ch = 0; ch < 2; ++ch) {
            const QString suffix = QString::number(ch);
            QLabel* value = nullptr;
            if (r == 0) value = lblMin[ch] = label(page, QString(), 2400 + ch * 2400, 720, 1200, 340, QStringLiteral("lblMin") + suffix);
            if (r == 1) value = lblMax[ch] = label(page, QString(), 2400 + ch * 2400, 1240, 1200, 340, QStringLiteral("lblMax") + suffix);
            if (r == 2) value = lblDurchschnitt[ch] = label(page, QString(), 2400 + ch * 2400, 1760, 1200, 340, QStringLiteral("lblDurchschnitt") + suffix);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            value->setFrameShape(QFrame::StyledPanel);
            const int unit = 10 + ch * 3 + r;
            lblTemp[unit] = label(page, QStringLiteral("°C"), 3680 + ch * 2400, 720 + r * 520, 420, 320, QStringLiteral("lblTemp%1").arg(unit));
        }
    }
}

void FrmMain::buildGraphPage(QWidget* page) {
    lblZoom = label(page, QStringLiteral("Zoom"), 120, 200, 500, 320, QStringLiteral("lblZoom"));
    txtZoom = make<QLineEdit>(page, QStringLiteral("txtZoom"));
    txtZoom->setText(QStringLiteral("1"));
    txtZoom->setReadOnly(true);
    place(txtZoom, 640, 160, 560, 380);
    lblZoom->setBuddy(txtZoom);
    cmdZoomIn = make<QPushButton>(page, QStringLiteral("cmdZoomIn"));
    cmdZoomIn->setText(QStringLiteral("+"));
    place(cmdZoomIn, 1260, 160, 400, 380);
    cmdZoomOut = make<QPushButton>(page, QStringLiteral("cmdZoomOut"));
    cmdZoomOut->setText(QStringLiteral("-"));
    place(cmdZoomOut, 1700, 160, 400, 380);
    lblCursorPos = label(page, QStringLiteral("Cursor"), 2300, 200, 700, 320, QStringLiteral("lblCursorPos"));
    txtCursorPos = make<ReadingField>(page, QStringLiteral("txtCursorPos"));
    txtCursorPos->setReadOnly(true);
    place(txtCursorPos, 3000, 160, 1100, 380);
    lblCursorPos->setBuddy(txtCursorPos);
    for (int ch = 0; ch < 2; ++ch) {
        lblKanal1[ch] = label(page, ch == 0 ? tr("Kanal 1") : tr("Kanal 2"), 4300 + ch * 2100, 200, 800, 320,
                              QStringLiteral("lblKanal1%1").arg(ch));
        txtKanal1[ch] = make<ReadingField>(page, QStringLiteral("txtKanal1%1").arg(ch));
        txtKanal1[ch]->setReadOnly(true);
        place(txtKanal1[ch], 5120 + ch * 2100, 160, 1000, 380);
        lblKanal1[ch]->setBuddy(txtKanal1[ch]);
    }
    picP1 = make<PictureBox>(page, QStringLiteral("picP1"));
    place(picP1, 120, 720, 8124, 3315);
    picZoom = make<QFrame>(picP1, QStringLiteral("picZoom"));
    static_cast<QFrame*>(picZoom)->setFrameShape(QFrame::Box);
    picZoom->hide();

    // The cursor pair's fields, over the top right of the curve area while a second
    // cursor is set (the page keeps its layout).
    fraCursorPaar = make<QFrame>(picP1, QStringLiteral("fraCursorPaar"));
    fraCursorPaar->setFrameShape(QFrame::StyledPanel);
    fraCursorPaar->setAutoFillBackground(true);
    const std::array<QString, 3> pairText{QStringLiteral("Δt"), QStringLiteral("ΔT"), QStringLiteral("Rate")};
    const std::array<QString, 3> pairName{QStringLiteral("txtDeltaZeit"), QStringLiteral("txtDeltaTemp"), QStringLiteral("txtRate")};
    const std::array<double, 3> pairWidth{1000, 1500, 1900};
    double x = 60;
    for (int k = 0; k < 3; ++k) {
        QLabel* l = label(fraCursorPaar, pairText[size_t(k)], x, 90, 450, 300, QStringLiteral("lblPaar%1").arg(k));
        txtPaar[size_t(k)] = make<QLineEdit>(fraCursorPaar, pairName[size_t(k)]);
        txtPaar[size_t(k)]->setReadOnly(true);
        place(txtPaar[size_t(k)], x + 460, 40, pairWidth[size_t(k)], 380);
        l->setBuddy(txtPaar[size_t(k)]);
        x += 460 + pairWidth[size_t(k)] + 100;
    }
    place(fraCursorPaar, 8124 - x - 100, 40, x, 460);
    fraCursorPaar->hide();
}

void FrmMain::buildBottomPanel(QWidget* client) {
    pnlFrame = make<QFrame>(client, QStringLiteral("pnlFrame"));
    pnlFrame->setFrameShape(QFrame::StyledPanel);
    place(pnlFrame, 0, kTopAreaHeight + kTabHeight, kClientWidth + 40, kPanelHeight);
    pnlStatus = make<StatusField>(pnlFrame, QStringLiteral("pnlStatus"));
    pnlStatus->setFrameShape(QFrame::StyledPanel);
    place(pnlStatus, 40, 40, 7400, kPanelHeight - 80);
    pnlUhr = make<QLabel>(pnlFrame, QStringLiteral("pnlUhr"));
    pnlUhr->setText(QStringLiteral("00:00"));
    pnlUhr->setAlignment(Qt::AlignCenter);
    pnlUhr->setFrameShape(QFrame::StyledPanel);
    place(pnlUhr, kClientWidth + 40 - 900 - 80, 40, 900, kPanelHeight - 80);
}

void FrmMain::buildMenus() {
    auto act = [](QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key = QKeySequence()) {
        auto* a = menu->addAction(caption);
        a->setObjectName(name);
        if (!key.isEmpty()) a->setShortcut(key);
        return a;
    };
    auto sep = [](QMenu* menu, const QString& name) {
        auto* a = menu->addSeparator();
        a->setObjectName(name);
        return a;
    };
    mnuDatei = menuBar()->addMenu(tr("&Datei"));
    mnuDatei->setObjectName(QStringLiteral("mnuDatei"));
    mnuNeu = act(mnuDatei, QStringLiteral("mnuNeu"), tr("&Neu ..."), QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuOpen = act(mnuDatei, QStringLiteral("mnuOpen"), tr("Ö&ffnen ..."), QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuStore = act(mnuDatei, QStringLiteral("mnuStore"), tr("S&peichern"), QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuStoreAs = act(mnuDatei, QStringLiteral("mnuStoreAs"), tr("S&peichern unter ..."));
    mnuExport = act(mnuDatei, QStringLiteral("mnuExport"), tr("&Export"), QKeySequence(Qt::CTRL | Qt::Key_E));
    mnuExportCsv = act(mnuDatei, QStringLiteral("mnuExportCsv"), tr("Export als CSV ..."));
    mnuS1 = sep(mnuDatei, QStringLiteral("mnuS1"));
    mnu_Print = act(mnuDatei, QStringLiteral("mnu_Print"), tr("Messkurve &drucken"));
    mnu_PrintTab = act(mnuDatei, QStringLiteral("mnu_PrintTab"), tr("Tabelle d&rucken"));
    mnuSeitenansichtKurve = act(mnuDatei, QStringLiteral("mnuSeitenansichtKurve"), tr("Seitenansicht Messkurve"));
    mnuSeitenansichtTabelle = act(mnuDatei, QStringLiteral("mnuSeitenansichtTabelle"), tr("Seitenansicht Tabelle"));
    mnuS2 = sep(mnuDatei, QStringLiteral("mnuS2"));
    mnuExit = act(mnuDatei, QStringLiteral("mnuExit"), tr("&Beenden"));

    mnuEdit = menuBar()->addMenu(tr("&Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuCopyMesskurve = act(mnuEdit, QStringLiteral("mnuCopyMesskurve"), tr("Kopiere &Messkurve"));
    mnuCopyParameter = act(mnuEdit, QStringLiteral("mnuCopyParameter"), tr("Kopiere &Parameter"));
    mnuCopyTabelle = act(mnuEdit, QStringLiteral("mnuCopyTabelle"), tr("Kopiere &Tabelle"));

    mnuGerTyp = menuBar()->addMenu(tr("Mess&gerät"));
    mnuGerTyp->setObjectName(QStringLiteral("mnuGerTyp"));
    mnuGerTypWahl = act(mnuGerTyp, QStringLiteral("mnuGerTypWahl"), tr("&Auswählen..."));

    mnuMessung = menuBar()->addMenu(tr("&Messung"));
    mnuMessung->setObjectName(QStringLiteral("mnuMessung"));
    mnuMessung_LoadWin = act(mnuMessung, QStringLiteral("mnuMessung_LoadWin"), tr("Daten vom Messgerät holen"));
    mnu_Messung_Disp = act(mnuMessung, QStringLiteral("mnu_Messung_Disp"), tr("&Messkurve darstellen"));
    mnuMessung_S1 = sep(mnuMessung, QStringLiteral("mnuMessung_S1"));
    mnuMessung_Starten = act(mnuMessung, QStringLiteral("mnuMessung_Starten"), tr("Messung &starten"));
    mnuMessung_TimeStart = act(mnuMessung, QStringLiteral("mnuMessung_TimeStart"), tr("Messung starten mit Zeit/Trigger-&Option"));

    mnuHilfei = menuBar()->addMenu(tr("&Info"));
    mnuHilfei->setObjectName(QStringLiteral("mnuHilfei"));
    mnuInfo = act(mnuHilfei, QStringLiteral("mnuInfo"), tr("&Info"));
    mnuHandbuch = act(mnuHilfei, QStringLiteral("mnuHandbuch"), tr("&Handbuch"));
}

void FrmMain::buildTimers() {
    auto timer = [this](const QString& name) {
        auto* t = new QTimer(this);
        t->setObjectName(name);
        return t;
    };
    Timer1 = timer(QStringLiteral("Timer1"));
    Timer2 = timer(QStringLiteral("Timer2"));
    tmMinute = timer(QStringLiteral("tmMinute"));
    tmMinute->setInterval(10000);
    MessTimer = timer(QStringLiteral("MessTimer"));
    MessTimer->setTimerType(Qt::PreciseTimer);
    MessTimer->setSingleShot(true);
}

void FrmMain::closeEvent(QCloseEvent* e) {
    if (onClose) onClose();
    e->accept();
}

void FrmMain::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    if (onResize) onResize();
}

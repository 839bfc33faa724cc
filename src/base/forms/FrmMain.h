#pragma once
// The main window. Its controls carry the program's own control names; the subsystems'
// controllers reach them through these members and wire their events. Positions are
// given in twips (15 twips per logical pixel).

#include "base/forms/ReadingField.h"
#include "platform/Surface.h"

#include <QMainWindow>
#include <array>
#include <cmath>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QFrame;
class PictureBox;

class FrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit FrmMain(QWidget* parent = nullptr);

    static int px(double twips) { return TwipsToPx(twips); }

    // Design places in twips: the client area, the tab control SSTab1 and the curve area
    // picP1 on its page.
    static constexpr double DesignClientWidth = 8700;
    static constexpr double DesignClientHeight = 6020;
    static constexpr double DesignTabTop = 1020;
    static constexpr double DesignTabWidth = 8700;
    static constexpr double DesignTabHeight = 4600;
    static constexpr double DesignCurveWidth = 8124;
    static constexpr double DesignCurveHeight = 3315;
    // Places a control at a position and size given in twips.
    static void place(QWidget* w, double left, double top, double width, double height);

    // --- top area ---
    std::array<QGroupBox*, 2> fraKanal{};          // "Kanal 1", "Kanal 2"
    std::array<ReadingField*, 2> txtMessWert{};       // current reading per channel
    QGroupBox* fraMessung = nullptr;               // "Messung"
    QPushButton* cmdMessung_Start = nullptr;
    QPushButton* cmdMessung_Stop = nullptr;
    QLabel* PicOEMlogo = nullptr;

    // Unit labels: 0,1 readings; 2,3 upper/lower limit; 4..9 thresholds 0..5;
    // 10..12 min/max/average of Kanal 1; 13..15 of Kanal 2.
    std::array<QLabel*, 16> lblTemp{};

    // --- tab control ---
    QTabWidget* SSTab1 = nullptr;
    std::array<QWidget*, 7> tabPage{};

    // Page 0 "Parameter"
    QLineEdit* txtObereGrenze = nullptr;
    QLineEdit* txtUntereGrenze = nullptr;
    QLineEdit* txtIntervallZeit = nullptr;
    QLineEdit* txtAnzMesswerte = nullptr;
    QPlainTextEdit* txtBeschr = nullptr;
    QLineEdit* txtTimeOut = nullptr;
    QPushButton* cmdGrenze = nullptr;

    // Page 1 "Start-Zeit"
    QGroupBox* fraStartZeit = nullptr;
    QLineEdit* txtTag = nullptr;
    QLineEdit* txtMonat = nullptr;
    QLineEdit* txtJahr = nullptr;
    QLineEdit* txtStd = nullptr;
    QLineEdit* txtMin = nullptr;
    QPushButton* cmdHeute = nullptr;

    // Pages 2 "Start-Bedingung", 3 "Stop-Bedingung", 5 "Überwachung":
    // entry = base + channel (base 0 start, 2 stop, 4 monitoring); link k = 0, 1, 2.
    std::array<QComboBox*, 6> cboStartTrigger{};
    std::array<QLineEdit*, 6> txtTriggerschwelle{};
    std::array<QGroupBox*, 6> fraTriggerKanal{};   // "Kanal 1" / "Kanal 2" frame of each entry
    std::array<QComboBox*, 3> cboVerkn{};
    QCheckBox* chkHupeStart = nullptr;
    QCheckBox* chkLaunchPrgStart = nullptr;
    QLineEdit* txtLaunchPrgStart = nullptr;
    QCheckBox* chkHupeStop = nullptr;
    QCheckBox* chkLaunchPrgStop = nullptr;
    QLineEdit* txtLaunchPrgStop = nullptr;
    QCheckBox* chkHupeWatch = nullptr;
    QCheckBox* chkLaunchPrgWatch = nullptr;
    QLineEdit* txtLaunchPrgWatch = nullptr;

    // Page 4 "Min-Max"
    std::array<QLabel*, 2> lblMin{};
    std::array<QLabel*, 2> lblMax{};
    std::array<QLabel*, 2> lblDurchschnitt{};

    // Page 6 "Grafik"
    PictureBox* picP1 = nullptr;
    QWidget* picZoom = nullptr;
    QPushButton* cmdZoomIn = nullptr;
    QPushButton* cmdZoomOut = nullptr;
    QLineEdit* txtZoom = nullptr;
    QLabel* lblZoom = nullptr;
    QLineEdit* txtCursorPos = nullptr;
    QLabel* lblCursorPos = nullptr;
    std::array<QLineEdit*, 2> txtKanal1{};
    std::array<QLabel*, 2> lblKanal1{};
    // The cursor pair: time between the cursors, temperature difference and rate per channel.
    QFrame* fraCursorPaar = nullptr;
    std::array<QLineEdit*, 3> txtPaar{};   // txtDeltaZeit, txtDeltaTemp, txtRate

    // --- bottom panel ---
    QFrame* pnlFrame = nullptr;
    QLabel* pnlStatus = nullptr;
    QLabel* pnlUhr = nullptr;

    // --- menus ---
    QMenu* mnuDatei = nullptr;
    QAction* mnuNeu = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuStore = nullptr;
    QAction* mnuStoreAs = nullptr;
    QAction* mnuExport = nullptr;
    QAction* mnuExportCsv = nullptr;   // the series as CSV for other programs
    QAction* mnuS1 = nullptr;
    QAction* mnu_Print = nullptr;
    QAction* mnu_PrintTab = nullptr;
    QAction* mnuSeitenansichtKurve = nullptr;     // print preview of the curve page
    QAction* mnuSeitenansichtTabelle = nullptr;   // print preview of the table, for a range
    QAction* mnuS2 = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuCopyMesskurve = nullptr;
    QAction* mnuCopyParameter = nullptr;
    QAction* mnuCopyTabelle = nullptr;
    QMenu* mnuGerTyp = nullptr;
    QAction* mnuGerTypWahl = nullptr;
    QMenu* mnuMessung = nullptr;
    QAction* mnuMessung_LoadWin = nullptr;
    QAction* mnu_Messung_Disp = nullptr;
    QAction* mnuMessung_S1 = nullptr;
    QAction* mnuMessung_Starten = nullptr;
    QAction* mnuMessung_TimeStart = nullptr;
    QMenu* mnuHilfei = nullptr;
    QAction* mnuInfo = nullptr;
    QAction* mnuHandbuch = nullptr;

    // --- timers ---
    QTimer* Timer1 = nullptr;     // end of a memory download
    QTimer* Timer2 = nullptr;     // reception watchdog
    QTimer* tmMinute = nullptr;   // clock panel and timed start, every 10 s
    QTimer* MessTimer = nullptr;  // measuring interval

    // Set by the shell: what closing the window does (save and end).
    std::function<void()> onClose;
    // Set by the shell: what a resize does beyond Qt's own handling.
    std::function<void()> onResize;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildTopArea(QWidget* client);
    void buildTabs(QWidget* client);
    void buildParameterPage(QWidget* page);
    void buildStartZeitPage(QWidget* page);
    void buildConditionPage(QWidget* page, int base, int link, QCheckBox*& beep, QCheckBox*& launch, QLineEdit*& prg);
    void buildMinMaxPage(QWidget* page);
    void buildGraphPage(QWidget* page);
    void buildBottomPanel(QWidget* client);
    void buildMenus();
    void buildTimers();
};

#pragma once
// The serial-parameters dialog "Schnittstellen-Konfiguration" for "Sonstige" instruments:
// port, baud rate, parity, data bits, stop bits, flow control and RTS as option groups.
// Port, flow control and RTS take effect in the port variables when clicked; baud,
// parity, data and stop bits are working values that reach ComSettings when applied.

#include <QDialog>
#include <array>
#include <functional>

struct Context;
class PortSetup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class FrmConfigScrn : public QDialog {
    Q_OBJECT
public:
    // Builds the dialog and runs its load (selections from the stored settings).
    // gerTypComData: frmGerTyp's txtComDaten, which shows the applied settings after OK.
    FrmConfigScrn(Context& ctx, PortSetup& device, QLabel* gerTypComData = nullptr, QWidget* parent = nullptr);

    QGroupBox* fraComPort = nullptr;     // "&Com Port"
    QGroupBox* fraBaud = nullptr;        // "&Baud Rate"
    QGroupBox* fraParitaet = nullptr;    // "&Parität"
    QGroupBox* fraDatenBits = nullptr;   // "&Daten Bits"
    QGroupBox* fraStopBits = nullptr;    // "&Stop Bits"
    QGroupBox* fraProtokoll = nullptr;   // "&Protokoll"
    QGroupBox* fraRTS = nullptr;         // "&RTS"

    std::array<QRadioButton*, 9> ComPort{};  // 0 "nicht verwenden", 1..8 "Com1 (device)" ...
    QRadioButton* Baud3 = nullptr;
    QRadioButton* Baud6 = nullptr;
    QRadioButton* Baud12 = nullptr;
    QRadioButton* Baud24 = nullptr;
    QRadioButton* Baud48 = nullptr;
    QRadioButton* Baud96 = nullptr;
    QRadioButton* NoParity = nullptr;
    QRadioButton* EvenParity = nullptr;
    QRadioButton* OddParity = nullptr;
    QRadioButton* Data7 = nullptr;
    QRadioButton* Data8 = nullptr;
    QRadioButton* Stop1 = nullptr;
    QRadioButton* Stop2 = nullptr;
    QRadioButton* NoFlow = nullptr;
    QRadioButton* XonFlow = nullptr;
    QRadioButton* RTSFlow = nullptr;
    QRadioButton* BothFlow = nullptr;
    QRadioButton* EchoOn = nullptr;
    QRadioButton* EchoOff = nullptr;
    QPushButton* OKButton = nullptr;      // "&OK"
    QPushButton* CancelButton = nullptr;  // "&Abbrechen"

    void OKButton_Click();
    void CancelButton_Click();

private:
    void load();
    QRadioButton* option(QGroupBox* frame, const QString& name, const QString& caption,
                         std::function<void()> onClick);

    Context& ctx_;
    PortSetup& device_;
    QLabel* gerTypComData_;
};

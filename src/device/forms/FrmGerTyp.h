#pragma once
// The device-type dialog "Messgerät": the three device types, the port of each of the
// two instrument families, the current line settings, and the way to the
// serial-parameters dialog for any other instrument. Loaded when shown, gone when closed.

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

struct Context;
class Hauptfenster;
class PortSetup;
class Receiver;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SigrokModule;
class SigrokScan;
struct SigrokScanResult;
struct SigrokType;

class FrmGerTyp : public QDialog {
    Q_OBJECT
public:
    // Builds the dialog and runs its load: port combos from the store, the port's line
    // settings, and the option of the current GerTyp.
    FrmGerTyp(Context& ctx, Hauptfenster& window, Receiver& receive, PortSetup& device, QWidget* parent = nullptr);
    // Waits for a look at the port under way (it ends within the driver's time-out).
    ~FrmGerTyp() override;

    QLabel* lblGerTyp = nullptr;                 // "Messgerätetyp wählen :"
    std::array<QRadioButton*, 3> Option1{};      // the three device types
    std::array<QLabel*, 2> lblAn{};              // "an" beside the port combos
    std::array<QComboBox*, 2> cboCom{};          // "keine"/"kein", "Com 1 (device)" ... "Com 8 (device)"
    QLabel* lblComDaten = nullptr;               // "derzeitige Schnittstellen-Einstellungen :"
    QLabel* txtComDaten = nullptr;               // the current line settings
    QPushButton* cmdComConfig = nullptr;         // "Schnittstelle konfigurieren"
    QPushButton* cmdComReset = nullptr;          // "Schnittstelle zurücksetzen"
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // The sigrok type: an instrument libsigrok decodes. Its fields are shown while it is
    // chosen; the drivers are asked of the sigrok module only then.
    QRadioButton* optSigrok = nullptr;            // "sigrok-Messgerät"
    QGroupBox* fraSigrok = nullptr;
    QComboBox* cboSigrokDriver = nullptr;          // the installed temperature drivers
    QLineEdit* txtSigrokConn = nullptr;            // conn: "/dev/ttyUSB0"
    QLineEdit* txtSigrokSerialcomm = nullptr;      // serialcomm; empty: the driver's own
    std::array<QComboBox*, 2> cboSigrokChannel{};  // the instrument's channels for Kanal 1 and 2
    QPushButton* cmdSigrokChannels = nullptr;      // "Kanäle abfragen": the names the driver reports
    QLabel* lblSigrokChannels = nullptr;           // what the instrument answered
    // Where the drivers come from (tests put their own); by default the sigrok module's.
    // Returns the installed drivers; false with a German message when there are none to ask.
    std::function<bool(QStringList&, QString&)> driverSource;
    // The module the channels are asked of (tests put their own); by default the sigrok
    // module, loaded then. Null with a German message when there is none.
    std::function<SigrokModule*(QString&)> sigrokModule;
    // The channels of the instrument measuring now when it is driver's on conn (the program
    // sets it): that one is not asked again over the line it is reading.
    std::function<bool(const QString& driver, const QString& conn, QStringList& channels)> measuringChannels;

    // Event handlers.
    void Option1_Click(int index);
    void cboCom_Click(int index);
    void OKButton_Click();
    void CancelButton_Click();
    void cmdComConfig_Click();
    void cmdComReset_Click();
    void optSigrok_Click();
    // Asks the instrument at the port for its channels, on a thread of its own: the combos
    // then offer its names; the chosen ones stay when no instrument answers.
    void cmdSigrokChannels_Click();

    // Closing the window or Escape counts as "Abbrechen".
    void reject() override;

private:
    void load();
    void setCaptionRule();
    void fillSigrokDrivers();
    bool sigrokFromFields(SigrokType& t);
    static QString noChannel();   // "keiner": Kanal 2 not used
    void offerChannels(const QStringList& names);
    void channelsAnswered(const SigrokType& t, SigrokScanResult& r);
    std::unique_ptr<SigrokScan> scan_;
    bool driversFilled_ = false;

    Context& ctx_;
    Hauptfenster& window_;
    Receiver& receive_;
    PortSetup& device_;
};

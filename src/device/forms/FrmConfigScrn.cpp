#include "device/forms/FrmConfigScrn.h"

#include "base/core/Context.h"
#include "platform/PortDevices.h"
#include "device/core/PortSettings.h"
#include "platform/SerialPort.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
QGroupBox* frame(QWidget* parent, const QString& name, const QString& title) {
    auto* f = new QGroupBox(title, parent);
    f->setObjectName(name);
    new QVBoxLayout(f);
    return f;
}
}  // namespace

QRadioButton* FrmConfigScrn::option(QGroupBox* frame, const QString& name, const QString& caption,
                                    std::function<void()> onClick) {
    auto* b = new QRadioButton(caption, frame);
    b->setObjectName(name);
    frame->layout()->addWidget(b);
    connect(b, &QRadioButton::toggled, this, [onClick = std::move(onClick)](bool on) {
        if (on) onClick();
    });
    return b;
}

FrmConfigScrn::FrmConfigScrn(Context& ctx, PortSetup& portSetup, QLabel* gerTypComData, QWidget* parent)
    : QDialog(parent), ctx_(ctx), device_(portSetup), gerTypComData_(gerTypComData) {
    setObjectName(QStringLiteral("frmConfigScrn"));
    setWindowTitle(tr("Schnittstellen-Konfiguration"));
    setModal(true);
    V& v = ctx_.v;

    fraComPort = frame(this, QStringLiteral("fraComPort"), tr("&Com Port"));
    for (int n = 0; n <= 8; ++n) {
        QString caption = tr("nicht verwenden");
        if (n > 0) {
            const QString device = ctx_.port.deviceName(n);
            caption = QStringLiteral("Com%1").arg(n);
            if (!device.isEmpty()) caption += QStringLiteral(" (%1)").arg(device);
        }
        ComPort[n] = option(fraComPort, QStringLiteral("ComPort%1").arg(n), caption, [&v, n] { v.ComPortNr = n; });
    }

    fraBaud = frame(this, QStringLiteral("fraBaud"), tr("&Baud Rate"));
    auto baud = [&](const QString& name, const QString& rate) {
        return option(fraBaud, name, rate, [&v, rate] { v.CfgBaud = rate; });
    };
    Baud3 = baud(QStringLiteral("Baud3"), QStringLiteral("300"));
    Baud6 = baud(QStringLiteral("Baud6"), QStringLiteral("600"));
    Baud12 = baud(QStringLiteral("Baud12"), QStringLiteral("1200"));
    Baud24 = baud(QStringLiteral("Baud24"), QStringLiteral("2400"));
    Baud48 = baud(QStringLiteral("Baud48"), QStringLiteral("4800"));
    Baud96 = baud(QStringLiteral("Baud96"), QStringLiteral("9600"));

    fraParitaet = frame(this, QStringLiteral("fraParitaet"), tr("&Parität"));
    auto parity = [&](const QString& name, const QString& caption, const QString& letter) {
        return option(fraParitaet, name, caption, [&v, letter] { v.CfgParitaet = letter; });
    };
    NoParity = parity(QStringLiteral("NoParity"), tr("keine"), QStringLiteral("N"));
    EvenParity = parity(QStringLiteral("EvenParity"), tr("gerade"), QStringLiteral("E"));
    OddParity = parity(QStringLiteral("OddParity"), tr("ungerade"), QStringLiteral("O"));

    fraDatenBits = frame(this, QStringLiteral("fraDatenBits"), tr("&Daten Bits"));
    Data7 = option(fraDatenBits, QStringLiteral("Data7"), QStringLiteral("7"), [&v] { v.CfgDatenBits = QStringLiteral("7"); });
    Data8 = option(fraDatenBits, QStringLiteral("Data8"), QStringLiteral("8"), [&v] { v.CfgDatenBits = QStringLiteral("8"); });

    fraStopBits = frame(this, QStringLiteral("fraStopBits"), tr("&Stop Bits"));
    Stop1 = option(fraStopBits, QStringLiteral("Stop1"), QStringLiteral("1"), [&v] { v.CfgStopBits = QStringLiteral("1"); });
    Stop2 = option(fraStopBits, QStringLiteral("Stop2"), QStringLiteral("2"), [&v] { v.CfgStopBits = QStringLiteral("2"); });

    fraProtokoll = frame(this, QStringLiteral("fraProtokoll"), tr("&Protokoll"));
    NoFlow = option(fraProtokoll, QStringLiteral("NoFlow"), tr("keines"), [&v] { v.ComHandshake = 0; });
    XonFlow = option(fraProtokoll, QStringLiteral("XonFlow"), QStringLiteral("Xon/Xoff"), [&v] { v.ComHandshake = 1; });
    RTSFlow = option(fraProtokoll, QStringLiteral("RTSFlow"), QStringLiteral("RTS"), [&v] { v.ComHandshake = 2; });
    BothFlow = option(fraProtokoll, QStringLiteral("BothFlow"), QStringLiteral("Xon/RTS"), [&v] { v.ComHandshake = 3; });

    fraRTS = frame(this, QStringLiteral("fraRTS"), QStringLiteral("&RTS"));
    EchoOn = option(fraRTS, QStringLiteral("EchoOn"), tr("On"), [&v] { v.ComRTS = true; });
    EchoOff = option(fraRTS, QStringLiteral("EchoOff"), tr("Off"), [&v] { v.ComRTS = false; });

    OKButton = new QPushButton(tr("&OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(tr("&Abbrechen"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(OKButton, &QPushButton::clicked, this, &FrmConfigScrn::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &FrmConfigScrn::CancelButton_Click);

    auto* grid = new QGridLayout;
    grid->addWidget(fraComPort, 0, 0, 3, 1);
    grid->addWidget(fraBaud, 0, 1, 2, 1);
    grid->addWidget(fraStopBits, 2, 1);
    grid->addWidget(fraParitaet, 0, 2);
    grid->addWidget(fraDatenBits, 1, 2);
    grid->addWidget(fraRTS, 2, 2);
    grid->addWidget(fraProtokoll, 0, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);

    load();
}

void FrmConfigScrn::load() {
    // Centred on the screen.
    adjustSize();
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());

    V& v = ctx_.v;
    PortSettings::ReadPortSettings(ctx_, device_);
    if (v.ComPortNr > 0 && v.ComPortNr <= 8) ComPort[v.ComPortNr]->setChecked(true);

    // Each selection runs its click handler; values outside the offered sets select nothing.
    const PortSettings::LineFields f = PortSettings::SplitLineSettings(v.ComSettings);
    const std::pair<double, QRadioButton*> bauds[] = {{300, Baud3},   {600, Baud6},   {1200, Baud12},
                                                      {2400, Baud24}, {4800, Baud48}, {9600, Baud96}};
    for (const auto& [rate, button] : bauds)
        if (f.baud == rate) button->setChecked(true);
    if (f.parity == QLatin1String("N")) NoParity->setChecked(true);
    else if (f.parity == QLatin1String("E")) EvenParity->setChecked(true);
    else if (f.parity == QLatin1String("O")) OddParity->setChecked(true);
    if (f.dataBits == 7) Data7->setChecked(true);
    else if (f.dataBits == 8) Data8->setChecked(true);
    if (f.stopBits == 1) Stop1->setChecked(true);
    else if (f.stopBits == 2) Stop2->setChecked(true);
    QRadioButton* flows[] = {NoFlow, XonFlow, RTSFlow, BothFlow};
    if (v.ComHandshake >= 0 && v.ComHandshake <= 3) flows[v.ComHandshake]->setChecked(true);
    (v.ComRTS ? EchoOn : EchoOff)->setChecked(true);
}

void FrmConfigScrn::OKButton_Click() {
    if (!PortSettings::ApplyPortSettings(ctx_)) return;  // stays open, nothing stored
    PortSettings::StorePortSettings(ctx_, PortSettings::TypeOther);
    accept();
    if (gerTypComData_) gerTypComData_->setText(ctx_.v.ComSettings);
}

void FrmConfigScrn::CancelButton_Click() { reject(); }

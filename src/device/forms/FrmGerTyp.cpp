#include "device/forms/FrmGerTyp.h"

#include "base/core/Context.h"
#include "base/core/Hauptfenster.h"
#include "base/core/NumText.h"
#include "base/core/DeviceLink.h"
#include "platform/PortDevices.h"
#include "device/core/PortSettings.h"
#include "device/core/SigrokModule.h"
#include "device/core/SigrokModuleLoader.h"
#include "device/core/SigrokScan.h"
#include "device/core/SigrokType.h"
#include "device/forms/FrmConfigScrn.h"
#include "platform/Dialogs.h"
#include "platform/SerialPort.h"
#include "platform/SettingsStore.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
const char* const OptionCaptions[3] = {"QX 9100 / QX 9200", "QX 8100 / QX 8200", QT_TRANSLATE_NOOP("FrmGerTyp", "Sonstige")};

template <typename W>
W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}
}  // namespace

FrmGerTyp::FrmGerTyp(Context& ctx, Hauptfenster& window, Receiver& receive, PortSetup& device, QWidget* parent)
    : QDialog(parent), ctx_(ctx), window_(window), receive_(receive), device_(device) {
    setObjectName(QStringLiteral("frmGerTyp"));
    setWindowTitle(tr("Messgerät"));
    setModal(true);

    lblGerTyp = named(new QLabel(tr("Messgerätetyp wählen :"), this), QStringLiteral("lblGerTyp"));
    auto* grid = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        Option1[i] = named(new QRadioButton(tr(OptionCaptions[i]), this), QStringLiteral("Option1%1").arg(i));
        grid->addWidget(Option1[i], i, 0);
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) Option1_Click(i);
        });
    }
    for (int i = 0; i < 2; ++i) {
        lblAn[i] = named(new QLabel(tr("an"), this), QStringLiteral("lblAn%1").arg(i));
        cboCom[i] = named(new QComboBox(this), QStringLiteral("cboCom%1").arg(i));
        cboCom[i]->addItem(i == 0 ? tr("keine") : tr("kein"));
        for (int n = 1; n <= 8; ++n) cboCom[i]->addItem(PortDevices::PortLabel(n, ctx_.port.deviceName(n)));
        grid->addWidget(lblAn[i], i, 1);
        grid->addWidget(cboCom[i], i, 2);
        connect(cboCom[i], &QComboBox::currentIndexChanged, this, [this, i] { cboCom_Click(i); });
    }

    lblComDaten = named(new QLabel(tr("derzeitige Schnittstellen-Einstellungen :"), this),
                        QStringLiteral("lblComDaten"));
    txtComDaten = named(new QLabel(this), QStringLiteral("txtComDaten"));
    txtComDaten->setFrameShape(QFrame::Panel);
    txtComDaten->setFrameShadow(QFrame::Sunken);
    auto* dataRow = new QHBoxLayout;
    dataRow->addWidget(lblComDaten);
    dataRow->addWidget(txtComDaten, 1);

    cmdComConfig = named(new QPushButton(tr("Schnittstelle konfigurieren"), this), QStringLiteral("cmdComConfig"));
    cmdComReset = named(new QPushButton(tr("Schnittstelle zurücksetzen"), this), QStringLiteral("cmdComReset"));
    OKButton = named(new QPushButton(tr("OK"), this), QStringLiteral("OKButton"));
    CancelButton = named(new QPushButton(tr("Abbrechen"), this), QStringLiteral("CancelButton"));
    OKButton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdComConfig);
    buttons->addWidget(cmdComReset);
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    connect(cmdComConfig, &QPushButton::clicked, this, &FrmGerTyp::cmdComConfig_Click);
    connect(cmdComReset, &QPushButton::clicked, this, &FrmGerTyp::cmdComReset_Click);
    connect(OKButton, &QPushButton::clicked, this, &FrmGerTyp::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &FrmGerTyp::CancelButton_Click);

    optSigrok = named(new QRadioButton(tr("sigrok-Messgerät"), this), QStringLiteral("optSigrok"));
    grid->addWidget(optSigrok, 3, 0);
    connect(optSigrok, &QRadioButton::toggled, this, [this](bool on) {
        if (on) optSigrok_Click();
    });
    fraSigrok = named(new QGroupBox(tr("sigrok-Messgerät"), this), QStringLiteral("fraSigrok"));
    auto* form = new QFormLayout(fraSigrok);
    cboSigrokDriver = named(new QComboBox(fraSigrok), QStringLiteral("cboSigrokDriver"));
    txtSigrokConn = named(new QLineEdit(fraSigrok), QStringLiteral("txtSigrokConn"));
    txtSigrokConn->setPlaceholderText(QStringLiteral("/dev/ttyUSB0"));
    txtSigrokSerialcomm = named(new QLineEdit(fraSigrok), QStringLiteral("txtSigrokSerialcomm"));
    txtSigrokSerialcomm->setPlaceholderText(tr("Vorgabe des Treibers (z. B. 9600/8n1)"));
    form->addRow(tr("Treiber :"), cboSigrokDriver);
    form->addRow(tr("Schnittstelle (conn) :"), txtSigrokConn);
    form->addRow(tr("Parameter (serialcomm) :"), txtSigrokSerialcomm);
    for (int i = 0; i < 2; ++i) {
        cboSigrokChannel[i] = named(new QComboBox(fraSigrok), QStringLiteral("cboSigrokChannel%1").arg(i));
        cboSigrokChannel[i]->setEditable(true);
        cboSigrokChannel[i]->addItem(i == 0 ? QString() : noChannel());
        cboSigrokChannel[i]->setCurrentIndex(0);
        if (i == 0) cboSigrokChannel[i]->lineEdit()->setPlaceholderText(tr("erster Kanal des Messgeräts"));
        form->addRow(tr("Kanal %1 :").arg(i + 1), cboSigrokChannel[i]);
    }
    // The channel names are the instrument's own: asked of the one at the port.
    cmdSigrokChannels = named(new QPushButton(tr("Kanäle abfragen"), fraSigrok), QStringLiteral("cmdSigrokChannels"));
    lblSigrokChannels = named(new QLabel(fraSigrok), QStringLiteral("lblSigrokChannels"));
    lblSigrokChannels->setWordWrap(true);
    form->addRow(cmdSigrokChannels, lblSigrokChannels);
    connect(cmdSigrokChannels, &QPushButton::clicked, this, &FrmGerTyp::cmdSigrokChannels_Click);
    fraSigrok->hide();

    auto* top = new QVBoxLayout(this);
    top->addWidget(lblGerTyp);
    top->addLayout(grid);
    top->addWidget(fraSigrok);
    top->addLayout(dataRow);
    top->addLayout(buttons);

    load();
}

void FrmGerTyp::load() {
    // Each combo setting runs the combo's own handler, as a selection would.
    for (int i = 0; i < 2; ++i) {
        const QString stored = ctx_.settings.read(PortSettings::TypeLabel(i), Settings::ComPort, QStringLiteral("0"));
        int n = NumText::RoundEven(NumText::Val(stored));
        if (n < 0 || n >= cboCom[i]->count()) n = 0;
        {
            const QSignalBlocker block(cboCom[i]);
            cboCom[i]->setCurrentIndex(n);
        }
        cboCom_Click(i);
    }
    txtComDaten->setText(ctx_.port.settings());
    const SigrokType stored = SigrokSettings::read(ctx_.settings);
    if (!stored.driver.isEmpty()) cboSigrokDriver->addItem(stored.driver);
    txtSigrokConn->setText(stored.conn);
    txtSigrokSerialcomm->setText(stored.serialcomm);
    offerChannels(stored.channels);
    for (int i = 0; i < 2; ++i)
        if (i < stored.channels.size()) cboSigrokChannel[i]->setCurrentText(stored.channels[i]);
    if (ctx_.v.GerTyp == PortSettings::TypeSigrok) {
        {
            const QSignalBlocker block(optSigrok);
            optSigrok->setChecked(true);
        }
        optSigrok_Click();
        return;
    }
    const int index = PortSettings::TypeIndex(ctx_.v.GerTyp);
    {
        const QSignalBlocker block(Option1[index]);
        Option1[index]->setChecked(true);
    }
    Option1_Click(index);
}

void FrmGerTyp::Option1_Click(int index) {
    V& v = ctx_.v;
    if (!fraSigrok->isHidden()) {
        fraSigrok->hide();
        adjustSize();
    }
    v.GerTyp = PortSettings::TypeLabel(index);
    v.GerTypTitel = v.GerTyp;
    switch (index) {
    case 0:
        cmdComConfig->setEnabled(false);
        cboCom[0]->setEnabled(true);
        cboCom[1]->setEnabled(false);
        v.ComSettings = PortSettings::FixedSettings;
        v.ComHandshake = 0;
        v.ComRTS = true;
        v.ComPortNr = cboCom[0]->currentIndex();
        break;
    case 1:
        cmdComConfig->setEnabled(false);
        cboCom[0]->setEnabled(false);
        cboCom[1]->setEnabled(true);
        v.ComSettings = PortSettings::FixedSettings;
        v.ComRTS = false;
        v.ComHandshake = 0;
        v.ComPortNr = cboCom[1]->currentIndex();
        break;
    default:
        cmdComConfig->setEnabled(true);
        cboCom[0]->setEnabled(false);
        cboCom[1]->setEnabled(false);
        PortSettings::ReadPortSettings(ctx_, device_);
        break;
    }
    if (!PortSettings::ApplySelectedType(ctx_)) return;
    setCaptionRule();
    txtComDaten->setText(v.ComSettings);
}

void FrmGerTyp::setCaptionRule() {
    const V& v = ctx_.v;
    // A caption longer than the type carries the series name; without a series (no
    // DatName) a longer caption is only the previous type's, and empty brackets are not shown.
    const QString current = window_.Caption();
    if (current.size() > v.GerTypTitel.size() && !v.DatName.isEmpty())
        window_.SetCaption(v.GerTypTitel + QStringLiteral(" [") + v.DatName + QStringLiteral("]"));
    else
        window_.SetCaption(v.GerTypTitel);
}

void FrmGerTyp::cboCom_Click(int index) {
    V& v = ctx_.v;
    v.ComPortNr = cboCom[index]->currentIndex();
    if (v.ComPortNr != 0) {
        if (!PortSettings::ApplyPortSettings(ctx_)) {
            ctx_.port.setPortNumber(0);
            cboCom[index]->setCurrentIndex(0);  // runs this handler again for "keine"/"kein"
        }
    } else {
        ctx_.port.setPortNumber(0);
        ctx_.port.setInputLength(0);
    }
}

void FrmGerTyp::fillSigrokDrivers() {
    if (driversFilled_) return;
    driversFilled_ = true;
    QStringList installed;
    QString error;
    bool ok = false;
    if (driverSource) {
        ok = driverSource(installed, error);
    } else if (SigrokModule* module = loadSigrokModule(error)) {
        installed = module->drivers();
        ok = true;
    }
    const QString current = cboSigrokDriver->currentText();
    const QSignalBlocker block(cboSigrokDriver);
    cboSigrokDriver->clear();
    cboSigrokDriver->addItems(sigrokTemperatureDrivers(installed));
    // A stored driver that is not (or no longer) offered stays to be seen.
    if (!current.isEmpty() && cboSigrokDriver->findText(current) < 0) cboSigrokDriver->insertItem(0, current);
    cboSigrokDriver->setCurrentIndex(current.isEmpty() ? 0 : cboSigrokDriver->findText(current));
    if (!ok) cboSigrokDriver->setToolTip(error);
}

FrmGerTyp::~FrmGerTyp() = default;

QString FrmGerTyp::noChannel() { return tr("keiner"); }

void FrmGerTyp::offerChannels(const QStringList& names) {
    for (int i = 0; i < 2; ++i) {
        QComboBox* c = cboSigrokChannel[i];
        const QString current = c->currentText();
        const QSignalBlocker block(c);
        c->clear();
        c->addItem(i == 0 ? QString() : noChannel());
        c->addItems(names);
        c->setCurrentText(current);
    }
}

void FrmGerTyp::cmdSigrokChannels_Click() {
    SigrokType t;
    t.driver = cboSigrokDriver->currentText().trimmed();
    t.conn = txtSigrokConn->text().trimmed();
    t.serialcomm = txtSigrokSerialcomm->text().trimmed();
    if (t.driver.isEmpty() || t.conn.isEmpty()) {
        lblSigrokChannels->setText(tr("Erst Treiber und Schnittstelle angeben, dann die Kanäle abfragen"));
        return;
    }
    SigrokScanResult known;
    if (measuringChannels && measuringChannels(t.driver, t.conn, known.channels)) {
        channelsAnswered(t, known);
        return;
    }
    QString error;
    SigrokModule* module = sigrokModule ? sigrokModule(error) : loadSigrokModule(error);
    if (!module) {
        lblSigrokChannels->setText(error);
        return;
    }
    if (!scan_) scan_ = std::make_unique<SigrokScan>();
    if (!scan_->start(*module, t, [this, t](SigrokScanResult& r) { channelsAnswered(t, r); })) return;
    cmdSigrokChannels->setEnabled(false);
    lblSigrokChannels->setText(tr("Frage das Messgerät an %1 nach seinen Kanälen …").arg(t.conn));
}

void FrmGerTyp::channelsAnswered(const SigrokType& t, SigrokScanResult& r) {
    cmdSigrokChannels->setEnabled(true);
    r.instrument.reset();   // only asked, not measuring: the port is free again
    if (r.channels.isEmpty()) {
        const QString why = r.failure == SigrokFailure::Port ? tr("Die Schnittstelle %1 gibt es nicht").arg(t.conn)
                            : r.failure == SigrokFailure::Driver
                                ? tr("Der sigrok-Treiber \"%1\" ist nicht installiert").arg(t.driver)
                                : tr("Kein Messgerät (Treiber %1) antwortet an %2").arg(t.driver, t.conn);
        lblSigrokChannels->setText(why + tr("; die Kanäle bleiben, wie sie sind"));
        return;
    }
    offerChannels(r.channels);
    if (cboSigrokChannel[0]->currentText().trimmed().isEmpty()) cboSigrokChannel[0]->setCurrentText(r.channels.first());
    QString text = tr("Das Messgerät hat die Kanäle %1").arg(r.channels.join(QStringLiteral(", ")));
    for (QComboBox* c : cboSigrokChannel) {
        const QString chosen = c->currentText().trimmed();
        if (!chosen.isEmpty() && chosen != noChannel() && !r.channels.contains(chosen)) {
            text += tr("; einen Kanal %1 hat es nicht").arg(chosen);
            break;
        }
    }
    lblSigrokChannels->setText(text);
}

void FrmGerTyp::optSigrok_Click() {
    V& v = ctx_.v;
    fillSigrokDrivers();
    v.GerTyp = PortSettings::TypeSigrok;
    v.GerTypTitel = QStringLiteral("sigrok: ") + cboSigrokDriver->currentText();
    cmdComConfig->setEnabled(false);
    cboCom[0]->setEnabled(false);
    cboCom[1]->setEnabled(false);
    // The instrument's port is libsigrok's: the program's own stays closed.
    v.ComPortNr = 0;
    if (fraSigrok->isHidden()) {
        fraSigrok->show();
        adjustSize();
    }
    if (!PortSettings::ApplySelectedType(ctx_)) return;
    setCaptionRule();
    txtComDaten->setText(txtSigrokSerialcomm->text().isEmpty() ? tr("Vorgabe des Treibers")
                                                                : txtSigrokSerialcomm->text());
}

bool FrmGerTyp::sigrokFromFields(SigrokType& t) {
    auto refuse = [this](const QString& text) {
        ctx_.dialogs.messageBox(MsgIcon::Exclamation, AppTitle, text, MsgButtons::Ok);
        return false;
    };
    t = SigrokType{};
    t.driver = cboSigrokDriver->currentText().trimmed();
    t.conn = txtSigrokConn->text().trimmed();
    t.serialcomm = txtSigrokSerialcomm->text().trimmed();
    if (t.driver.isEmpty()) return refuse(tr("Bitte einen sigrok-Treiber wählen"));
    if (t.conn.isEmpty()) return refuse(tr("Bitte die Schnittstelle des Messgeräts angeben (z. B. /dev/ttyUSB0)"));
    // The fields are joined with ':' when stored: none of them may hold one.
    for (const QString& f : {t.conn, t.serialcomm})
        if (f.contains(QLatin1Char(':')))
            return refuse(tr("\"%1\" darf keinen Doppelpunkt enthalten").arg(f));
    const QString one = cboSigrokChannel[0]->currentText().trimmed();
    const QString two = cboSigrokChannel[1]->currentText().trimmed();
    const bool noTwo = two.isEmpty() || two == noChannel();
    if (one.isEmpty() && !noTwo) return refuse(tr("Kanal 2 braucht einen Kanal 1"));
    if (!one.isEmpty()) {
        QString error;
        const QString text = noTwo ? one : one + QLatin1Char(',') + two;
        if (!parseSigrokChannels(text, t.channels, error)) return refuse(error.section(QStringLiteral(": "), 1));
    }
    return true;
}

void FrmGerTyp::OKButton_Click() {
    if (ctx_.v.GerTyp == PortSettings::TypeSigrok) {
        SigrokType t;
        if (!sigrokFromFields(t)) return;   // the dialog stays open, nothing stored
        ctx_.v.GerTypTitel = QStringLiteral("sigrok: ") + t.driver;
        setCaptionRule();
        if (!PortSettings::ApplyPortSettings(ctx_)) return;
        if (SigrokSettings::write(ctx_.settings, t)) {
            PortSettings::StoreActiveType(ctx_);
        } else {
            ctx_.dialogs.messageBox(MsgIcon::Exclamation, AppTitle,
                                    tr("Die Einstellungen des sigrok-Messgeräts konnten nicht gespeichert werden.") + QLatin1Char('\n') +
                                        ctx_.settings.errorText(),
                                    MsgButtons::Ok);
        }
        accept();
        return;
    }
    if (!PortSettings::ApplyPortSettings(ctx_)) return;  // the dialog stays open, nothing stored
    // A store that cannot be written is told; the settings are in force all the same.
    if (PortSettings::StorePortSettings(ctx_, ctx_.v.GerTyp)) PortSettings::StoreActiveType(ctx_);
    accept();
}

void FrmGerTyp::CancelButton_Click() {
    V& v = ctx_.v;
    v.GerTyp = ctx_.settings.read(Settings::General, Settings::Active, QStringLiteral("0"));
    PortSettings::ReadPortSettings(ctx_, device_);
    PortSettings::ApplyPortSettings(ctx_);
    QDialog::reject();
}

void FrmGerTyp::reject() { CancelButton_Click(); }

void FrmGerTyp::cmdComConfig_Click() {
    FrmConfigScrn dlg(ctx_, device_, txtComDaten, this);
    dlg.exec();
}

void FrmGerTyp::cmdComReset_Click() { receive_.ClearReceive(); }

#include "device/core/PortSettings.h"

#include "base/core/Context.h"
#include "base/core/NumText.h"
#include "base/core/DeviceLink.h"
#include "platform/Dialogs.h"
#include "platform/SerialPort.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>

namespace PortSettings {

QString TypeLabel(int index) {
    switch (index) {
    case 0: return TypeQX9100;
    case 1: return TypeQX8100;
    case 3: return TypeSigrok;
    default: return TypeOther;
    }
}

int TypeIndex(const QString& label) {
    if (label == TypeQX9100) return 0;
    if (label == TypeQX8100) return 1;
    if (label == TypeSigrok) return 3;
    return 2;
}

bool ReadPortSettings(Context& ctx, PortSetup& device) {
    V& v = ctx.v;
    SettingsStore& store = ctx.settings;
    const QString section = v.GerTyp;
    if (section == TypeSigrok) {
        v.ComPortNr = 0;
        return true;
    }
    // Each value is taken over only when its read succeeded.
    auto read = [&](const QString& key, const QString& def, QString& out) {
        out = store.read(section, key, def);
        return store.errorText().isEmpty();
    };
    QString text;
    bool ok = read(Settings::ComPort, QStringLiteral("1"), text);
    if (ok) {
        v.ComPortNr = NumText::RoundEven(NumText::Val(text));
        ok = read(Settings::LineSettings, FixedSettings, text);
    }
    if (ok) {
        v.ComSettings = text;
        ok = read(Settings::RTS, QStringLiteral("0"), text);
    }
    if (ok) {
        v.ComRTS = NumText::Val(text) == -1.0;
        ok = read(Settings::Handshake, QStringLiteral("0"), text);
    }
    if (ok) {
        v.ComHandshake = NumText::RoundEven(NumText::Val(text));
        return true;
    }
    ctx.dialogs.messageBox(MsgIcon::None, AppTitle,
                           QCoreApplication::translate("PortSettings", "Fehler bei Lesen Der RegDaten / ") + store.errorText(), MsgButtons::Ok);
    device.ShowGerTyp();
    return false;
}

QString FailureText(const SerialPort& port) {
    QString text = port.errorText();
    if (port.errorIsPermission())
        text += QCoreApplication::translate("PortSettings", "\nDer Benutzer muss zur Gruppe 'dialout' gehören.");
    return text;
}

void ReportPortFailure(Context& ctx) {
    ctx.dialogs.messageBox(MsgIcon::Exclamation, AppTitle, FailureText(ctx.port), MsgButtons::Ok);
}

bool ApplyPortSettings(Context& ctx) {
    V& v = ctx.v;
    SerialPort& port = ctx.port;
    if (port.isOpen()) port.close();

    if (v.ComPortNr != 0) {
        const bool opened = port.setPortNumber(v.ComPortNr) && port.open();
        if (!opened) {
            ReportPortFailure(ctx);
            port.setPortNumber(0);
            return false;
        }
        port.setInputLength(1);
    } else {
        port.setInputLength(0);
    }

    // The dialog's working values, once set, make up the line settings; otherwise the
    // port gets ComSettings as it stands, so that the port always runs what the
    // variables say (a cancelled dialog restores the type's stored line settings too).
    if (!v.CfgBaud.isEmpty())
        v.ComSettings = v.CfgBaud + QLatin1Char(',') + v.CfgParitaet + QLatin1Char(',') + v.CfgDatenBits +
                        QLatin1Char(',') + v.CfgStopBits;
    if (!port.setSettings(v.ComSettings)) {
        ReportPortFailure(ctx);
        return false;
    }
    if (!port.setHandshake(v.ComHandshake)) {
        ReportPortFailure(ctx);
        return false;
    }
    port.setRts(v.ComRTS);
    return true;
}

bool ApplySelectedType(Context& ctx) {
    V& v = ctx.v;
    SerialPort& port = ctx.port;
    if (port.isOpen()) port.close();
    if (v.ComPortNr == 0) {
        port.setPortNumber(0);
        port.setInputLength(0);
        return true;
    }
    if (!(port.setPortNumber(v.ComPortNr) && port.open())) {
        ReportPortFailure(ctx);
        port.setPortNumber(0);
        return false;
    }
    port.setInputLength(1);
    if (!port.setSettings(v.ComSettings) || !port.setHandshake(v.ComHandshake)) {
        ReportPortFailure(ctx);
        return false;
    }
    port.setRts(v.ComRTS);
    return true;
}

LineFields SplitLineSettings(const QString& settings) {
    LineFields f;
    const int p = int(settings.indexOf(QLatin1Char(','))) + 1;  // counted from 1; 0 = no comma
    // One character from position pos (counted from 1); empty beyond the end.
    auto charAt = [&](int pos) { return pos >= 1 && pos <= settings.size() ? settings.mid(pos - 1, 1) : QString(); };
    if (p > 0) f.baud = NumText::Val(settings.left(p - 1));
    f.parity = charAt(p + 1).toUpper();
    f.dataBits = NumText::Val(charAt(p + 3));
    f.stopBits = NumText::Val(charAt(p + 5));
    return f;
}

bool StorePortSettings(Context& ctx, const QString& section) {
    const V& v = ctx.v;
    SettingsStore& store = ctx.settings;
    const bool ok = store.write(section, Settings::ComPort, NumText::Str(v.ComPortNr)) &&
                    store.write(section, Settings::LineSettings, v.ComSettings) &&
                    store.write(section, Settings::Handshake, NumText::Str(v.ComHandshake)) &&
                    store.write(section, Settings::RTS, v.ComRTS ? QStringLiteral("-1") : QStringLiteral(" 0"));
    if (!ok)
        ctx.dialogs.messageBox(MsgIcon::Exclamation, AppTitle,
                               QCoreApplication::translate("PortSettings", "Die Schnittstellen-Einstellungen konnten nicht gespeichert werden.\n") +
                                   store.errorText(),
                               MsgButtons::Ok);
    return ok;
}

bool StoreActiveType(Context& ctx) {
    if (ctx.settings.write(Settings::General, Settings::Active, ctx.v.GerTyp)) return true;
    ctx.dialogs.messageBox(MsgIcon::Exclamation, AppTitle,
                           QCoreApplication::translate("PortSettings", "Der Messgerätetyp konnte nicht gespeichert werden.\n") + ctx.settings.errorText(),
                           MsgButtons::Ok);
    return false;
}

}  // namespace PortSettings

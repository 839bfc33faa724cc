#include "app/forms/LiveStart.h"

#include "platform/Dialogs.h"
#include "platform/SettingsStore.h"

namespace {

// "--name WERT" or "--name=WERT"; false when the option stands last without a value.
bool option(const QStringList& args, const QString& name, QString& wert, bool& gegeben) {
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == name) {
            gegeben = true;
            if (i + 1 >= args.size()) return false;
            wert = args[i + 1];
        } else if (args[i].startsWith(name + QLatin1Char('='))) {
            gegeben = true;
            wert = args[i].mid(name.size() + 1);
        }
    }
    return true;
}

}  // namespace

bool LiveAngaben(const QStringList& args, SettingsStore& settings, QString& listen, QString& tokenDatei, QString& fehler) {
    bool hatListen = false, hatToken = false;
    const QString optListen = QStringLiteral("--listen"), optToken = QStringLiteral("--listen-token-file");
    for (const QString& name : {optListen, optToken}) {
        if (!option(args, name, name == optListen ? listen : tokenDatei, name == optListen ? hatListen : hatToken)) {
            fehler = QStringLiteral("Zur Option %1 fehlt der Wert").arg(name);
            return false;
        }
    }
    if (!hatListen) {
        listen = settings.read(Netz::Abschnitt, Netz::Listen, QString()).trimmed();
        if (!hatToken) tokenDatei = settings.read(Netz::Abschnitt, Netz::TokenDatei, QString()).trimmed();
    }
    return true;
}

std::unique_ptr<LiveDienst> StarteLiveDienst(const QStringList& args, SettingsStore& settings, Dialogs& dialogs,
                                             const V& v) {
    QString listen, tokenDatei, fehler;
    LiveEinstellung e;
    if (LiveAngaben(args, settings, listen, tokenDatei, fehler) && LiesLiveEinstellung(listen, tokenDatei, e, fehler)) {
        if (!e.an) return nullptr;
        auto dienst = std::make_unique<LiveDienst>(v, e);
        if (dienst->starten(fehler)) return dienst;
    }
    dialogs.messageBox(MsgIcon::Exclamation, AppTitle, fehler, MsgButtons::Ok);
    return nullptr;
}

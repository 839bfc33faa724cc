#include "app/forms/LiveStart.h"

#include "base/core/Messages.h"
#include "platform/Dialogs.h"
#include "platform/SettingsStore.h"

void LiveAngaben(const ProgramOptions& opt, SettingsStore& settings, QString& listen, QString& tokenDatei) {
    listen = opt.listen;
    tokenDatei = opt.listenToken;
    if (opt.hatListen) return;
    listen = settings.read(Netz::Abschnitt, Netz::Listen, QString()).trimmed();
    if (!opt.hatListenToken) tokenDatei = settings.read(Netz::Abschnitt, Netz::TokenDatei, QString()).trimmed();
}

std::unique_ptr<LiveService> startLiveService(const ProgramOptions& opt, SettingsStore& settings, Dialogs& dialogs,
                                             Messages& msg, const V& v, Clock& clock) {
    QString listen, tokenDatei, fehler;
    LiveAngaben(opt, settings, listen, tokenDatei);
    LiveEinstellung e;
    if (LiesLiveEinstellung(listen, tokenDatei, e, fehler)) {
        if (!e.an) return nullptr;
        auto dienst = std::make_unique<LiveService>(v, clock, e);
        if (dienst->starten(fehler)) {
            const QString warning = NetworkWarning(e, dienst->adresse());
            if (!warning.isEmpty()) {
                msg.SetStatus(QStringLiteral(" Fernanzeige ohne Schlüssel im Netz offen: ") + dienst->adresse());
                dialogs.messageBox(MsgIcon::Exclamation, AppTitle, warning, MsgButtons::Ok);
            }
            return dienst;
        }
    }
    dialogs.messageBox(MsgIcon::Exclamation, AppTitle, fehler, MsgButtons::Ok);
    return nullptr;
}

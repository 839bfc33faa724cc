#include "app/forms/LiveStart.h"

#include "base/core/Messages.h"
#include "live/core/LiveModuleLoader.h"
#include "live/core/NetworkSettings.h"
#include "platform/Dialogs.h"
#include "platform/SettingsStore.h"

void LiveAngaben(const ProgramOptions& opt, SettingsStore& settings, QString& listen, QString& tokenDatei) {
    listen = opt.listen;
    tokenDatei = opt.listenToken;
    if (opt.hatListen) return;
    listen = settings.read(Netz::Abschnitt, Netz::Listen, QString()).trimmed();
    if (!opt.hatListenToken) tokenDatei = settings.read(Netz::Abschnitt, Netz::TokenDatei, QString()).trimmed();
}

std::unique_ptr<LiveServer> startLiveService(const ProgramOptions& opt, SettingsStore& settings, Dialogs& dialogs,
                                             Messages& msg, const V& v, Clock& clock) {
    QString listen, tokenDatei, fehler;
    LiveAngaben(opt, settings, listen, tokenDatei);
    if (!listenGiven(listen, tokenDatei)) return nullptr;
    if (LiveModule* modul = loadLiveModule(fehler)) {
        bool an = false;
        if (modul->checkListen(listen, tokenDatei, an, fehler)) {
            if (!an) return nullptr;
            if (auto dienst = modul->startServer(v, clock, listen, tokenDatei, fehler)) {
                const QString warning = dienst->warning();
                if (!warning.isEmpty()) {
                    msg.SetStatus(QStringLiteral(" Fernanzeige ohne Schlüssel im Netz offen: ") + dienst->address());
                    dialogs.messageBox(MsgIcon::Exclamation, AppTitle, warning, MsgButtons::Ok);
                }
                return dienst;
            }
        }
    }
    if (!fehler.isEmpty()) dialogs.messageBox(MsgIcon::Exclamation, AppTitle, fehler, MsgButtons::Ok);
    return nullptr;
}

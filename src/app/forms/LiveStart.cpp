#include "app/forms/LiveStart.h"

#include "base/core/Messages.h"
#include "live/core/LiveModuleLoader.h"
#include "live/core/NetworkSettings.h"
#include "platform/Dialogs.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>

void LiveDetails(const ProgramOptions& opt, SettingsStore& settings, QString& listen, QString& tokenFile) {
    listen = opt.listen;
    tokenFile = opt.listenToken;
    if (opt.hasListen) return;
    listen = settings.read(Network::Section, Network::Listen, QString()).trimmed();
    if (!opt.hasListenToken) tokenFile = settings.read(Network::Section, Network::TokenFile, QString()).trimmed();
}

std::unique_ptr<LiveServer> startLiveService(const ProgramOptions& opt, SettingsStore& settings, Dialogs& dialogs,
                                             Messages& msg, const V& v, Clock& clock) {
    QString listen, tokenFile, error;
    LiveDetails(opt, settings, listen, tokenFile);
    if (!listenGiven(listen, tokenFile)) return nullptr;
    if (LiveModule* module = loadLiveModule(error)) {
        bool enabled = false;
        if (module->checkListen(listen, tokenFile, enabled, error)) {
            if (!enabled) return nullptr;
            if (auto service = module->startServer(v, clock, listen, tokenFile, error)) {
                const QString warning = service->warning();
                if (!warning.isEmpty()) {
                    msg.SetStatus(QCoreApplication::translate("LiveStart", " Fernanzeige ohne Schlüssel im Netz offen: ") + service->address());
                    dialogs.messageBox(MsgIcon::Exclamation, AppTitle, warning, MsgButtons::Ok);
                }
                return service;
            }
        }
    }
    if (!error.isEmpty()) dialogs.messageBox(MsgIcon::Exclamation, AppTitle, error, MsgButtons::Ok);
    return nullptr;
}

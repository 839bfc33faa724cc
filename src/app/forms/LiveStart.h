#pragma once
// The program's live service: --listen and --listen-token-file from the command line, else
// the keys Listen and ListenTokenFile of the settings store's section [Netz] (so a start
// from the desktop menu serves too). The service comes from the network module, loaded only
// then (live/core/LiveModule.h). A bad value, an address in use or a missing module is shown
// once in a message box; the program then runs on without the service. A service open to
// the network without a token is said once in a message box and in the status line.

#include "app/core/ProgramOptions.h"
#include "live/core/LiveModule.h"

#include <memory>

class Clock;
class Dialogs;
class Messages;
class SettingsStore;
struct V;

// The two texts as typed: each from the command line when given there, else from [Netz]
// (the token file from [Netz] only when --listen did not come from the command line).
void LiveDetails(const ProgramOptions& opt, SettingsStore& settings, QString& listen, QString& tokenFile);

// The service started on clock, or null (no --listen anywhere, or the message was shown).
std::unique_ptr<LiveServer> startLiveService(const ProgramOptions& opt, SettingsStore& settings, Dialogs& dialogs,
                                             Messages& msg, const V& v, Clock& clock);

#pragma once
// The program's live service: --listen and --listen-token-file from the command line, else
// the keys Listen and ListenTokenFile of the settings store's section [Netz] (so a start
// from the desktop menu serves too). A bad value or an address in use is shown once in a
// message box; the program then runs on without the service.

#include "live/LiveDienst.h"

#include <QStringList>
#include <memory>

class Dialogs;
class SettingsStore;
struct V;

// The two texts as typed, the command line before the settings store; false with a German
// message when the command line names --listen or --listen-token-file without a value.
bool LiveAngaben(const QStringList& args, SettingsStore& settings, QString& listen, QString& tokenDatei, QString& fehler);

// The service started, or null (no --listen anywhere, or the message was shown).
std::unique_ptr<LiveDienst> StarteLiveDienst(const QStringList& args, SettingsStore& settings, Dialogs& dialogs,
                                             const V& v);

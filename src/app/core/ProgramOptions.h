#pragma once
// The program's command line, read in this one place before the window system is
// touched, so that --help and --version answer without a display:
//
//     tkv [--help] [--version] [--listen [ADDR:]PORT] [--listen-token-file PATH] [MESSREIHE]
//
// Qt's own options (-platform, -style, -geometry, ...) are accepted here and left to Qt.

#include "app/core/UiLanguage.h"
#include "live/MqttSettings.h"

#include <QString>
#include <QStringList>

struct ProgramOptions {
    QString series;         // the series opened after start-up, as an absolute path; empty: none
    bool help = false;      // --help
    bool version = false;   // --version
    // --listen [ADDR:]PORT and --listen-token-file PATH of the live service, as typed; when
    // not given, the settings store's section [Netz] counts.
    QString listen, listenToken;
    bool hasListen = false, hasListenToken = false;
    MqttDetails mqtt;       // --mqtt and its options, texts unchecked
};

struct ProgramOptionsResult {
    ProgramOptions opt;
    QString error;          // German message when the line cannot be used
    bool ok() const { return error.isEmpty(); }
};

// args without the program name; a relative path is taken from `folder` (the current
// folder at start, before the program makes its own folder the current one).
ProgramOptionsResult ParseProgramOptions(const QStringList& args, const QString& folder);

// The usage text printed by --help, in German or English (as the locale prefers).
QString ProgramUsage(UiLanguage language = PreferredUiLanguage());

// The series a command-line argument names: an existing file as it is, else the base name
// of an existing header or values file (any letter case of the extension), else the path
// as given, so that opening it names the fault.
QString SeriesFromArgument(const QString& arg, const QString& folder);

// Exit codes of the program.
namespace ProgramExit {
constexpr int Ok = 0;
constexpr int Arguments = 2;   // an unknown option or more than one series
}  // namespace ProgramExit

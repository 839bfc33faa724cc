#pragma once
// The program's command line, read in this one place before the window system is
// touched, so that --help and --version answer without a display:
//
//     tkv [--help] [--version] [--listen [ADDR:]PORT] [--listen-token-file PATH] [MESSREIHE]
//
// Qt's own options (-platform, -style, -geometry, ...) are accepted here and left to Qt.

#include "live/MqttEinstellungen.h"

#include <QString>
#include <QStringList>

struct ProgramOptions {
    QString serie;          // the series opened after start-up, as an absolute path; empty: none
    bool hilfe = false;     // --help
    bool version = false;   // --version
    // --listen [ADDR:]PORT and --listen-token-file PATH of the live service, as typed; when
    // not given, the settings store's section [Netz] counts.
    QString listen, listenToken;
    bool hatListen = false, hatListenToken = false;
    MqttAngaben mqtt;       // --mqtt and its options, texts unchecked
};

struct ProgramOptionsResult {
    ProgramOptions opt;
    QString fehler;         // German message when the line cannot be used
    bool ok() const { return fehler.isEmpty(); }
};

// args without the program name; a relative path is taken from `ordner` (the current
// folder at start, before the program makes its own folder the current one).
ProgramOptionsResult ParseProgramOptions(const QStringList& args, const QString& ordner);

// The usage text (German) printed by --help.
QString ProgramUsage();

// The series a command-line argument names: an existing file as it is, else the base name
// of an existing header or values file (any letter case of the extension), else the path
// as given, so that opening it names the fault.
QString SerieAusArgument(const QString& arg, const QString& ordner);

// Exit codes of the program.
namespace ProgramExit {
constexpr int Ok = 0;
constexpr int Argumente = 2;   // an unknown option or more than one series
}  // namespace ProgramExit

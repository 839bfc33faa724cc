#pragma once
// The command line of tkv-record: what to record where, and the overrides of the series'
// parameters. DecodedRecord the line only collects texts; the ranges are checked later by the
// parameter checks of the program (RecordParts.h), so both speak the same messages.

#include "app/core/UiLanguage.h"
#include "live/MqttSettings.h"

#include <QString>
#include <QStringList>

struct RecordOptions {
    QString series;         // HED, DAT or base name
    QString interval;       // --interval S (text as typed; empty = from the header)
    QString count;          // --count N
    QString start;          // --start now|HH:MM|YYYY-MM-DDTHH:MM
    QString port;           // --port DEVICE
    int com = 0;            // --com N (0 = not given)
    QString type;           // --type NAME
    QString sigrok;         // --sigrok DRIVER:conn=PORT[:serialcomm=…]: an instrument libsigrok decodes
    QString channels;       // --channels A[,B]: its channels for Kanal 1 and Kanal 2
    double waitPort = 0;    // --wait-port S (0 = for ever)
    QString timeout;        // --timeout MS (download)
    bool download = false;  // --download
    bool overwrite = false;       // --overwrite: the values of an existing series may be emptied
    bool quiet = false;     // --quiet: no line per measurement
    bool help = false;      // --help
    QString listen;         // --listen [ADDR:]PORT: the live service (src/live)
    QString listenToken;    // --listen-token-file PATH
    double linger = 30;     // --listen-linger S: the service shows the end this long (0 = exit at once)
    MqttDetails mqtt;       // --mqtt and its options, texts unchecked
};

struct OptionsResult {
    RecordOptions opt;
    QString error;          // German message when the line cannot be used
    bool ok() const { return error.isEmpty(); }
};

OptionsResult ParseRecordOptions(const QStringList& args);   // args without the program name

// The usage text printed by --help, in German or English (as the locale prefers).
QString RecordUsage(UiLanguage language = PreferredUiLanguage());

// Exit codes of tkv-record.
namespace RecordExit {
constexpr int Ok = 0;             // run ended normally, by its stop condition, or by SIGINT/SIGTERM
constexpr int Arguments = 2;      // bad arguments or an unusable series path
constexpr int NoPort = 3;         // the port did not open within --wait-port
constexpr int WriteError = 4;     // the values file (or header) could not be written
constexpr int Module = 5;         // a module the options need (network: --listen, --mqtt; sigrok: --sigrok)
                                  // is missing or unusable
}  // namespace RecordExit

#include "app/core/ProgramOptions.h"

#include "base/core/CommandLine.h"
#include "base/core/OptionTexts.h"
#include "files/core/BaseName.h"
#include "live/MqttOptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Single-dash words are whole option names, as Qt's own options are written ("-style").
CommandLine commandLine() {
    std::vector<Option> options = {
        {{"h", "help"}, {}, "dieser Text"},
        {{"version"}, {}, "die Programmversion ausgeben"},
        {{"listen"}, QStringLiteral("[ADRESSE:]PORT"), "Fernanzeige über HTTP (Seite, Metriken, Zustand); ohne Adresse\nnur für diesen Rechner (127.0.0.1)"},
        {{"listen-token-file"}, QStringLiteral("DATEI"), "jede Anfrage an die Fernanzeige braucht den Schlüssel aus DATEI"},
    };
    mqttOptionsAdded(options);
    // Qt's own options: taken by the application object from the same command line.
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                             "qwindowicon", "qwindowtitle", "geometry", "title", "icon", "display", "name",
                             "session", "style", "stylesheet", "qmljsdebugger"})
        options.push_back({{name}, QStringLiteral("WERT"), {}, true});
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"})
        options.push_back({{name}, {}, {}, true});
    return CommandLine(std::move(options), QCommandLineParser::ParseAsLongOptions);
}

}  // namespace

QString ProgramUsage(UiLanguage language) {
    if (language == UiLanguage::English) {
        CommandLine cl = commandLine();
        cl.translate(OptionTexts::tkvEnglish);
        return QStringLiteral(
                   "Usage: tkv [options] [SERIES]\n"
                   "Record, view and archive temperature curves of two-channel thermometers.\n"
                   "SERIES (a HED or DAT file or the name without extension) is opened after the\n"
                   "start as with \"File / Open\".\n"
                   "\n") +
               cl.usageLines(16) +
               QStringLiteral(
                   "\n"
                   "Qt's own options (e.g. -platform, -style, -geometry) apply too.\n"
                   "Exit status: 0 program ended, 2 wrong arguments.\n");
    }
    return QStringLiteral(
               "Aufruf: tkv [Optionen] [MESSREIHE]\n"
               "Temperaturkurven von Zweikanal-Thermometern aufzeichnen, ansehen und archivieren.\n"
               "MESSREIHE (HED-, DAT-Datei oder Basisname) wird nach dem Start geöffnet wie mit\n"
               "\"Datei / Öffnen\".\n"
               "\n") +
           commandLine().usageLines(16) +
           QStringLiteral(
               "\n"
               "Die Optionen von Qt (z. B. -platform, -style, -geometry) gelten auch.\n"
               "Rückgabewerte: 0 Programm beendet, 2 falsche Angaben.\n");
}

QString SeriesFromArgument(const QString& arg, const QString& folder) {
    const QString path = QDir::cleanPath(QDir(folder).absoluteFilePath(arg));
    if (QFileInfo(path).isFile()) return path;
    for (const QString& ext : {QStringLiteral("HED"), QStringLiteral("DAT")})
        if (const QString found = BaseName::Find(path + QLatin1Char('.'), ext); !found.isEmpty()) return found;
    return path;
}

ProgramOptionsResult ParseProgramOptions(const QStringList& args, const QString& folder) {
    ProgramOptionsResult r;
    CommandLine cl = commandLine();
    if (!cl.parse(args)) {
        r.error = cl.errorText();
        return r;
    }
    r.opt.help = cl.isSet(QStringLiteral("help"));
    r.opt.version = cl.isSet(QStringLiteral("version"));
    r.opt.hasListen = cl.isSet(QStringLiteral("listen"));
    r.opt.listen = cl.value(QStringLiteral("listen"));
    r.opt.hasListenToken = cl.isSet(QStringLiteral("listen-token-file"));
    r.opt.listenToken = cl.value(QStringLiteral("listen-token-file"));
    r.opt.mqtt = mqttDetailsFrom(cl);
    QStringList free = cl.positional();
    free.removeAll(QString());   // an empty argument names nothing, like a cancelled dialog
    if (free.size() > 1) r.error = QCoreApplication::translate("ProgramOptions", "Nur eine Messreihe angeben");
    else if (!free.isEmpty()) r.opt.series = SeriesFromArgument(free.first(), folder);
    return r;
}

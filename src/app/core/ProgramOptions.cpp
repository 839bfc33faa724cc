#include "app/core/ProgramOptions.h"

#include "base/core/CommandLine.h"
#include "files/core/BaseName.h"
#include "live/MqttOptionen.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Single-dash words are whole option names, as Qt's own options are written ("-style").
CommandLine befehlszeile() {
    std::vector<Option> optionen = {
        {{"h", "help"}, {}, "dieser Text"},
        {{"version"}, {}, "die Programmversion ausgeben"},
        {{"listen"}, QStringLiteral("[ADRESSE:]PORT"), "Fernanzeige über HTTP (Seite, Metriken, Zustand); ohne Adresse\nnur für diesen Rechner (127.0.0.1)"},
        {{"listen-token-file"}, QStringLiteral("DATEI"), "jede Anfrage an die Fernanzeige braucht den Schlüssel aus DATEI"},
    };
    mqttOptionenDazu(optionen);
    // Qt's own options: taken by the application object from the same command line.
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                             "qwindowicon", "qwindowtitle", "geometry", "title", "icon", "display", "name",
                             "session", "style", "stylesheet", "qmljsdebugger"})
        optionen.push_back({{name}, QStringLiteral("WERT"), {}, true});
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"})
        optionen.push_back({{name}, {}, {}, true});
    return CommandLine(std::move(optionen), QCommandLineParser::ParseAsLongOptions);
}

}  // namespace

QString ProgramUsage() {
    return QStringLiteral(
               "Aufruf: tkv [Optionen] [MESSREIHE]\n"
               "Temperaturkurven von Zweikanal-Thermometern aufzeichnen, ansehen und archivieren.\n"
               "MESSREIHE (HED-, DAT-Datei oder Basisname) wird nach dem Start geöffnet wie mit\n"
               "\"Datei / Öffnen\".\n"
               "\n") +
           befehlszeile().usageLines(16) +
           QStringLiteral(
               "\n"
               "Die Optionen von Qt (z. B. -platform, -style, -geometry) gelten auch.\n"
               "Rückgabewerte: 0 Programm beendet, 2 falsche Angaben.\n");
}

QString SerieAusArgument(const QString& arg, const QString& ordner) {
    const QString pfad = QDir::cleanPath(QDir(ordner).absoluteFilePath(arg));
    if (QFileInfo(pfad).isFile()) return pfad;
    for (const QString& ext : {QStringLiteral("HED"), QStringLiteral("DAT")})
        if (const QString gefunden = BaseName::Finde(pfad + QLatin1Char('.'), ext); !gefunden.isEmpty()) return gefunden;
    return pfad;
}

ProgramOptionsResult ParseProgramOptions(const QStringList& args, const QString& ordner) {
    ProgramOptionsResult r;
    CommandLine cl = befehlszeile();
    if (!cl.parse(args)) {
        r.fehler = cl.fehlerText();
        return r;
    }
    r.opt.hilfe = cl.isSet(QStringLiteral("help"));
    r.opt.version = cl.isSet(QStringLiteral("version"));
    r.opt.hatListen = cl.isSet(QStringLiteral("listen"));
    r.opt.listen = cl.value(QStringLiteral("listen"));
    r.opt.hatListenToken = cl.isSet(QStringLiteral("listen-token-file"));
    r.opt.listenToken = cl.value(QStringLiteral("listen-token-file"));
    r.opt.mqtt = mqttAngabenAus(cl);
    QStringList frei = cl.positional();
    frei.removeAll(QString());   // an empty argument names nothing, like a cancelled dialog
    if (frei.size() > 1) r.fehler = QStringLiteral("Nur eine Messreihe angeben");
    else if (!frei.isEmpty()) r.opt.serie = SerieAusArgument(frei.first(), ordner);
    return r;
}

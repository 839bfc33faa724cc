#include "RecordOptions.h"

#include "base/core/CommandLine.h"
#include "base/core/OptionTexts.h"
#include "device/core/PortSettings.h"
#include "device/core/SigrokType.h"
#include "live/MqttOptions.h"

#include <QCoreApplication>

namespace {

bool digit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// A plain decimal number: an optional sign, digits with at most one point, at least one
// digit ("12", "-3.", "+.5"). Checked by hand: a regular expression would bring PCRE2
// and its JIT into memory for this one check.
bool isNumber(const QString& s) {
    int i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) ++i;
    int digits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (digit(s[i])) ++digits;
        else if (s[i] == QLatin1Char('.') && !point) point = true;
        else return false;
    }
    return digits > 0;
}

// The options in the order of the usage text.
CommandLine commandLine() {
    std::vector<Option> options = {
        {{"interval"}, "S", "Intervallzeit in Sekunden (0.1 bis 32000)"},
        {{"count"}, "N", "Anzahl Messwerte (1 bis 10000)"},
        {{"start"}, "now|HH:MM|JJJJ-MM-TTTHH:MM", "Start sofort oder zur Start-Zeit (ohne Angabe: Start-Zeit der Messreihe)"},
        {{"port"}, "GERÄT", "serielle Schnittstelle, z. B. /dev/ttyUSB0"},
        {{"com"}, "N", "Schnittstelle Com N wie im Programm eingestellt"},
        {{"type"}, "NAME", "Messgerätetyp (QX9100/9200, QX8100/8200, sonstiges Messgerät)", false,
         {PortSettings::TypeLabel(0), PortSettings::TypeLabel(1), PortSettings::TypeLabel(2)}},
        {{"sigrok"}, "TREIBER:conn=GERÄT[:serialcomm=…]", "ein anderes Messgerät über libsigrok, z. B.\n"
                                                          "peaktech-3330:conn=/dev/ttyUSB0 (statt --type und --port)"},
        {{"channels"}, "K1[,K2]", "die Kanäle des sigrok-Messgeräts für Kanal 1 und Kanal 2, z. B. T1,T3\n"
                                  "(ohne Angabe: sein erster Kanal)"},
        {{"wait-port"}, "S", "höchstens S Sekunden auf die Schnittstelle warten (0 = immer)"},
        {{"overwrite"}, {}, "vorhandene Messwerte der Messreihe löschen"},
        {{"download"}, {}, "Messwertspeicher des Messgeräts übertragen statt messen"},
        {{"timeout"}, "MS", "Ende der Übertragung MS ms nach dem letzten Wert (0 bis 65000)"},
        {{"quiet"}, {}, "keine Zeile je Messung auf der Standardausgabe"},
        {{"listen"}, "[ADRESSE:]PORT", "Fernanzeige über HTTP (Seite, Metriken, Zustand); ohne Adresse\nnur für diesen Rechner (127.0.0.1)"},
        {{"listen-token-file"}, "DATEI", "jede Anfrage an die Fernanzeige braucht den Schlüssel aus DATEI"},
        {{"listen-linger"}, "S", "die Fernanzeige zeigt das Ende der Messung noch S Sekunden\n(Vorgabe 30, 0 = sofort beenden)"},
    };
    mqttOptionsAdded(options);
    options.push_back({{"h", "help"}, {}, "dieser Text"});
    return CommandLine(std::move(options));
}

}  // namespace

QString RecordUsage(UiLanguage language) {
    if (language == UiLanguage::English) {
        CommandLine cl = commandLine();
        cl.translate(OptionTexts::tkvRecordEnglish);
        return QStringLiteral(
                   "Usage: tkv-record [options] SERIES\n"
                   "Records a series without a screen (SERIES: a HED or DAT file or the name without\n"
                   "extension; a new series is created as with \"New\").\n"
                   "\n") +
               cl.usageLines(24) +
               QStringLiteral(
                   "\n"
                   "Exit status: 0 run ended, 2 wrong arguments, 3 port not opened,\n"
                   "4 readings could not be written, 5 network module for --listen/--mqtt missing.\n");
    }
    return QStringLiteral(
               "Aufruf: tkv-record [Optionen] MESSREIHE\n"
               "Zeichnet eine Messreihe ohne Bildschirm auf (MESSREIHE: HED-, DAT-Datei oder Basisname;\n"
               "eine neue Messreihe wird wie mit \"Neu\" angelegt).\n"
               "\n") +
           commandLine().usageLines(24) +
           QStringLiteral(
               "\n"
               "Rückgabewerte: 0 Messung beendet, 2 falsche Angaben, 3 Schnittstelle nicht geöffnet,\n"
               "4 Messwerte konnten nicht geschrieben werden, 5 Netzmodul für --listen/--mqtt fehlt.\n");
}

OptionsResult ParseRecordOptions(const QStringList& args) {
    OptionsResult r;
    RecordOptions& o = r.opt;
    CommandLine cl = commandLine();
    const bool readBack = cl.parse(args);
    o.help = cl.isSet(QStringLiteral("help"));    // --help is answered whatever else the line holds
    if (!readBack) {
        r.error = cl.errorText();
        return r;
    }
    // The first fault found is the message. Only the form of the numbers is checked here
    // (of every value given); their ranges are checked with the series' parameters.
    auto report = [&](const QString& text) {
        if (r.error.isEmpty()) r.error = text;
    };
    auto number = [&](const char* name, QString& target, const char* message) {
        for (const QString& t : cl.values(QLatin1String(name)))
            if (!isNumber(t)) report(QCoreApplication::translate("TkvRecord", message));
        target = cl.value(QLatin1String(name));
    };
    number("interval", o.interval, QT_TRANSLATE_NOOP("TkvRecord", "Die Intervallzeit darf zw. 0.1 und 32000 sek liegen"));
    number("count", o.count, QT_TRANSLATE_NOOP("TkvRecord", "Die Anzahl der Messwerte darf zw. 1 und 10000 liegen"));
    number("timeout", o.timeout, QT_TRANSLATE_NOOP("TkvRecord", "Der TimeOut darf zw. 0 und 65000 ms liegen"));
    o.start = cl.value(QStringLiteral("start"));
    o.port = cl.value(QStringLiteral("port"));
    o.type = cl.value(QStringLiteral("type"));
    o.download = cl.isSet(QStringLiteral("download"));
    o.overwrite = cl.isSet(QStringLiteral("overwrite"));
    o.quiet = cl.isSet(QStringLiteral("quiet"));
    o.sigrok = cl.value(QStringLiteral("sigrok"));
    o.channels = cl.value(QStringLiteral("channels"));
    o.listen = cl.value(QStringLiteral("listen"));
    o.listenToken = cl.value(QStringLiteral("listen-token-file"));
    o.mqtt = mqttDetailsFrom(cl);
    if (cl.isSet(QStringLiteral("port")) && o.port.isEmpty()) report(QCoreApplication::translate("TkvRecord", "Keine Schnittstelle angegeben"));
    bool ok = true;
    if (const QString t = cl.value(QStringLiteral("com")); cl.isSet(QStringLiteral("com"))) {
        o.com = t.toInt(&ok);
        if (!ok || o.com < 1 || o.com > 99) report(QCoreApplication::translate("TkvRecord", "Com-Nummer nicht korrekt: %1").arg(t));
    }
    if (const QString t = cl.value(QStringLiteral("wait-port")); cl.isSet(QStringLiteral("wait-port"))) {
        o.waitPort = t.toDouble(&ok);
        if (!ok || o.waitPort < 0) report(QCoreApplication::translate("TkvRecord", "Wartezeit nicht korrekt: %1").arg(t));
    }
    if (const QString t = cl.value(QStringLiteral("listen-linger")); cl.isSet(QStringLiteral("listen-linger"))) {
        o.linger = t.toDouble(&ok);
        if (!ok || !isNumber(t) || o.linger < 0 || o.linger > 86400)
            report(QCoreApplication::translate("TkvRecord", "Nachlaufzeit der Fernanzeige nicht korrekt (0 bis 86400 s): %1").arg(t));
    }
    if (cl.isSet(QStringLiteral("sigrok"))) {
        SigrokType t;
        QString error;
        if (!parseSigrokType(o.sigrok, t, error)) report(error);
        else if (!o.type.isEmpty() || !o.port.isEmpty() || o.com != 0)
            report(QCoreApplication::translate("TkvRecord", "--sigrok nennt Messgerät und Schnittstelle selbst (ohne --type, --port, --com)"));
        else if (o.download)
            report(QCoreApplication::translate("TkvRecord", "Den Messwertspeicher übertragen nur die Messgeräte QX9100/9200 und QX8100/8200, "
                                 "nicht die über sigrok (--download)"));
        QStringList channels;
        if (cl.isSet(QStringLiteral("channels")) && !parseSigrokChannels(o.channels, channels, error)) report(error);
    } else if (cl.isSet(QStringLiteral("channels"))) {
        report(QCoreApplication::translate("TkvRecord", "--channels gilt nur mit --sigrok"));
    }
    if (!r.ok() || o.help) return r;
    const QStringList free = cl.positional();
    if (!o.port.isEmpty() && o.com != 0) {
        r.error = QCoreApplication::translate("TkvRecord", "--port und --com schließen sich aus");
    } else if (free.isEmpty()) {
        r.error = QCoreApplication::translate("TkvRecord", "Keine Messreihe angegeben");
    } else if (free.size() > 1) {
        r.error = QCoreApplication::translate("TkvRecord", "Nur eine Messreihe angeben");
    } else {
        o.series = free.first();
    }
    return r;
}

#include "RecordOptions.h"

#include "base/core/CommandLine.h"
#include "device/core/PortSettings.h"
#include "device/core/SigrokType.h"
#include "live/MqttOptionen.h"

namespace {

bool ziffer(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// A plain decimal number: an optional sign, digits with at most one point, at least one
// digit ("12", "-3.", "+.5"). Checked by hand: a regular expression would bring PCRE2
// and its JIT into memory for this one check.
bool istZahl(const QString& s) {
    int i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) ++i;
    int ziffern = 0;
    bool punkt = false;
    for (; i < s.size(); ++i) {
        if (ziffer(s[i])) ++ziffern;
        else if (s[i] == QLatin1Char('.') && !punkt) punkt = true;
        else return false;
    }
    return ziffern > 0;
}

// The options in the order of the usage text.
CommandLine befehlszeile() {
    std::vector<Option> optionen = {
        {{"interval"}, "S", "Intervallzeit in Sekunden (0.1 bis 32000)"},
        {{"count"}, "N", "Anzahl Messwerte (1 bis 10000)"},
        {{"start"}, "now|HH:MM|JJJJ-MM-TTTHH:MM", "Start sofort oder zur Start-Zeit (ohne Angabe: Start-Zeit der Messreihe)"},
        {{"port"}, "GERÄT", "serielle Schnittstelle, z. B. /dev/ttyUSB0"},
        {{"com"}, "N", "Schnittstelle Com N wie im Programm eingestellt"},
        {{"type"}, "NAME", "Messgerätetyp (QX9100/9200, QX8100/8200, sonstiges Messgerät)", false,
         {PortSettings::TypLabel(0), PortSettings::TypLabel(1), PortSettings::TypLabel(2)}},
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
    mqttOptionenDazu(optionen);
    optionen.push_back({{"h", "help"}, {}, "dieser Text"});
    return CommandLine(std::move(optionen));
}

}  // namespace

QString RecordUsage() {
    return QStringLiteral(
               "Aufruf: tkv-record [Optionen] MESSREIHE\n"
               "Zeichnet eine Messreihe ohne Bildschirm auf (MESSREIHE: HED-, DAT-Datei oder Basisname;\n"
               "eine neue Messreihe wird wie mit \"Neu\" angelegt).\n"
               "\n") +
           befehlszeile().usageLines(24) +
           QStringLiteral(
               "\n"
               "Rückgabewerte: 0 Messung beendet, 2 falsche Angaben, 3 Schnittstelle nicht geöffnet,\n"
               "4 Messwerte konnten nicht geschrieben werden, 5 Netzmodul für --listen/--mqtt fehlt.\n");
}

OptionsResult ParseRecordOptions(const QStringList& args) {
    OptionsResult r;
    RecordOptions& o = r.opt;
    CommandLine cl = befehlszeile();
    const bool gelesen = cl.parse(args);
    o.hilfe = cl.isSet(QStringLiteral("help"));   // --help is answered whatever else the line holds
    if (!gelesen) {
        r.fehler = cl.fehlerText();
        return r;
    }
    // The first fault found is the message. Only the form of the numbers is checked here
    // (of every value given); their ranges are checked with the series' parameters.
    auto melde = [&](const QString& text) {
        if (r.fehler.isEmpty()) r.fehler = text;
    };
    auto zahl = [&](const char* name, QString& ziel, const char* meldung) {
        for (const QString& t : cl.values(QLatin1String(name)))
            if (!istZahl(t)) melde(QString::fromUtf8(meldung));
        ziel = cl.value(QLatin1String(name));
    };
    zahl("interval", o.intervall, "Die Intervallzeit darf zw. 0.1 und 32000 sek liegen");
    zahl("count", o.anzahl, "Die Anzahl der Messwerte darf zw. 1 und 10000 liegen");
    zahl("timeout", o.timeout, "Der TimeOut darf zw. 0 und 65000 ms liegen");
    o.start = cl.value(QStringLiteral("start"));
    o.port = cl.value(QStringLiteral("port"));
    o.typ = cl.value(QStringLiteral("type"));
    o.download = cl.isSet(QStringLiteral("download"));
    o.ueberschreiben = cl.isSet(QStringLiteral("overwrite"));
    o.quiet = cl.isSet(QStringLiteral("quiet"));
    o.sigrok = cl.value(QStringLiteral("sigrok"));
    o.kanaele = cl.value(QStringLiteral("channels"));
    o.listen = cl.value(QStringLiteral("listen"));
    o.listenToken = cl.value(QStringLiteral("listen-token-file"));
    o.mqtt = mqttAngabenAus(cl);
    if (cl.isSet(QStringLiteral("port")) && o.port.isEmpty()) melde(QStringLiteral("Keine Schnittstelle angegeben"));
    bool ok = true;
    if (const QString t = cl.value(QStringLiteral("com")); cl.isSet(QStringLiteral("com"))) {
        o.com = t.toInt(&ok);
        if (!ok || o.com < 1 || o.com > 99) melde(QStringLiteral("Com-Nummer nicht korrekt: %1").arg(t));
    }
    if (const QString t = cl.value(QStringLiteral("wait-port")); cl.isSet(QStringLiteral("wait-port"))) {
        o.wartePort = t.toDouble(&ok);
        if (!ok || o.wartePort < 0) melde(QStringLiteral("Wartezeit nicht korrekt: %1").arg(t));
    }
    if (const QString t = cl.value(QStringLiteral("listen-linger")); cl.isSet(QStringLiteral("listen-linger"))) {
        o.linger = t.toDouble(&ok);
        if (!ok || !istZahl(t) || o.linger < 0 || o.linger > 86400)
            melde(QStringLiteral("Nachlaufzeit der Fernanzeige nicht korrekt (0 bis 86400 s): %1").arg(t));
    }
    if (cl.isSet(QStringLiteral("sigrok"))) {
        SigrokType t;
        QString fehler;
        if (!parseSigrokType(o.sigrok, t, fehler)) melde(fehler);
        else if (!o.typ.isEmpty() || !o.port.isEmpty() || o.com != 0)
            melde(QStringLiteral("--sigrok nennt Messgerät und Schnittstelle selbst (ohne --type, --port, --com)"));
        else if (o.download)
            melde(QStringLiteral("Den Messwertspeicher übertragen nur die Messgeräte QX9100/9200 und QX8100/8200, "
                                 "nicht die über sigrok (--download)"));
        QStringList kanaele;
        if (cl.isSet(QStringLiteral("channels")) && !parseSigrokChannels(o.kanaele, kanaele, fehler)) melde(fehler);
    } else if (cl.isSet(QStringLiteral("channels"))) {
        melde(QStringLiteral("--channels gilt nur mit --sigrok"));
    }
    if (!r.ok() || o.hilfe) return r;
    const QStringList frei = cl.positional();
    if (!o.port.isEmpty() && o.com != 0) {
        r.fehler = QStringLiteral("--port und --com schließen sich aus");
    } else if (frei.isEmpty()) {
        r.fehler = QStringLiteral("Keine Messreihe angegeben");
    } else if (frei.size() > 1) {
        r.fehler = QStringLiteral("Nur eine Messreihe angeben");
    } else {
        o.serie = frei.first();
    }
    return r;
}

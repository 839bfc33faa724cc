#include "RecordOptions.h"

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

}  // namespace

QString RecordUsage() {
    return QStringLiteral(
        "Aufruf: tkv-record [Optionen] MESSREIHE\n"
        "Zeichnet eine Messreihe ohne Bildschirm auf (MESSREIHE: HED-, DAT-Datei oder Basisname;\n"
        "eine neue Messreihe wird wie mit \"Neu\" angelegt).\n"
        "\n"
        "  --interval S          Intervallzeit in Sekunden (0.1 bis 32000)\n"
        "  --count N             Anzahl Messwerte (1 bis 10000)\n"
        "  --start now|HH:MM|JJJJ-MM-TTTHH:MM\n"
        "                        Start sofort oder zur Start-Zeit (ohne Angabe: Start-Zeit der Messreihe)\n"
        "  --port GERÄT          serielle Schnittstelle, z. B. /dev/ttyUSB0\n"
        "  --com N               Schnittstelle Com N wie im Programm eingestellt\n"
        "  --type NAME           Messgerätetyp (QX9100/9200, QX8100/8200, sonstiges Messgerät)\n"
        "  --wait-port S         höchstens S Sekunden auf die Schnittstelle warten (0 = immer)\n"
        "  --overwrite           vorhandene Messwerte der Messreihe löschen\n"
        "  --download            Messwertspeicher des Messgeräts übertragen statt messen\n"
        "  --timeout MS          Ende der Übertragung MS ms nach dem letzten Wert (0 bis 65000)\n"
        "  --quiet               keine Zeile je Messung auf der Standardausgabe\n"
        "  --listen [ADRESSE:]PORT\n"
        "                        Fernanzeige über HTTP (Seite, Metriken, Zustand); ohne Adresse\n"
        "                        nur für diesen Rechner (127.0.0.1)\n"
        "  --listen-token-file DATEI\n"
        "                        jede Anfrage an die Fernanzeige braucht den Schlüssel aus DATEI\n"
        "  --help                dieser Text\n"
        "\n"
        "Rückgabewerte: 0 Messung beendet, 2 falsche Angaben, 3 Schnittstelle nicht geöffnet,\n"
        "4 Messwerte konnten nicht geschrieben werden.\n");
}

OptionsResult ParseRecordOptions(const QStringList& args) {
    OptionsResult r;
    RecordOptions& o = r.opt;
    QStringList frei;
    for (int i = 0; i < args.size(); ++i) {
        QString a = args[i];
        QString wert;
        bool hatWert = false;
        const int gleich = a.indexOf(QLatin1Char('='));
        if (a.startsWith(QLatin1String("--")) && gleich > 0) {
            wert = a.mid(gleich + 1);
            a = a.left(gleich);
            hatWert = true;
        }
        auto naechster = [&](QString& out) {
            if (hatWert) { out = wert; return true; }
            if (i + 1 >= args.size()) {
                r.fehler = QStringLiteral("Zur Option %1 fehlt der Wert").arg(a);
                return false;
            }
            out = args[++i];
            return true;
        };
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.hilfe = true;
        } else if (a == QLatin1String("--download")) {
            o.download = true;
        } else if (a == QLatin1String("--overwrite")) {
            o.ueberschreiben = true;
        } else if (a == QLatin1String("--quiet")) {
            o.quiet = true;
        } else if (a == QLatin1String("--interval")) {
            if (!naechster(o.intervall)) return r;
            if (!istZahl(o.intervall)) { r.fehler = QStringLiteral("Die Intervallzeit darf zw. 0.1 und 32000 sek liegen"); return r; }
        } else if (a == QLatin1String("--count")) {
            if (!naechster(o.anzahl)) return r;
            if (!istZahl(o.anzahl)) { r.fehler = QStringLiteral("Die Anzahl der Messwerte darf zw. 1 und 10000 liegen"); return r; }
        } else if (a == QLatin1String("--timeout")) {
            if (!naechster(o.timeout)) return r;
            if (!istZahl(o.timeout)) { r.fehler = QStringLiteral("Der TimeOut darf zw. 0 und 65000 ms liegen"); return r; }
        } else if (a == QLatin1String("--start")) {
            if (!naechster(o.start)) return r;
        } else if (a == QLatin1String("--port")) {
            if (!naechster(o.port)) return r;
            if (o.port.isEmpty()) { r.fehler = QStringLiteral("Keine Schnittstelle angegeben"); return r; }
        } else if (a == QLatin1String("--com")) {
            QString t;
            if (!naechster(t)) return r;
            bool ok = false;
            o.com = t.toInt(&ok);
            if (!ok || o.com < 1 || o.com > 99) { r.fehler = QStringLiteral("Com-Nummer nicht korrekt: %1").arg(t); return r; }
        } else if (a == QLatin1String("--listen")) {
            if (!naechster(o.listen)) return r;
        } else if (a == QLatin1String("--listen-token-file")) {
            if (!naechster(o.listenToken)) return r;
        } else if (a == QLatin1String("--type")) {
            if (!naechster(o.typ)) return r;
        } else if (a == QLatin1String("--wait-port")) {
            QString t;
            if (!naechster(t)) return r;
            bool ok = false;
            o.wartePort = t.toDouble(&ok);
            if (!ok || o.wartePort < 0) { r.fehler = QStringLiteral("Wartezeit nicht korrekt: %1").arg(t); return r; }
        } else if (a.startsWith(QLatin1Char('-')) && a != QLatin1String("-")) {
            r.fehler = QStringLiteral("Unbekannte Option: %1").arg(a);
            return r;
        } else {
            frei << a;
        }
    }
    if (o.hilfe) return r;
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

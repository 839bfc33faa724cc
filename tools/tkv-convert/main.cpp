// tkv-convert: turns series (header and values file, with their TIM file when there is
// one) into CSV files, or prints their parameter summary, from the command line. No
// window, no display: QtCore only. Reads with the program's own readers.
//
//     tkv-convert [--out ORDNER] [--force] [--info] MESSREIHE_ODER_ORDNER...
//
// Exit status: 0 when every series was converted, 1 when any failed (the reason per file
// on stderr), 2 for bad arguments.

#include "base/core/CommandLine.h"
#include "files/core/CsvConvert.h"
#include "output/core/ParameterText.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>

#include <cstdio>
#include <unistd.h>

namespace {

CommandLine befehlszeile() {
    return CommandLine({
        {{"out"}, "ORDNER", "CSV-Dateien in diesen Ordner schreiben"},
        {{"force"}, {}, "vorhandene CSV-Dateien überschreiben"},
        {{"info"}, {}, "die Parameter jeder Messreihe ausgeben statt sie umzuwandeln"},
        {{"help"}, {}, "diesen Text zeigen"},
    });
}

QString usage() {
    return QStringLiteral(
               "Aufruf: tkv-convert [--out ORDNER] [--force] [--info] MESSREIHE_ODER_ORDNER...\n"
               "\n"
               "Schreibt jede Messreihe als CSV-Datei <Name>.csv neben die Messreihe.\n"
               "Eine Messreihe wird mit ihrer .HED- oder .DAT-Datei oder ihrem Namen ohne Endung\n"
               "angegeben, ein Ordner steht für alle Messreihen darin.\n"
               "\n") +
           befehlszeile().usageLines(17) +
           QStringLiteral(
               "\n"
               "Rückgabewert: 0 alle umgewandelt, 1 mindestens eine Messreihe nicht, 2 falscher Aufruf.\n");
}

void aus(FILE* f, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
}

// A bar on stderr while many series are converted and stderr is a terminal.
class Fortschritt {
public:
    explicit Fortschritt(int gesamt) : gesamt_(gesamt), an_(gesamt >= 10 && ::isatty(STDERR_FILENO)) {}
    void zeige(int fertig) {
        if (!an_) return;
        const int breite = 30;
        const int voll = gesamt_ > 0 ? fertig * breite / gesamt_ : breite;
        std::fprintf(stderr, "\r[%s%s] %d/%d", QByteArray(voll, '#').constData(), QByteArray(breite - voll, ' ').constData(),
                     fertig, gesamt_);
        std::fflush(stderr);
    }
    // Clears the bar before a line of text goes to stderr or at the end.
    void weg() {
        if (an_) std::fputs("\r\033[K", stderr);
    }

private:
    int gesamt_;
    bool an_;
};

// The summary text of the program with LF line ends: the lines end with CR, the block of
// Kanal 1 with LF CR, the description (given here with LF) follows.
QString infoText(const CsvConvert::Serie& s) {
    ParameterInfo p = ParameterInfoAusKopf(s.kopf, *s.v);
    p.beschr.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString t = ParameterText(p);
    t.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!t.endsWith(QLatin1Char('\n'))) t += QLatin1Char('\n');
    return t;
}

QString quelle(const CsvConvert::Fundstelle& f) { return !f.dat.isEmpty() ? f.dat : !f.hed.isEmpty() ? f.hed : f.basis; }

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tkv-convert"));

    CommandLine cl = befehlszeile();
    if (!cl.parse(app.arguments().mid(1))) {
        aus(stderr, QStringLiteral("tkv-convert: ") + cl.fehlerText() + QLatin1Char('\n') + usage());
        return 2;
    }
    if (cl.isSet(QStringLiteral("help"))) {
        aus(stdout, usage());
        return 0;
    }
    const QStringList pfade = cl.positional();
    const QString ausgabe = cl.value(QStringLiteral("out"));
    if (pfade.isEmpty() || (cl.isSet(QStringLiteral("out")) && ausgabe.isEmpty())) {
        aus(stderr, usage());
        return 2;
    }
    const bool force = cl.isSet(QStringLiteral("force"));
    const bool info = cl.isSet(QStringLiteral("info"));

    bool fehlgeschlagen = false;
    QList<CsvConvert::Fundstelle> serien;
    QSet<QString> gesehen;
    for (const QString& pfad : pfade) {
        QList<CsvConvert::Fundstelle> gefunden;
        QString fehler;
        if (!CsvConvert::finde(pfad, gefunden, fehler)) {
            aus(stderr, fehler + QLatin1Char('\n'));
            fehlgeschlagen = true;
            continue;
        }
        // A series named twice (by its header and by its values file) is done once.
        for (const CsvConvert::Fundstelle& f : gefunden) {
            const QFileInfo fi(quelle(f));
            const QString schluessel = fi.canonicalPath() + QLatin1Char('/') + QFileInfo(f.basis).fileName();
            if (gesehen.contains(schluessel)) continue;
            gesehen.insert(schluessel);
            serien << f;
        }
    }

    Fortschritt balken(info ? 0 : int(serien.size()));
    QSet<QString> geschrieben;
    int fertig = 0;
    for (const CsvConvert::Fundstelle& f : serien) {
        balken.zeige(fertig);
        if (info) {
            CsvConvert::Serie s;
            QString fehler;
            if (!CsvConvert::laden(f, s, fehler)) {
                aus(stderr, fehler + QLatin1Char('\n'));
                fehlgeschlagen = true;
            } else {
                if (fertig > 0) std::fputs("\n", stdout);
                aus(stdout, infoText(s));
            }
            ++fertig;
            continue;
        }
        const QString ziel = QFileInfo(CsvConvert::csvPfad(f, ausgabe)).absoluteFilePath();
        CsvConvert::Ergebnis e;
        if (geschrieben.contains(ziel)) {
            e.fehler = ziel + QStringLiteral(": eine andere Messreihe dieses Aufrufs hat denselben Namen");
        } else {
            e = CsvConvert::konvertiere(f, ausgabe, force);
        }
        balken.weg();
        if (e.ok) {
            geschrieben.insert(ziel);
            QString zeile = quelle(f) + QStringLiteral(" -> ") + e.csvPfad + QStringLiteral(": ") +
                            QString::number(e.anzahl) + QStringLiteral(" Messungen, Zeiten ") +
                            (e.zeitenAusTim ? QStringLiteral("aus der TIM-Datei") : QStringLiteral("berechnet"));
            if (!e.hinweis.isEmpty()) zeile += QStringLiteral(" (") + e.hinweis + QLatin1Char(')');
            aus(stdout, zeile + QLatin1Char('\n'));
            std::fflush(stdout);
        } else {
            aus(stderr, e.fehler + (e.gibtEsSchon ? QStringLiteral(" (überschreiben mit --force)") : QString()) +
                            QLatin1Char('\n'));
            fehlgeschlagen = true;
        }
        ++fertig;
    }
    balken.zeige(fertig);
    balken.weg();
    return fehlgeschlagen ? 1 : 0;
}

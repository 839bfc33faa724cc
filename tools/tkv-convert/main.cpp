// tkv-convert: turns series (header and values file, with their TIM file when there is
// one) into CSV files, or prints their parameter summary, from the command line. No
// window, no display: QtCore only. Reads with the program's own readers.
//
//     tkv-convert [--out ORDNER] [--force] [--info] MESSREIHE_ODER_ORDNER...
//
// Exit status: 0 when every series was converted, 1 when any failed (the reason per file
// on stderr), 2 for bad arguments.

#include "app/core/UiLanguage.h"
#include "base/core/CommandLine.h"
#include "base/core/OptionTexts.h"
#include "files/core/CsvConvert.h"
#include "output/core/ParameterText.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>
#include <QTranslator>

#include <cstdio>
#include <unistd.h>

namespace {

CommandLine commandLine() {
    return CommandLine({
        {{"out"}, "ORDNER", "CSV-Dateien in diesen Ordner schreiben"},
        {{"force"}, {}, "vorhandene CSV-Dateien überschreiben"},
        {{"info"}, {}, "die Parameter jeder Messreihe ausgeben statt sie umzuwandeln"},
        {{"help"}, {}, "diesen Text zeigen"},
    });
}

// In German or English, as the locale prefers.
QString usage() {
    if (PreferredUiLanguage() == UiLanguage::English) {
        CommandLine cl = commandLine();
        cl.translate(OptionTexts::tkvConvertEnglish);
        return QStringLiteral(
                   "Usage: tkv-convert [--out DIR] [--force] [--info] SERIES_OR_FOLDER...\n"
                   "\n"
                   "Writes each series as a CSV file <name>.csv beside the series.\n"
                   "A series is named by its .HED or .DAT file or its name without extension,\n"
                   "a folder stands for all series in it.\n"
                   "\n") +
               cl.usageLines(17) +
               QStringLiteral(
                   "\n"
                   "Exit status: 0 all converted, 1 at least one series not, 2 wrong arguments.\n");
    }
    return QStringLiteral(
               "Aufruf: tkv-convert [--out ORDNER] [--force] [--info] MESSREIHE_ODER_ORDNER...\n"
               "\n"
               "Schreibt jede Messreihe als CSV-Datei <Name>.csv neben die Messreihe.\n"
               "Eine Messreihe wird mit ihrer .HED- oder .DAT-Datei oder ihrem Namen ohne Endung\n"
               "angegeben, ein Ordner steht für alle Messreihen darin.\n"
               "\n") +
           commandLine().usageLines(17) +
           QStringLiteral(
               "\n"
               "Rückgabewert: 0 alle umgewandelt, 1 mindestens eine Messreihe nicht, 2 falscher Aufruf.\n");
}

void off(FILE* f, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
}

// A bar on stderr while many series are converted and stderr is a terminal.
class Progress {
public:
    explicit Progress(int total) : total_(total), enabled_(total >= 10 && ::isatty(STDERR_FILENO)) {}
    void show(int done) {
        if (!enabled_) return;
        const int width = 30;
        const int full = total_ > 0 ? done * width / total_ : width;
        std::fprintf(stderr, "\r[%s%s] %d/%d", QByteArray(full, '#').constData(), QByteArray(width - full, ' ').constData(),
                     done, total_);
        std::fflush(stderr);
    }
    // Clears the bar before a line of text goes to stderr or at the end.
    void gone() {
        if (enabled_) std::fputs("\r\033[K", stderr);
    }

private:
    int total_;
    bool enabled_;
};

// The summary text of the program with LF line ends: the lines end with CR, the block of
// Kanal 1 with LF CR, the description (given here with LF) follows.
QString infoText(const CsvConvert::Series& s) {
    ParameterInfo p = ParameterInfoFromHeader(s.header, *s.v);
    p.descr.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString t = ParameterText(p);
    t.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!t.endsWith(QLatin1Char('\n'))) t += QLatin1Char('\n');
    return t;
}

QString source(const CsvConvert::Location& f) { return !f.dat.isEmpty() ? f.dat : !f.hed.isEmpty() ? f.hed : f.base; }

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tkv-convert"));
    // Its messages and the summary of --info in English when the locale prefers English;
    // the CSV files are the same bytes in every language.
    QTranslator english;
    InstallUiTranslation(english);

    CommandLine cl = commandLine();
    if (!cl.parse(app.arguments().mid(1))) {
        off(stderr, QStringLiteral("tkv-convert: ") + cl.errorText() + QLatin1Char('\n') + usage());
        return 2;
    }
    if (cl.isSet(QStringLiteral("help"))) {
        off(stdout, usage());
        return 0;
    }
    const QStringList paths = cl.positional();
    const QString output = cl.value(QStringLiteral("out"));
    if (paths.isEmpty() || (cl.isSet(QStringLiteral("out")) && output.isEmpty())) {
        off(stderr, usage());
        return 2;
    }
    const bool force = cl.isSet(QStringLiteral("force"));
    const bool info = cl.isSet(QStringLiteral("info"));

    bool failed = false;
    QList<CsvConvert::Location> seriesList;
    QSet<QString> seen;
    for (const QString& path : paths) {
        QList<CsvConvert::Location> found;
        QString error;
        if (!CsvConvert::find(path, found, error)) {
            off(stderr, error + QLatin1Char('\n'));
            failed = true;
            continue;
        }
        // A series named twice (by its header and by its values file) is done once.
        for (const CsvConvert::Location& f : found) {
            const QFileInfo fi(source(f));
            const QString key = fi.canonicalPath() + QLatin1Char('/') + QFileInfo(f.base).fileName();
            if (seen.contains(key)) continue;
            seen.insert(key);
            seriesList << f;
        }
    }

    Progress bar(info ? 0 : int(seriesList.size()));
    QSet<QString> written;
    int done = 0;
    for (const CsvConvert::Location& f : seriesList) {
        bar.show(done);
        if (info) {
            CsvConvert::Series s;
            QString error;
            if (!CsvConvert::load(f, s, error)) {
                off(stderr, error + QLatin1Char('\n'));
                failed = true;
            } else {
                if (done > 0) std::fputs("\n", stdout);
                off(stdout, infoText(s));
            }
            ++done;
            continue;
        }
        const QString target = QFileInfo(CsvConvert::csvPath(f, output)).absoluteFilePath();
        CsvConvert::Result e;
        if (written.contains(target)) {
            e.error = QCoreApplication::translate("TkvConvert", "%1: eine andere Messreihe dieses Aufrufs hat denselben Namen")
                          .arg(target);
        } else {
            e = CsvConvert::convert(f, output, force);
        }
        bar.gone();
        if (e.ok) {
            written.insert(target);
            QString line = (e.timesFromTim ? QCoreApplication::translate("TkvConvert", "%1 -> %2: %3 Messungen, Zeiten aus der TIM-Datei")
                                           : QCoreApplication::translate("TkvConvert", "%1 -> %2: %3 Messungen, Zeiten berechnet"))
                               .arg(source(f), e.csvPath, QString::number(e.count));
            if (!e.hint.isEmpty()) line += QStringLiteral(" (") + e.hint + QLatin1Char(')');
            off(stdout, line + QLatin1Char('\n'));
            std::fflush(stdout);
        } else {
            off(stderr, e.error +
                            (e.alreadyExists ? QLatin1Char(' ') + QCoreApplication::translate("TkvConvert", "(überschreiben mit --force)")
                                             : QString()) +
                            QLatin1Char('\n'));
            failed = true;
        }
        ++done;
    }
    bar.show(done);
    bar.gone();
    return failed ? 1 : 0;
}

// tkv-thumbnail: a small picture of a series' curve for file managers.
//
//     tkv-thumbnail -s GRÖSSE EINGABE AUSGABE
//
// EINGABE is a series (its .HED or .DAT file or its name without extension), AUSGABE the
// PNG to write, at most GRÖSSE pixels wide. Exit status 0 when written; 1 when the series
// cannot be read, is damaged or empty (then no file is written); 2 for bad arguments.
// Needs no display: it draws offscreen.

#include "Thumbnail.h"

#include "app/core/UiLanguage.h"
#include "base/core/CommandLine.h"

#include <QApplication>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

namespace {

const char* kUsageEnglish =
    "Usage: tkv-thumbnail -s SIZE INPUT OUTPUT\n"
    "\n"
    "Writes a preview picture (PNG) of a series' curve, at most SIZE pixels wide.\n"
    "INPUT is the .HED or .DAT file of a series or its name without extension.\n"
    "\n"
    "Exit status: 0 written, 1 series not readable, damaged or empty\n"
    "(then no file is written), 2 wrong arguments.\n";
const char* kUsageGerman =
    "Aufruf: tkv-thumbnail -s GRÖSSE EINGABE AUSGABE\n"
    "\n"
    "Schreibt ein Vorschaubild (PNG) der Kurve einer Messreihe, höchstens GRÖSSE Pixel breit.\n"
    "EINGABE ist die .HED- oder .DAT-Datei einer Messreihe oder ihr Name ohne Endung.\n"
    "\n"
    "Rückgabewert: 0 geschrieben, 1 Messreihe nicht lesbar, beschädigt oder leer\n"
    "(dann wird keine Datei geschrieben), 2 falscher Aufruf.\n";

void errorFrom(const QString& text) {
    const QByteArray b = (QStringLiteral("tkv-thumbnail: ") + text + QLatin1Char('\n')).toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
}

// Qt's own notes (a session without a runtime folder, a font not found) are no concern of
// a file manager's; the tool reports only why it wrote no picture.
void silent(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg || type == QtCriticalMsg) errorFrom(text);
}

// The usage text in German or English, as the locale prefers.
const char* usage() { return PreferredUiLanguage() == UiLanguage::English ? kUsageEnglish : kUsageGerman; }

}  // namespace

int main(int argc, char** argv) {
    // Drawn offscreen whatever the desktop: a thumbnailer runs without a window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(silent);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tkv-thumbnail"));

    CommandLine cl({
        {{"s", "size"}, "GRÖSSE", "höchstens GRÖSSE Pixel breit (Vorgabe 256)"},
        {{"h", "help"}, {}, "dieser Text"},
    });
    QStringList arguments = app.arguments();
    arguments.removeFirst();
    if (!cl.parse(arguments)) {
        // The option's fault in the language of the locale. The catalogue goes in only here:
        // the picture is drawn without it, the same in every language.
        QTranslator english;
        InstallUiTranslation(english);
        errorFrom(cl.errorText());
        std::fputs(usage(), stderr);
        return 2;
    }
    if (cl.isSet(QStringLiteral("help"))) {
        std::fputs(usage(), stdout);
        return 0;
    }
    const QStringList args = cl.positional();
    bool number = true;
    const int size = cl.isSet(QStringLiteral("size")) ? cl.value(QStringLiteral("size")).toInt(&number) : 256;
    if (args.size() != 2 || !number) {
        std::fputs(usage(), stderr);
        return 2;
    }
    if (size < Thumbnail::SmallestSize || size > Thumbnail::LargestSize) {
        errorFrom(UiText("TkvThumbnail", QT_TRANSLATE_NOOP("TkvThumbnail", "GRÖSSE muss zwischen %1 und %2 liegen"))
                      .arg(Thumbnail::SmallestSize)
                      .arg(Thumbnail::LargestSize));
        return 2;
    }

    QImage image;
    QString error;
    if (!Thumbnail::draw(args[0], size, image, error) || !Thumbnail::writePng(image, args[1], error)) {
        errorFrom(error);
        return 1;
    }
    return 0;
}

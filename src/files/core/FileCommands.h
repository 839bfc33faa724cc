#pragma once
// The Datei commands New, Open, Save and Save As over the series file pair, and the
// window title that names the open series.

#include <QCoreApplication>
#include <QString>
#include <functional>

struct Context;
struct V;
class CurveDisplay;
class Hauptfenster;
class Parameter;
class SeriesFiles;
class Statistics;

// What the commands change in the main window beyond the named operations.
struct FileCommandsView {
    std::function<void()> resetConditions;    // New: conditions back to their defaults
    std::function<void()> enableLimit;        // Open: "Grenzen anpassen" usable
};

namespace FileTexts {
// In the interface's language (German as written, or its English translation).
inline QString Filter() { return QCoreApplication::translate("FileCommands", "Messwerte *.DAT |*.DAT|Alle Dateien *.* |*.*"); }
inline QString TitleNew() { return QCoreApplication::translate("FileCommands", "Neue Datei erstellen"); }
inline QString TitleOpen() { return QCoreApplication::translate("FileCommands", "Datei öffnen"); }
inline QString TitleSaveAs() { return QCoreApplication::translate("FileCommands", "Datei speichern unter"); }
inline QString FileEmpty() { return QCoreApplication::translate("FileCommands", "Die Datei ist leer: "); }
inline QString AskDelete() { return QCoreApplication::translate("FileCommands", "Sollen die Messwerte in der Datei gelöscht werden ?"); }
// Two lines joined by a line feed followed by a carriage return, as the box has always shown them.
inline QString AskOverwrite() {
    return QCoreApplication::translate("FileCommands", "Die Datei existiert") + QStringLiteral("\n\r")
           + QCoreApplication::translate("FileCommands", "Soll sie überschrieben werden ?");
}
}  // namespace FileTexts

// The places a file dialog may start in, in the order they are tried.
struct StartPlaces {
    QString series;      // values file of the open series (empty without one)
    QString last;        // last folder a file was chosen in (settings store)
    QString documents;   // the user's documents folder
    QString home;        // the user's home folder
    QString program;     // the program's own folder: never a start
};

// Where a file dialog starts: the folder of the open series, else the last folder used,
// else the documents folder, else home. A place that is not an existing folder
// (`isFolder`) or is the program's own folder is passed over.
QString StartFolder(const StartPlaces& places, const std::function<bool(const QString&)>& isFolder);

// Outcome of copying the values file to its new name.
enum class Copy { Copied, SameFile, Error };

// Copies src to dst through a temporary file that replaces dst only when complete, so a
// failed copy never leaves a half file in place of an existing one. A dst that is src
// itself (same path, another spelling, a link to it) is left alone: SameFile.
Copy CopyFile(const QString& src, const QString& dst, QString* error = nullptr);

class FileCommands {
public:
    // What the commands ask of the other subsystems.
    struct Partner {
        Hauptfenster& window;    // the caption
        SeriesFiles& files;
        Statistics& statistics;
        CurveDisplay& curve;
        Parameter& parameter;
    };

    FileCommands(Context& ctx, Partner p, FileCommandsView view);

    void New();
    void Open();
    // Open without the file dialog: the series of `path` (its header, its values file or
    // another file of the pair), with the checks and messages of Open.
    void OpenPath(const QString& path);
    void Save();
    void SaveAs();

    // Title with the open series' values file, or the device title alone.
    void TitleWithFile();
    void TitleWithoutFile();

private:
    // The start folder of the next file dialog, and the folder of a chosen path kept as the last one.
    QString startFolder() const;
    void rememberFolder(const QString& path);
    void showSeries();       // series view on, DateiOffen True
    void noSeries();         // series view off, device title alone
    void openFailed();
    void carryTimes(const QString& oldBase, const QString& newBase);

    Context& ctx_;
    Partner p_;
    FileCommandsView view_;
};

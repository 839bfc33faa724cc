#pragma once
// The Datei commands New, Open, Save and Save As over the series file pair, and the
// window title that names the open series.

#include <QString>
#include <functional>

struct Context;
struct V;
class CurveDisplay;
class Hauptfenster;
class Parameter;
class SeriesFiles;
class Statistiken;

// What the commands change in the main window beyond the named operations.
struct FileCommandsView {
    std::function<void()> resetBedingungen;   // New: conditions back to their defaults
    std::function<void()> enableGrenze;       // Open: "Grenzen anpassen" usable
};

namespace FileTexts {
inline const QString Filter = QStringLiteral("Messwerte *.DAT |*.DAT|Alle Dateien *.* |*.*");
inline const QString TitelNeu = QStringLiteral("Neue Datei erstellen");
inline const QString TitelOeffnen = QStringLiteral("Datei öffnen");
inline const QString TitelSpeichernUnter = QStringLiteral("Datei speichern unter");
inline const QString DateiLeer = QStringLiteral("Die Datei ist leer: ");
inline const QString FrageLoeschen = QStringLiteral("Sollen die Messwerte in der Datei gelöscht werden ?");
// Two lines joined by a line feed followed by a carriage return, as the box has always shown them.
inline const QString FrageUeberschreiben =
    QStringLiteral("Die Datei existiert") + QStringLiteral("\n\r") + QStringLiteral("Soll sie überschrieben werden ?");
}  // namespace FileTexts

// The places a file dialog may start in, in the order they are tried.
struct StartOrte {
    QString serie;       // values file of the open series (empty without one)
    QString letzter;     // last folder a file was chosen in (settings store)
    QString dokumente;   // the user's documents folder
    QString heim;        // the user's home folder
    QString programm;    // the program's own folder: never a start
};

// Where a file dialog starts: the folder of the open series, else the last folder used,
// else the documents folder, else home. A place that is not an existing folder
// (`istOrdner`) or is the program's own folder is passed over.
QString StartOrdner(const StartOrte& orte, const std::function<bool(const QString&)>& istOrdner);

// Outcome of copying the values file to its new name.
enum class Kopie { Kopiert, SelbeDatei, Fehler };

// Copies src to dst through a temporary file that replaces dst only when complete, so a
// failed copy never leaves a half file in place of an existing one. A dst that is src
// itself (same path, another spelling, a link to it) is left alone: SelbeDatei.
Kopie KopiereDatei(const QString& src, const QString& dst, QString* fehler = nullptr);

class FileCommands {
public:
    // What the commands ask of the other subsystems.
    struct Partner {
        Hauptfenster& fenster;   // the caption
        SeriesFiles& dateien;
        Statistiken& statistik;
        CurveDisplay& kurve;
        Parameter& parameter;
    };

    FileCommands(Context& ctx, Partner p, FileCommandsView view);

    void Neu();
    void Oeffnen();
    // Open without the file dialog: the series of `path` (its header, its values file or
    // another file of the pair), with the checks and messages of Oeffnen.
    void OeffnenPfad(const QString& path);
    void Speichern();
    void SpeichernUnter();

    // Title with the open series' values file, or the device title alone.
    void TitelMitDatei();
    void TitelOhneDatei();

private:
    // The start folder of the next file dialog, and the folder of a chosen path kept as the last one.
    QString startOrdner() const;
    void ordnerMerken(const QString& path);
    void messreiheZeigen();  // series view on, DateiOffen True
    void keineMessreihe();   // series view off, device title alone
    void oeffnenFehlgeschlagen();
    void zeitenMitnehmen(const QString& alteBasis, const QString& neueBasis);

    Context& ctx_;
    Partner p_;
    FileCommandsView view_;
};

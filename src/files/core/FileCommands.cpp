#include "files/core/FileCommands.h"

#include "base/core/Context.h"
#include "base/core/Hauptfenster.h"
#include "base/core/CurveDisplay.h"
#include "base/core/SeriesFiles.h"
#include "base/core/Parameter.h"
#include "base/core/Statistiken.h"
#include "files/core/BaseName.h"
#include "files/core/TimeStamps.h"
#include "platform/Dialogs.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSaveFile>
#include <sys/stat.h>
#include <cerrno>
#include <cstring>

namespace {

bool gleicheDatei(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    if (!fa.exists() || !fb.exists()) return false;
    if (fa.canonicalFilePath() == fb.canonicalFilePath()) return true;
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0) return false;
    if (::stat(QFile::encodeName(b).constData(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Length of a file; the system's description of the failure when it cannot be queried.
bool dateiLaenge(const QString& path, qint64& laenge, QString& fehler) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        fehler = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    laenge = qint64(st.st_size);
    return true;
}

}  // namespace

QString StartOrdner(const StartOrte& orte, const std::function<bool(const QString&)>& istOrdner) {
    const QString programm = orte.programm.isEmpty() ? QString() : QDir::cleanPath(orte.programm);
    const QString serie = orte.serie.isEmpty() ? QString() : QFileInfo(orte.serie).absolutePath();
    for (const QString& ort : {serie, orte.letzter, orte.dokumente, orte.heim}) {
        if (ort.isEmpty()) continue;
        const QString ordner = QDir::cleanPath(ort);
        if (ordner == programm || !istOrdner(ordner)) continue;
        return ordner;
    }
    return QDir::cleanPath(orte.heim);
}

Kopie KopiereDatei(const QString& src, const QString& dst, QString* fehler) {
    auto fail = [&](const QString& text) {
        if (fehler) *fehler = text;
        return Kopie::Fehler;
    };
    if (gleicheDatei(src, dst)) return Kopie::SelbeDatei;
    QFile in(src);
    if (!in.open(QIODevice::ReadOnly)) return fail(in.errorString());
    // Written beside the target and renamed over it only when complete.
    QSaveFile out(dst);
    if (!out.open(QIODevice::WriteOnly)) return fail(out.errorString());
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) {
            out.cancelWriting();
            return fail(in.errorString());
        }
        if (n == 0) break;
        if (out.write(buffer, n) != n) {
            out.cancelWriting();
            return fail(out.errorString());
        }
    }
    if (!out.commit()) return fail(out.errorString());
    return Kopie::Kopiert;
}

FileCommands::FileCommands(Context& ctx, Partner p, FileCommandsView view) : ctx_(ctx), p_(p), view_(std::move(view)) {}

QString FileCommands::startOrdner() const {
    StartOrte orte;
    if (ctx_.v.DateiOffen) orte.serie = ctx_.v.DatName;
    orte.letzter = ctx_.settings.read(Settings::Allgemein, Settings::LetzterOrdner, QString());
    orte.dokumente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    orte.heim = QDir::homePath();
    orte.programm = QCoreApplication::applicationDirPath();
    return StartOrdner(orte, [](const QString& ordner) { return QFileInfo(ordner).isDir(); });
}

void FileCommands::ordnerMerken(const QString& path) {
    if (!BaseName::IstPfad(path)) return;
    ctx_.settings.write(Settings::Allgemein, Settings::LetzterOrdner, QFileInfo(path).absolutePath());
}

void FileCommands::TitelMitDatei() {
    p_.fenster.SetCaption(ctx_.v.GerTypTitel + QStringLiteral(" [") + ctx_.v.DatName + QStringLiteral("]"));
}

void FileCommands::TitelOhneDatei() { p_.fenster.SetCaption(ctx_.v.GerTypTitel); }

void FileCommands::messreiheZeigen() {
    p_.dateien.ShowMessreihe();
}

void FileCommands::keineMessreihe() {
    p_.dateien.HideMessreihe();
    TitelOhneDatei();
}

void FileCommands::Neu() {
    V& v = ctx_.v;
    const QString path = ctx_.dialogs.saveFile(FileTexts::TitelNeu, FileTexts::Filter, startOrdner());
    ordnerMerken(path);
    if (!BaseName::IstPfad(path)) {
        keineMessreihe();
        return;
    }
    // The names in use before; they come back when the new pair is not created.
    const QString alteBasis = v.BasisName, alterDatName = v.DatName;
    const bool warOffen = v.DateiOffen;
    v.BasisName = BaseName::Basis(path);
    v.DatName = BaseName::DatPfad(v.BasisName);

    // Values that would be emptied are asked about, whether or not their header is still there.
    auto belegt = [&](const QString& ext) {
        const QString gefunden = BaseName::Finde(v.BasisName, ext);
        return !gefunden.isEmpty() && QFileInfo(gefunden).size() > 0;
    };
    if ((belegt(QStringLiteral("HED")) || belegt(QStringLiteral("DAT"))) && ctx_.msg.AskOkCancel(FileTexts::FrageLoeschen)) {
        v.BasisName = alteBasis;
        v.DatName = alterDatName;
        return;
    }
    v.DateiOffen = true;
    v.HedName.clear();
    if (p_.dateien.OpenDatFile(DatNeu) == -1) {
        ctx_.msg.ShowError(19);
        v.BasisName = alteBasis;
        v.DatName = alterDatName;
        v.DateiOffen = warOffen;
        return;
    }
    messreiheZeigen();
    TitelMitDatei();
    if (view_.resetBedingungen) view_.resetBedingungen();
    p_.statistik.ResetStatistik();
    const int written = p_.dateien.WriteHedFile();
    p_.dateien.CloseDatFile();
    if (written == -1) ctx_.msg.ShowError(30);
}

void FileCommands::oeffnenFehlgeschlagen() {
    ctx_.msg.ShowError(10);
    keineMessreihe();
}

void FileCommands::Oeffnen() {
    OeffnenPfad(ctx_.dialogs.openFile(FileTexts::TitelOeffnen, FileTexts::Filter, startOrdner()));
}

void FileCommands::OeffnenPfad(const QString& path) {
    V& v = ctx_.v;
    ordnerMerken(path);
    if (path.isEmpty()) return;
    if (!BaseName::IstPfad(path)) {
        oeffnenFehlgeschlagen();
        return;
    }
    v.BasisName = BaseName::Basis(path);
    // The pair is found whatever the letter case of its extensions; reading uses the found spellings.
    const QString gefundenDat = BaseName::Finde(v.BasisName, QStringLiteral("DAT"));
    v.DatName = gefundenDat.isEmpty() ? BaseName::DatPfad(v.BasisName) : gefundenDat;
    const QString gefundenHed = BaseName::Finde(v.BasisName, QStringLiteral("HED"));
    const QString hed = gefundenHed.isEmpty() ? BaseName::HedPfad(v.BasisName) : gefundenHed;
    v.HedName = hed == BaseName::HedPfad(v.BasisName) ? QString() : hed;

    qint64 laenge = 0;
    QString fehler;
    if (!dateiLaenge(hed, laenge, fehler) || laenge == 0) {
        // A missing header names the system's reason; an empty one says so in words.
        const QString text = fehler.isEmpty() ? FileTexts::DateiLeer + hed : fehler + QStringLiteral(" : ") + hed;
        ctx_.dialogs.messageBox(MsgIcon::Critical, QStringLiteral("Fehler"), text, MsgButtons::Ok);
        oeffnenFehlgeschlagen();
        return;
    }
    messreiheZeigen();
    p_.statistik.ResetStatistik();
    if (p_.dateien.OpenDatFile(DatLesen) == -1) {
        oeffnenFehlgeschlagen();
        return;
    }
    if (p_.dateien.ReadHedFile() == -1) {
        p_.dateien.CloseDatFile();
        oeffnenFehlgeschlagen();
        return;
    }
    p_.dateien.CloseDatFile();
    TitelMitDatei();
    if (view_.enableGrenze) view_.enableGrenze();
    p_.kurve.ShowKurve();
}

void FileCommands::Speichern() {
    if (!ctx_.v.DateiOffen) {
        ctx_.msg.ShowError(1);
        return;
    }
    if (p_.dateien.OpenDatFile(DatLesen) == -1) {
        ctx_.msg.ShowError(19);
        return;
    }
    p_.parameter.ReadParameter();
    const int written = p_.dateien.WriteHedFile();
    p_.dateien.CloseDatFile();
    if (written == -1) {
        ctx_.msg.ShowError(30);
        return;
    }
    ctx_.v.HedName.clear();   // the header now exists as BasisName + "HED"
    ctx_.msg.ShowInfo(11);
}

// The time stamps go with the values: copied beside the new pair, or none there when the
// series has none (a time-stamp file of an older series by that name would not fit the
// values). They are an extra: a copy that fails leaves no time-stamp file behind.
void FileCommands::zeitenMitnehmen(const QString& alteBasis, const QString& neueBasis) {
    const QString alteZeiten = BaseName::Finde(alteBasis, QStringLiteral("TIM"));
    if (alteZeiten.isEmpty() || KopiereDatei(alteZeiten, BaseName::TimPfad(neueBasis)) == Kopie::Fehler)
        TimeStamps::entfernen(neueBasis);
}

void FileCommands::SpeichernUnter() {
    V& v = ctx_.v;
    const QString path = ctx_.dialogs.saveFile(FileTexts::TitelSpeichernUnter, FileTexts::Filter, startOrdner());
    ordnerMerken(path);
    if (path.isEmpty()) return;
    if (!BaseName::IstPfad(path)) {
        ctx_.msg.ShowError(29);
        return;
    }
    const QString neueBasis = BaseName::Basis(path);
    const QString neuerDatName = BaseName::DatPfad(neueBasis);
    if (!BaseName::Finde(neueBasis, QStringLiteral("DAT")).isEmpty() && ctx_.msg.AskOkCancel(FileTexts::FrageUeberschreiben))
        return;
    // Saving onto the series' own values file keeps it as it is.
    if (KopiereDatei(v.DatName, neuerDatName) == Kopie::Fehler) {
        ctx_.msg.ShowError(33);
        return;
    }
    const QString alteBasis = v.BasisName;
    zeitenMitnehmen(alteBasis, neueBasis);
    v.BasisName = neueBasis;
    p_.parameter.ReadParameter();
    if (p_.dateien.WriteHedFile() == -1) {
        // The old pair stays the open series.
        v.BasisName = alteBasis;
        ctx_.msg.ShowError(30);
        return;
    }
    p_.dateien.CloseDatFile();
    v.DatName = neuerDatName;
    v.HedName.clear();
    TitelMitDatei();
}

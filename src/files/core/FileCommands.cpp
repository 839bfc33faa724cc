#include "files/core/FileCommands.h"

#include "base/core/Context.h"
#include "base/core/Hauptfenster.h"
#include "base/core/CurveDisplay.h"
#include "base/core/SeriesFiles.h"
#include "base/core/Parameter.h"
#include "base/core/Statistics.h"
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

bool sameFile(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    if (!fa.exists() || !fb.exists()) return false;
    if (fa.canonicalFilePath() == fb.canonicalFilePath()) return true;
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0) return false;
    if (::stat(QFile::encodeName(b).constData(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Length of a file; the system's description of the failure when it cannot be queried.
bool fileLength(const QString& path, qint64& length, QString& error) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    length = qint64(st.st_size);
    return true;
}

}  // namespace

QString StartFolder(const StartPlaces& places, const std::function<bool(const QString&)>& isFolder) {
    const QString program = places.program.isEmpty() ? QString() : QDir::cleanPath(places.program);
    const QString series = places.series.isEmpty() ? QString() : QFileInfo(places.series).absolutePath();
    for (const QString& site : {series, places.last, places.documents, places.home}) {
        if (site.isEmpty()) continue;
        const QString folder = QDir::cleanPath(site);
        if (folder == program || !isFolder(folder)) continue;
        return folder;
    }
    return QDir::cleanPath(places.home);
}

Copy CopyFile(const QString& src, const QString& dst, QString* error) {
    auto fail = [&](const QString& text) {
        if (error) *error = text;
        return Copy::Error;
    };
    if (sameFile(src, dst)) return Copy::SameFile;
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
    return Copy::Copied;
}

FileCommands::FileCommands(Context& ctx, Partner p, FileCommandsView view) : ctx_(ctx), p_(p), view_(std::move(view)) {}

QString FileCommands::startFolder() const {
    StartPlaces places;
    if (ctx_.v.DateiOffen) places.series = ctx_.v.DatName;
    places.last = ctx_.settings.read(Settings::General, Settings::LastFolder, QString());
    places.documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    places.home = QDir::homePath();
    places.program = QCoreApplication::applicationDirPath();
    return StartFolder(places, [](const QString& folder) { return QFileInfo(folder).isDir(); });
}

void FileCommands::rememberFolder(const QString& path) {
    if (!BaseName::IsPath(path)) return;
    ctx_.settings.write(Settings::General, Settings::LastFolder, QFileInfo(path).absolutePath());
}

void FileCommands::TitleWithFile() {
    p_.window.SetCaption(ctx_.v.GerTypTitel + QStringLiteral(" [") + ctx_.v.DatName + QStringLiteral("]"));
}

void FileCommands::TitleWithoutFile() { p_.window.SetCaption(ctx_.v.GerTypTitel); }

void FileCommands::showSeries() {
    p_.files.ShowMessreihe();
}

void FileCommands::noSeries() {
    p_.files.HideMessreihe();
    TitleWithoutFile();
}

void FileCommands::New() {
    V& v = ctx_.v;
    const QString path = ctx_.dialogs.saveFile(FileTexts::TitleNew(), FileTexts::Filter(), startFolder());
    rememberFolder(path);
    if (!BaseName::IsPath(path)) {
        noSeries();
        return;
    }
    // The names in use before; they come back when the new pair is not created.
    const QString oldBase = v.BasisName, oldDatName = v.DatName;
    const bool wasOpen = v.DateiOffen;
    v.BasisName = BaseName::Base(path);
    v.DatName = BaseName::DatPath(v.BasisName);

    // Values that would be emptied are asked about, whether or not their header is still there.
    auto taken = [&](const QString& ext) {
        const QString found = BaseName::Find(v.BasisName, ext);
        return !found.isEmpty() && QFileInfo(found).size() > 0;
    };
    if ((taken(QStringLiteral("HED")) || taken(QStringLiteral("DAT"))) && ctx_.msg.AskOkCancel(FileTexts::AskDelete())) {
        v.BasisName = oldBase;
        v.DatName = oldDatName;
        return;
    }
    v.DateiOffen = true;
    v.HedName.clear();
    if (p_.files.OpenDatFile(DatNeu) == -1) {
        ctx_.msg.ShowError(19);
        v.BasisName = oldBase;
        v.DatName = oldDatName;
        v.DateiOffen = wasOpen;
        return;
    }
    showSeries();
    TitleWithFile();
    if (view_.resetConditions) view_.resetConditions();
    p_.statistics.ResetStatistik();
    const int written = p_.files.WriteHedFile();
    p_.files.CloseDatFile();
    if (written == -1) ctx_.msg.ShowError(30);
}

void FileCommands::openFailed() {
    ctx_.msg.ShowError(10);
    noSeries();
}

void FileCommands::Open() {
    OpenPath(ctx_.dialogs.openFile(FileTexts::TitleOpen(), FileTexts::Filter(), startFolder()));
}

void FileCommands::OpenPath(const QString& path) {
    V& v = ctx_.v;
    rememberFolder(path);
    if (path.isEmpty()) return;
    if (!BaseName::IsPath(path)) {
        openFailed();
        return;
    }
    v.BasisName = BaseName::Base(path);
    // The pair is found whatever the letter case of its extensions; reading uses the found spellings.
    const QString foundDat = BaseName::Find(v.BasisName, QStringLiteral("DAT"));
    v.DatName = foundDat.isEmpty() ? BaseName::DatPath(v.BasisName) : foundDat;
    const QString foundHed = BaseName::Find(v.BasisName, QStringLiteral("HED"));
    const QString hed = foundHed.isEmpty() ? BaseName::HedPath(v.BasisName) : foundHed;
    v.HedName = hed == BaseName::HedPath(v.BasisName) ? QString() : hed;

    qint64 length = 0;
    QString error;
    if (!fileLength(hed, length, error) || length == 0) {
        // A missing header names the system's reason; an empty one says so in words.
        const QString text = error.isEmpty() ? FileTexts::FileEmpty() + hed : error + QStringLiteral(" : ") + hed;
        ctx_.dialogs.messageBox(MsgIcon::Critical, QCoreApplication::translate("FileCommands", "Fehler"), text, MsgButtons::Ok);
        openFailed();
        return;
    }
    showSeries();
    p_.statistics.ResetStatistik();
    if (p_.files.OpenDatFile(DatLesen) == -1) {
        openFailed();
        return;
    }
    if (p_.files.ReadHedFile() == -1) {
        p_.files.CloseDatFile();
        openFailed();
        return;
    }
    p_.files.CloseDatFile();
    TitleWithFile();
    if (view_.enableLimit) view_.enableLimit();
    p_.curve.ShowKurve();
}

void FileCommands::Save() {
    if (!ctx_.v.DateiOffen) {
        ctx_.msg.ShowError(1);
        return;
    }
    if (p_.files.OpenDatFile(DatLesen) == -1) {
        ctx_.msg.ShowError(19);
        return;
    }
    p_.parameter.ReadParameter();
    const int written = p_.files.WriteHedFile();
    p_.files.CloseDatFile();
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
void FileCommands::carryTimes(const QString& oldBase, const QString& newBase) {
    const QString oldTimes = BaseName::Find(oldBase, QStringLiteral("TIM"));
    if (oldTimes.isEmpty() || CopyFile(oldTimes, BaseName::TimPath(newBase)) == Copy::Error)
        TimeStamps::removeFile(newBase);
}

void FileCommands::SaveAs() {
    V& v = ctx_.v;
    const QString path = ctx_.dialogs.saveFile(FileTexts::TitleSaveAs(), FileTexts::Filter(), startFolder());
    rememberFolder(path);
    if (path.isEmpty()) return;
    if (!BaseName::IsPath(path)) {
        ctx_.msg.ShowError(29);
        return;
    }
    const QString newBase = BaseName::Base(path);
    const QString newDatName = BaseName::DatPath(newBase);
    if (!BaseName::Find(newBase, QStringLiteral("DAT")).isEmpty() && ctx_.msg.AskOkCancel(FileTexts::AskOverwrite()))
        return;
    // Saving onto the series' own values file keeps it as it is.
    if (CopyFile(v.DatName, newDatName) == Copy::Error) {
        ctx_.msg.ShowError(33);
        return;
    }
    const QString oldBase = v.BasisName;
    carryTimes(oldBase, newBase);
    v.BasisName = newBase;
    p_.parameter.ReadParameter();
    if (p_.files.WriteHedFile() == -1) {
        // The old pair stays the open series.
        v.BasisName = oldBase;
        ctx_.msg.ShowError(30);
        return;
    }
    p_.files.CloseDatFile();
    v.DatName = newDatName;
    v.HedName.clear();
    TitleWithFile();
}

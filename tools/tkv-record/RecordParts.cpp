#include "RecordParts.h"

#include "base/core/Messages.h"
#include "base/core/V.h"
#include "platform/qt/ProgramStart.h"

#include <unistd.h>

void RecordFenster::StopMessung() {
    if (run) run->StopMessung();
}

MsgResult KonsolenDialoge::messageBox(MsgIcon icon, const QString&, const QString& text, MsgButtons buttons) {
    if (buttons == MsgButtons::OkCancel) {
        std::fprintf(ziel, "tkv-record: %s -> %s\n", qUtf8Printable(text), antwortOk ? "OK" : "Abbrechen");
        std::fflush(ziel);
        return antwortOk ? MsgResult::Ok : MsgResult::Cancel;
    }
    if (icon == MsgIcon::Information && status && status->status().trimmed() == text) return MsgResult::Ok;
    if (icon == MsgIcon::Critical) {
        ++fehlerBoxen;
        letzterFehler = text;
    }
    std::fprintf(ziel, "tkv-record: %s\n", qUtf8Printable(text));
    std::fflush(ziel);
    return MsgResult::Ok;
}

bool KonsolenShell::startProgram(const QString& commandLine) { return ProgramStart::startDetached(commandLine); }

void KonsolenShell::beep() {
    ++beeps;
    if (::isatty(STDERR_FILENO)) {
        const char bel = '\a';
        [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, &bel, 1);
    }
}

QString RecordEinstellungen::read(const QString& section, const QString& key, const QString& defaultValue) {
    if (nummer_ > 0 && section == Settings::Schnittstellen && key == QStringLiteral("Com%1").arg(nummer_)) return device_;
    return basis_.read(section, key, defaultValue);
}

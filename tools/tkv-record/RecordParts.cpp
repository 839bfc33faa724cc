#include "RecordParts.h"

#include "base/core/Messages.h"
#include "base/core/V.h"
#include "platform/qt/ProgramStart.h"

#include <QCoreApplication>

#include <unistd.h>

void RecordWindow::StopMessung() {
    if (run) run->StopMessung();
}

MsgResult ConsoleDialogs::messageBox(MsgIcon icon, const QString&, const QString& text, MsgButtons buttons) {
    if (buttons == MsgButtons::OkCancel) {
        std::fprintf(target, "tkv-record: %s -> %s\n", qUtf8Printable(text),
                     qUtf8Printable(responseOk ? QStringLiteral("OK") : QCoreApplication::translate("TkvRecord", "Abbrechen")));
        std::fflush(target);
        return responseOk ? MsgResult::Ok : MsgResult::Cancel;
    }
    if (icon == MsgIcon::Information && status && status->status().trimmed() == text) return MsgResult::Ok;
    if (icon == MsgIcon::Critical) {
        ++errorBoxes;
        lastError = text;
    }
    std::fprintf(target, "tkv-record: %s\n", qUtf8Printable(text));
    std::fflush(target);
    return MsgResult::Ok;
}

bool ConsoleShell::startProgram(const QString& commandLine) { return ProgramStart::startDetached(commandLine); }

void ConsoleShell::beep() {
    ++beeps;
    if (::isatty(STDERR_FILENO)) {
        const char bel = '\a';
        [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, &bel, 1);
    }
}

QString RecordSettings::read(const QString& section, const QString& key, const QString& defaultValue) {
    if (number_ > 0 && section == Settings::Ports && key == QStringLiteral("Com%1").arg(number_)) return device_;
    return base_.read(section, key, defaultValue);
}

#include "platform/qt/ProgramStart.h"

#include <QProcess>
#include <QStringList>

namespace ProgramStart {

bool startDetached(const QString& commandLine) {
    QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty()) return false;
    const QString program = words.takeFirst();
    return QProcess::startDetached(program, words);
}

}  // namespace ProgramStart

#pragma once
// Starting a program from a command line with QtCore alone: the line is split into words
// as a shell would (QProcess::splitCommand), but never handed to a shell, and the program
// runs detached (nobody waits for it).

#include <QString>

namespace ProgramStart {

// False when the line holds no program or the program cannot be started.
bool startDetached(const QString& commandLine);

}  // namespace ProgramStart

#include "platform/qt/QtShell.h"

#include "platform/qt/ProgramStart.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

bool QtShell::openDocument(const QString& path) {
    if (path.isEmpty() || !QFileInfo::exists(path)) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool QtShell::startProgram(const QString& commandLine) { return ProgramStart::startDetached(commandLine); }

void QtShell::beep() { QApplication::beep(); }

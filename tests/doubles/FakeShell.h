/*
 * Logs each request before answering with a result the test can set beforehand, so a refused open
 * or start still appears in its list; nothing is really launched or sounded.
 */
#pragma once
#include "platform/Shell.h"

#include <QStringList>

// Shell double: records opened documents, started command lines and beeps.
class FakeShell : public Shell {
public:
    QStringList opened;
    QStringList started;
    int beeps = 0;
    bool openSucceeds = true;
    bool startSucceeds = true;

    bool openDocument(const QString& path) override {
        opened << path;
        return openSucceeds;
    }
    bool startProgram(const QString& commandLine) override {
        started << commandLine;
        return startSucceeds;
    }
    void beep() override { ++beeps; }
};

#pragma once
// Starting programs, opening documents and the beep through Qt. A command line is split
// into words as a shell would, but is never handed to a shell.

#include "platform/Shell.h"

class QtShell : public Shell {
public:
    bool openDocument(const QString& path) override;
    bool startProgram(const QString& commandLine) override;
    void beep() override;
};

#pragma once
// The desktop shell: open a document with its registered program, start a program from a
// command line (split into words as a shell would, but never through a shell), and beep.

#include <QString>

class Shell {
public:
    virtual ~Shell() = default;
    virtual bool openDocument(const QString& path) = 0;
    // Starts the program detached, minimised where the desktop allows; false when it cannot be started.
    virtual bool startProgram(const QString& commandLine) = 0;
    virtual void beep() = 0;
};

#pragma once
// Finds and loads the sigrok module (SigrokModule.h). It lies in a folder fixed relative to
// the program's own file (lib/tkv/ beside bin/, in the build tree as in an installation);
// neither the current folder nor an environment variable changes which file is loaded.
// Once loaded it stays loaded until the process ends.

#include <QString>

class SigrokModule;

// The module's file for a program in programFolder.
QString sigrokModulePath(const QString& programFolder);

// The module, loaded on the first call; null with a German message when it is missing or
// unusable (the same message on every call).
SigrokModule* loadSigrokModule(QString& error);

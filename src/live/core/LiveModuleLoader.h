#pragma once
// Finds and loads the network module (LiveModule.h). It lies in a folder fixed relative to
// the program's own file (lib/tkv/ beside bin/, in the build tree as in an installation);
// neither the current folder nor an environment variable changes which file is loaded.
// Once loaded it stays loaded until the process ends.

#include <QString>

class LiveModule;

// The module's file for a program in programFolder.
QString liveModulePath(const QString& programFolder);

// The module, loaded on the first call; null when it is missing or unusable. error holds a
// German message the first time it fails and stays empty after that (it has been told).
LiveModule* loadLiveModule(QString& error);

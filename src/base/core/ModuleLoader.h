#pragma once
// A module of the program (lib/tkv/*.so, a Qt plugin) loaded on demand and never unloaded:
// what it made lives until the program ends.

#include <QObject>
#include <QString>

// What the user reads when the module cannot serve: %1 is the module's path, %2 in
// `unloadable` the loader's own message.
struct ModuleTexts {
    QString missing;
    QString unloadable;
    QString otherVersion;
};

// The module's root object at path, or null with the fitting text in error.
QObject* loadModuleRoot(const QString& path, const ModuleTexts& texts, QString& error);

// The module's interface I, or null with the fitting text in error.
template <class I>
I* loadModule(const QString& path, const ModuleTexts& texts, QString& error) {
    QObject* root = loadModuleRoot(path, texts, error);
    if (!root) return nullptr;
    auto* module = qobject_cast<I*>(root);
    if (!module) error = texts.otherVersion.arg(path);
    return module;
}

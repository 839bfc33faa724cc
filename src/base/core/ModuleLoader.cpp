#include "base/core/ModuleLoader.h"

#include <QFileInfo>
#include <QPluginLoader>

#include <memory>
#include <vector>

QObject* loadModuleRoot(const QString& path, const ModuleTexts& texts, QString& error) {
    if (!QFileInfo(path).isFile()) {
        error = texts.missing.arg(path);
        return nullptr;
    }
    // One loader per module file, kept for the program's life.
    static std::vector<std::unique_ptr<QPluginLoader>> loaders;
    QPluginLoader* loader = loaders.emplace_back(std::make_unique<QPluginLoader>(path)).get();
    loader->setLoadHints(QLibrary::PreventUnloadHint);
    QObject* root = loader->instance();
    if (!root) error = texts.unloadable.arg(path, loader->errorString());
    return root;
}

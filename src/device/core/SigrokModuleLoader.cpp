#include "device/core/SigrokModuleLoader.h"

#include "device/core/SigrokModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

#ifndef TKV_SIGROK_MODULE_REL
#define TKV_SIGROK_MODULE_REL "../lib/tkv"
#endif

namespace {

SigrokModule* load(const QString& path, QString& error) {
    if (!QFileInfo(path).isFile()) {
        error = QStringLiteral("Das sigrok-Modul für andere Messgeräte fehlt: %1 (es gehört zur Installation von TKV)")
                    .arg(path);
        return nullptr;
    }
    // Never unloaded: its session threads and instruments live until the program ends them.
    static QPluginLoader loader;
    loader.setFileName(path);
    loader.setLoadHints(QLibrary::PreventUnloadHint);
    QObject* root = loader.instance();
    if (!root) {
        error = QStringLiteral("Das sigrok-Modul kann nicht geladen werden: %1 (Meldung des Laders: %2)")
                    .arg(path, loader.errorString());
        return nullptr;
    }
    auto* module = qobject_cast<SigrokModule*>(root);
    if (!module) error = QStringLiteral("Das sigrok-Modul %1 passt nicht zu diesem Programm (andere Version)").arg(path);
    return module;
}

}  // namespace

QString sigrokModulePath(const QString& programFolder) {
    return QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral(TKV_SIGROK_MODULE_REL "/libtkvsigrok.so")));
}

SigrokModule* loadSigrokModule(QString& error) {
    static bool tried = false;
    static SigrokModule* module = nullptr;
    static QString failure;
    if (!tried) {
        tried = true;
        module = load(sigrokModulePath(QCoreApplication::applicationDirPath()), failure);
    }
    error = module ? QString() : failure;
    return module;
}

#include "device/core/SigrokModuleLoader.h"

#include "base/core/ModuleLoader.h"
#include "device/core/SigrokModule.h"

#include <QCoreApplication>
#include <QDir>

#ifndef TKV_SIGROK_MODULE_REL
#define TKV_SIGROK_MODULE_REL "../lib/tkv"
#endif

namespace {

// Never unloaded: its session threads and instruments live until the program ends them.
SigrokModule* load(const QString& path, QString& error) {
    const ModuleTexts texts{
        QCoreApplication::translate("SigrokModuleLoader",
                                    "Das sigrok-Modul für andere Messgeräte fehlt: %1 (es gehört zur Installation von TKV)"),
        QCoreApplication::translate("SigrokModuleLoader",
                                    "Das sigrok-Modul kann nicht geladen werden: %1 (Meldung des Laders: %2)"),
        QCoreApplication::translate("SigrokModuleLoader",
                                    "Das sigrok-Modul %1 passt nicht zu diesem Programm (andere Version)")};
    return loadModule<SigrokModule>(path, texts, error);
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

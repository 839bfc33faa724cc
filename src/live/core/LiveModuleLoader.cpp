#include "live/core/LiveModuleLoader.h"

#include "base/core/ModuleLoader.h"
#include "live/core/LiveModule.h"

#include <QCoreApplication>
#include <QDir>

#ifndef TKV_LIVE_MODULE_REL
#define TKV_LIVE_MODULE_REL "../lib/tkv"
#endif

namespace {

struct Loaded {
    LiveModule* module = nullptr;
    QString error;
    bool tried = false;
    bool told = false;
};

// Never unloaded: the parts it made live until the program ends.
LiveModule* load(const QString& path, QString& error) {
    static const ModuleTexts texts{
        QCoreApplication::translate("LiveModuleLoader", "Das Netzmodul für Fernanzeige und MQTT fehlt: %1 (es gehört zur Installation von TKV)."),
        QCoreApplication::translate("LiveModuleLoader", "Das Netzmodul für Fernanzeige und MQTT kann nicht geladen werden: %1 (Meldung des Laders: %2)"),
        QCoreApplication::translate("LiveModuleLoader", "Das Netzmodul %1 passt nicht zu diesem Programm (andere Version).")};
    return loadModule<LiveModule>(path, texts, error);
}

}  // namespace

QString liveModulePath(const QString& programFolder) {
    return QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral(TKV_LIVE_MODULE_REL "/libtkvlive.so")));
}

LiveModule* loadLiveModule(QString& error) {
    static Loaded l;
    error.clear();
    if (!l.tried) {
        l.tried = true;
        l.module = load(liveModulePath(QCoreApplication::applicationDirPath()), l.error);
    }
    if (!l.module && !l.told) {
        l.told = true;
        error = l.error;
    }
    return l.module;
}

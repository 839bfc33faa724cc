#include "live/core/LiveModuleLoader.h"

#include "live/core/LiveModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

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

LiveModule* load(const QString& path, QString& error) {
    if (!QFileInfo(path).isFile()) {
        error = QStringLiteral("Das Netzmodul für Fernanzeige und MQTT fehlt: %1 (es gehört zur Installation "
                               "von TKV).").arg(path);
        return nullptr;
    }
    // Never unloaded: the parts it made live until the program ends.
    static QPluginLoader loader;
    loader.setFileName(path);
    loader.setLoadHints(QLibrary::PreventUnloadHint);
    QObject* root = loader.instance();
    if (!root) {
        error = QStringLiteral("Das Netzmodul für Fernanzeige und MQTT kann nicht geladen werden: %1 "
                               "(Meldung des Laders: %2)").arg(path, loader.errorString());
        return nullptr;
    }
    auto* module = qobject_cast<LiveModule*>(root);
    if (!module) {
        error = QStringLiteral("Das Netzmodul %1 passt nicht zu diesem Programm (andere Version).").arg(path);
        return nullptr;
    }
    return module;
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

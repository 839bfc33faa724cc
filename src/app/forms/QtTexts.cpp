#include "app/forms/QtTexts.h"

#include "base/core/EnglishText.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {
bool install(QCoreApplication& app, const QString& name, const QString& folder) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(name, folder) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}
}  // namespace

bool LoadProgramTexts(QCoreApplication& app, UiLanguage language) {
    if (language == UiLanguage::English)
        return install(app, QString::fromLatin1(EnglishCatalogue), QString());
    return install(app, QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool LoadProgramTexts(QCoreApplication& app) {
    return LoadProgramTexts(app, PreferredUiLanguage());
}

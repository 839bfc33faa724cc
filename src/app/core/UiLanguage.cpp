#include "app/core/UiLanguage.h"

#include "base/core/EnglishText.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTranslator>
#include <QtGlobal>

namespace {
// "en_US.UTF-8", "en", "en@euro" → "en"; "C.UTF-8" → "c". Cut by hand: a regular
// expression would bring PCRE2 and its JIT into the programs' memory for this one look.
QString languageOf(const QString& locale) {
    const QString l = locale.trimmed().toLower();
    for (qsizetype i = 0; i < l.size(); ++i)
        if (QStringView(u"_.@-").contains(l[i])) return l.left(i);
    return l;
}
}  // namespace

UiLanguage PreferredUiLanguage(const EnvironmentLookup& env) {
    QString locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = env(name);
        if (!locale.isEmpty()) break;
    }
    const QString lang = languageOf(locale);
    if (lang.isEmpty() || lang == QLatin1String("c") || lang == QLatin1String("posix")) return UiLanguage::German;
    for (const QString& entry : env("LANGUAGE").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString l = languageOf(entry);
        if (l == QLatin1String("en")) return UiLanguage::English;
        if (l == QLatin1String("de")) return UiLanguage::German;
    }
    return lang == QLatin1String("en") ? UiLanguage::English : UiLanguage::German;
}

UiLanguage PreferredUiLanguage() {
    return PreferredUiLanguage([](const char* name) { return qEnvironmentVariable(name); });
}

bool InstallUiTranslation(QTranslator& translator, UiLanguage language) {
    return language == UiLanguage::English && translator.load(QString::fromLatin1(EnglishCatalogue)) &&
           QCoreApplication::installTranslator(&translator);
}

QString UiText(const char* context, const char* source) {
    static const bool english = PreferredUiLanguage() == UiLanguage::English;
    return english ? EnglishText(context, source) : QString::fromUtf8(source);
}

#include "app/core/UiLanguage.h"

#include <QStringList>
#include <QtGlobal>

namespace {
// "en_US.UTF-8", "en", "en@euro" → "en"; "C.UTF-8" → "c". Cut by hand: a regular
// expression would bring PCRE2 and its JIT into the program's memory for this one look.
QString languageOf(const QString& locale) {
    QString l = locale.trimmed().toLower();
    for (qsizetype i = 0; i < l.size(); ++i) {
        const QChar c = l.at(i);
        if (c == u'_' || c == u'.' || c == u'@' || c == u'-') return l.left(i);
    }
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

#include "base/core/EnglishText.h"

#include <QTranslator>

QString EnglishText(const char* context, const char* source) {
    // Read once, on the first text asked for; the catalogue stays for the program's life.
    static const QTranslator* const english = [] {
        static QTranslator t;
        return t.load(QString::fromLatin1(EnglishCatalogue)) ? &t : nullptr;
    }();
    if (english) {
        const QString text = english->translate(context, source);
        if (!text.isEmpty()) return text;
    }
    return QString::fromUtf8(source);
}

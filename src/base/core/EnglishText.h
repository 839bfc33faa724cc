#pragma once
// The program's English catalogue (resources/translations/tkv_en.ts, compiled into tkvcore
// as :/translations/tkv_en.qm), asked directly, without an application object.

#include <QString>

inline constexpr char EnglishCatalogue[] = ":/translations/tkv_en.qm";

// The English of a marked text (QT_TRANSLATE_NOOP(context, text)) whatever the locale: for
// an answer in the language its reader asks for, or a message made where no translator is
// installed. The text as written when the catalogue has none.
QString EnglishText(const char* context, const char* source);

#pragma once
// The language of the interface: German (the language the texts are written in) or English
// (from the translation built into the program). Chosen from the environment the way
// gettext chooses: the C/POSIX locale is German whatever LANGUAGE says; otherwise the first
// German or English entry of LANGUAGE decides, then the locale (LC_ALL, LC_MESSAGES, LANG,
// the first one set): "en…" is English, everything else German.

#include <QString>
#include <functional>

enum class UiLanguage { German, English };

// Looks a variable up; an empty text for one that is not set.
using EnvironmentLookup = std::function<QString(const char* name)>;

UiLanguage PreferredUiLanguage(const EnvironmentLookup& env);
// The same from the process environment.
UiLanguage PreferredUiLanguage();

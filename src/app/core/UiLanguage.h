#pragma once
// The language of the interface: German (the language the texts are written in) or English
// (from the translation built into the program). Chosen from the environment the way
// gettext chooses: the C/POSIX locale is German whatever LANGUAGE says; otherwise the first
// German or English entry of LANGUAGE decides, then the locale (LC_ALL, LC_MESSAGES, LANG,
// the first one set): "en…" is English, everything else German.

#include <QString>
#include <functional>

class QTranslator;

enum class UiLanguage { German, English };

// Looks a variable up; an empty text for one that is not set.
using EnvironmentLookup = std::function<QString(const char* name)>;

UiLanguage PreferredUiLanguage(const EnvironmentLookup& env);
// The same from the process environment.
UiLanguage PreferredUiLanguage();

// The command-line programs' messages: under English the program's catalogue (built into
// tkvcore) goes into the application object through translator, which must outlive its use;
// under German, the language the texts are written in, nothing is loaded. True when installed.
bool InstallUiTranslation(QTranslator& translator, UiLanguage language = PreferredUiLanguage());

// A text of the catalogue in the language of the locale without an application object (a
// tool that has none, or a message made before one exists): the English translation under
// English when there is one, otherwise the text as written. Mark the text with
// QT_TRANSLATE_NOOP(context, text) so that lupdate finds it.
QString UiText(const char* context, const char* source);

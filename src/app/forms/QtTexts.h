#pragma once
// The interface's language: the program's own texts are written in German; in English they
// come from the translation built into the program (resources/translations/tkv_en.ts).
// Qt's own standard dialogs and widgets (file dialogs, printer dialog, message box buttons,
// the context menu of a text field) follow the same choice: German from Qt's translations
// folder ("qtbase_de"), English as Qt writes them.

#include "app/core/UiLanguage.h"

class QCoreApplication;

// Installs the texts of the language into the application. False when a translation cannot
// be found or read; those texts then stay as they are written (the program's German, Qt's
// English).
bool LoadProgramTexts(QCoreApplication& app, UiLanguage language);
// The language the environment asks for (PreferredUiLanguage).
bool LoadProgramTexts(QCoreApplication& app);

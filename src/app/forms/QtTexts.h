#pragma once
// The texts of Qt's own standard dialogs and widgets (file dialogs, printer dialog,
// message box buttons, the context menu of a text field) in German, whatever the
// desktop's language is: the program speaks German throughout.

class QCoreApplication;

// Installs Qt's German translation ("qtbase_de" from Qt's translations folder) into the
// application. False when it cannot be found or read; Qt's texts then stay English.
bool LoadGermanQtTexts(QCoreApplication& app);

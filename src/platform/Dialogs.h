#pragma once
// Modal message boxes, file dialogs and the printer dialog. Every dialog can be cancelled.

#include <QString>
#include <functional>

class QPrinter;

enum class MsgIcon { None, Critical, Exclamation, Information, Question };
enum class MsgButtons { Ok, OkCancel };
enum class MsgResult { Ok, Cancel, Closed };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual MsgResult messageBox(MsgIcon icon, const QString& title, const QString& text, MsgButtons buttons) = 0;
    // Return the chosen path, or an empty text when the dialog was cancelled. The dialog
    // starts in the folder `startFolder`.
    virtual QString openFile(const QString& title, const QString& filter, const QString& startFolder) = 0;
    virtual QString saveFile(const QString& title, const QString& filter, const QString& startFolder) = 0;
    // A save dialog that proposes a path (folder and name); the dialog itself asks before
    // an existing file is replaced.
    virtual QString saveFileProposed(const QString& title, const QString& filter, const QString& proposal) = 0;
    // Lets the user choose and set up the printer; false when cancelled.
    virtual bool choosePrinter(QPrinter* printer) = 0;
    // Shows the pages that `pages` draws onto a printer in a print preview, from which the
    // user may print them as well. `pages` may be called again (another page setup).
    virtual void printPreview(QPrinter* printer, const std::function<void(QPrinter*)>& pages) = 0;
};

// Title of boxes that carry the application's own title.
inline const QString AppTitle = QStringLiteral("TKV32");

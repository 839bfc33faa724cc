#pragma once
// Dialog double: message boxes are recorded and answered from a script; file dialogs
// return chosen paths; the printer dialog is accepted or cancelled as told.

#include "platform/Dialogs.h"

#include <QFileInfo>
#include <QList>
#include <functional>
#include <QQueue>
#include <QStringList>

struct ShownBox {
    MsgIcon icon;
    QString title;
    QString text;
    MsgButtons buttons;
};

class ScriptedDialogs : public Dialogs {
public:
    QList<ShownBox> boxes;            // every message box shown, in order
    QQueue<MsgResult> answers;        // answers for OK/Cancel boxes; default OK
    QQueue<QString> paths;            // answers for file dialogs; empty text = cancel
    QList<QPair<QString, QString>> fileDialogs;  // (title, filter) of every file dialog shown
    QStringList proposals;            // paths proposed by save dialogs that propose one
    QStringList startFolders;                    // the folder each file dialog started in
    bool printerAccepted = true;
    int printerDialogs = 0;
    int previews = 0;
    // The preview's pages are built onto the printer as onPrinter sets it up (e.g. a PDF file).
    std::function<void(QPrinter*)> onPrinter;   // sets the accepted printer up (e.g. PDF output)

    MsgResult messageBox(MsgIcon icon, const QString& title, const QString& text, MsgButtons buttons) override {
        boxes.append({icon, title, text, buttons});
        if (buttons == MsgButtons::Ok) return MsgResult::Ok;
        return answers.isEmpty() ? MsgResult::Ok : answers.dequeue();
    }
    QString openFile(const QString& title, const QString& filter, const QString& startFolder) override {
        return fileDialog(title, filter, startFolder);
    }
    QString saveFile(const QString& title, const QString& filter, const QString& startFolder) override {
        return fileDialog(title, filter, startFolder);
    }
    QString saveFileProposed(const QString& title, const QString& filter, const QString& proposal) override {
        proposals.append(proposal);
        return fileDialog(title, filter, QFileInfo(proposal).path());
    }
    bool choosePrinter(QPrinter* printer) override {
        ++printerDialogs;
        if (printerAccepted && onPrinter) onPrinter(printer);
        return printerAccepted;
    }
    void printPreview(QPrinter* printer, const std::function<void(QPrinter*)>& pages) override {
        ++previews;
        if (onPrinter) onPrinter(printer);
        pages(printer);
    }
    QString fileDialog(const QString& title, const QString& filter, const QString& startFolder) {
        fileDialogs.append({title, filter});
        startFolders.append(startFolder);
        return paths.isEmpty() ? QString() : paths.dequeue();
    }
    QStringList texts() const {
        QStringList t;
        for (const auto& b : boxes) t << b.text;
        return t;
    }
};

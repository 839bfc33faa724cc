#pragma once
// Message boxes, file dialogs and the printer dialog with Qt's own widgets.

#include "platform/Dialogs.h"

#include <functional>

class QWidget;

class QtDialogs : public Dialogs {
public:
    // parent: the window the dialogs belong to (the main window), asked at each call.
    explicit QtDialogs(std::function<QWidget*()> parent = {}) : parent_(std::move(parent)) {}

    MsgResult messageBox(MsgIcon icon, const QString& title, const QString& text, MsgButtons buttons) override;
    QString openFile(const QString& title, const QString& filter, const QString& startFolder) override;
    QString saveFile(const QString& title, const QString& filter, const QString& startFolder) override;
    QString saveFileProposed(const QString& title, const QString& filter, const QString& proposal) override;
    bool choosePrinter(QPrinter* printer) override;
    void printPreview(QPrinter* printer, const std::function<void(QPrinter*)>& pages) override;

    // The program's filter form "Messwerte *.DAT |*.DAT|Alle Dateien *.* |*.*" (description
    // and patterns alternating, separated by "|", patterns separated by ";") in Qt's form
    // "Messwerte *.DAT (*.DAT);;Alle Dateien *.* (*)". "*.*" stands for every file.
    static QString qtFilter(const QString& filter);

private:
    QWidget* parent() const;
    std::function<QWidget*()> parent_;
};

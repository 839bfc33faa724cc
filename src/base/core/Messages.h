#pragma once
// The message catalogue and the four ways the program speaks to the user:
// error box, information box, OK/Cancel question and the status line.

#include <QString>
#include <functional>

class Dialogs;
struct V;

// Catalogue text of a message number; numbers without an entry give the empty text.
// Number 34 is composed from the current BasisName.
QString MeldungText(int number, const QString& basisName);

// Texts beside the catalogue, without a number of their own.
// The time-stamp file of a run could not be written (beside 33 for the values file).
QString MessageTimSave();

class Messages {
public:
    Messages(Dialogs& dialogs, V& v) : dialogs_(dialogs), v_(v) {}

    // Modal box with the catalogue text, critical icon, OK, title "Fehler-Meldung".
    void ShowError(int number);
    // The same box with a text beside the catalogue.
    void ShowErrorText(const QString& text);
    // Modal box with the catalogue text, information icon, OK, title "System-Meldung".
    void ShowInfo(int number);
    // Question box with OK and Cancel and an empty title. False only when OK was chosen.
    bool AskOkCancel(const QString& text);
    // Caption of the status line; stays until the next call.
    void SetStatus(const QString& text);
    QString status() const { return status_; }

    // The main window shows the status text here.
    std::function<void(const QString&)> statusSink;

private:
    Dialogs& dialogs_;
    V& v_;
    QString status_;
};

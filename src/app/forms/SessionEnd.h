#pragma once
// SIGTERM, SIGHUP, SIGINT and the session manager's logout end the program as "Beenden"
// does: the main window closes, so a run ends as its Stop ends it, quietly (the header
// states the values on disk, the watchers hear the end), a download ends as its
// "Abbrechen", the time-out is saved and the port closed; then the program ends. The
// signals reach the event loop through a pipe (SignalPipe); the handler does nothing else.

#include "platform/qt/SignalPipe.h"

#include <QObject>

class QWidget;

class SessionEnd : public QObject {
    Q_OBJECT
public:
    // mainWindow: closed when one of the signals arrives or the session ends.
    explicit SessionEnd(QWidget& mainWindow, QObject* parent = nullptr);

    // The signal handlers are in place.
    bool ok() const { return caughtSignals_.ok(); }

private:
    void end();

    QWidget& w_;
    SignalPipe caughtSignals_;
};

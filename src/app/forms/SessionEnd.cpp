#include "app/forms/SessionEnd.h"

#include <QGuiApplication>
#include <QWidget>

#include <csignal>

#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

SessionEnd::SessionEnd(QWidget& mainWindow, QObject* parent)
    : QObject(parent), w_(mainWindow), caughtSignals_({SIGTERM, SIGHUP, SIGINT}) {
    connect(&caughtSignals_, &SignalPipe::arrived, this, &SessionEnd::end);
#if QT_CONFIG(sessionmanager)
    // The session manager waits for this answer before the session ends: the run's files
    // are complete by the time it has returned.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { end(); });
#endif
}

void SessionEnd::end() {
    // The window's close ends a run or download and then the program; a second signal
    // while that happens changes nothing.
    w_.close();
}

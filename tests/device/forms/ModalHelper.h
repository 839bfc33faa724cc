#pragma once
// Drives a modal dialog from inside its exec(): once the dialog is the active modal
// widget, the action runs on it. Gives up after a second and closes the dialog, so a
// test never blocks.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

inline void whenModal(std::function<void(QWidget*)> action, int attempts = 100, QWidget* notThis = nullptr) {
    QTimer::singleShot(attempts == 100 ? 0 : 10, [action, attempts, notThis] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w != notThis) {
            action(w);
            return;
        }
        if (attempts > 0) {
            whenModal(action, attempts - 1, notThis);
            return;
        }
        qWarning("no modal dialog appeared");
        if (auto* d = qobject_cast<QDialog*>(w)) d->done(QDialog::Rejected);
    });
}

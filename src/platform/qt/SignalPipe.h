#pragma once
// Process signals delivered on the event loop: the handler only writes the signal's number
// into a pipe (async-signal-safe), and a socket notifier on the pipe's other end emits
// `arrived` from the event loop, where anything may be done. One per process, as the
// handlers are.

#include <QObject>
#include <QSocketNotifier>
#include <initializer_list>
#include <memory>
#include <vector>

class SignalPipe : public QObject {
    Q_OBJECT
public:
    // Installs the handler for each of `which`; ok() tells whether that worked.
    explicit SignalPipe(std::initializer_list<int> which, QObject* parent = nullptr);
    // The signals get their default action again and the pipe is closed.
    ~SignalPipe() override;
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    bool ok() const { return ok_; }

signals:
    void arrived(int signal);

private:
    void readIn();

    bool ok_ = false;
    std::vector<int> caughtSignals_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

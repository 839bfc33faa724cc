#include "platform/qt/SignalPipe.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int pipeFd[2] = {-1, -1};

void onSignal(int signal) {
    const int saved = errno;
    const auto c = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(pipeFd[1], &c, 1);
    errno = saved;
}

}  // namespace

SignalPipe::SignalPipe(std::initializer_list<int> which, QObject* parent) : QObject(parent), caughtSignals_(which) {
    if (pipeFd[0] >= 0 || ::pipe2(pipeFd, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(pipeFd[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &SignalPipe::readIn);
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ok_ = true;
    for (const int s : caughtSignals_) ok_ = ::sigaction(s, &sa, nullptr) == 0 && ok_;
}

SignalPipe::~SignalPipe() {
    if (!notifier_) return;
    for (const int s : caughtSignals_) std::signal(s, SIG_DFL);
    notifier_.reset();
    ::close(pipeFd[0]);
    ::close(pipeFd[1]);
    pipeFd[0] = pipeFd[1] = -1;
}

void SignalPipe::readIn() {
    unsigned char buf[16];
    ssize_t n;
    while ((n = ::read(pipeFd[0], buf, sizeof buf)) > 0) {
        for (ssize_t i = 0; i < n; ++i) emit arrived(int(buf[i]));
    }
}

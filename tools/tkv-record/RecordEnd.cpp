#include "RecordEnd.h"

RecordEnd::RecordEnd(Clock& clock, std::function<void()> finished) : clock_(clock), finished_(std::move(finished)) {}

void RecordEnd::over() { open_ = 1; }   // ready() closes this one

void RecordEnd::linger(int ms) {
    if (ms <= 0 || lingering()) return;
    lingerTimer_ = clock_.timer();
    lingerTimer_->expired = [this] { partDone(); };
    ++open_;
    lingerTimer_->start(ms);
}

std::function<void()> RecordEnd::part() {
    ++open_;
    return [this] { partDone(); };
}

void RecordEnd::ready() { partDone(); }

void RecordEnd::partDone() {
    if (--open_ == 0 && finished_) finished_();
}

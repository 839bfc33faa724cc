#include "device/core/SilenceWatch.h"

#include "base/core/V.h"

SilenceWatch::SilenceWatch(Clock& clock, const V& v, Watcher& list, int limitMs)
    : clock_(clock), v_(v), list_(list), idleLimitMs_(limitMs), limitMs_(limitMs), timer_(clock.timer()) {
    timer_->expired = [this] { expired(); };
}

void SilenceWatch::startWatching() {
    watching_ = true;
    sinceMs_ = clock_.monotonicMs();
    lastReadingMs_ = -1;
    timer_->start(limitMs_);
}

void SilenceWatch::runBegins(SilenceListener& run, int limitMs) {
    run_ = &run;
    limitMs_ = limitMs;
    reported_ = false;   // the run hears of a silence that goes on into it
    sinceMs_ = clock_.monotonicMs();
    timer_->start(limitMs_);
}

void SilenceWatch::runEnds() {
    run_ = nullptr;
    limitMs_ = idleLimitMs_;
    sinceMs_ = clock_.monotonicMs();
    if (watching_) timer_->start(limitMs_);
    else timer_->stop();
}

void SilenceWatch::downloadEnds() {
    sinceMs_ = clock_.monotonicMs();
    if (watching_ || run_) timer_->start(limitMs_);
}

void SilenceWatch::reading(const Reading&) {
    lastReadingMs_ = sinceMs_ = clock_.monotonicMs();
    if (reported_) {
        reported_ = false;
        if (run_) run_->silenceChanged(false, QDateTime());
    }
    if ((watching_ || run_) && !timer_->isActive()) timer_->start(limitMs_);
}

void SilenceWatch::expired() {
    const std::int64_t now = clock_.monotonicMs();
    if (v_.DownloadLaeuft) {
        // The download's business now; afterwards the silence counts from then.
        sinceMs_ = now;
        timer_->start(limitMs_);
        return;
    }
    const std::int64_t age = now - sinceMs_;
    if (age < limitMs_) {
        timer_->start(int(limitMs_ - age));
        return;
    }
    if (reported_) return;
    reported_ = true;
    const QDateTime nowTime = clock_.now();
    const QDateTime last = lastReadingMs_ < 0 ? QDateTime() : nowTime.addMSecs(-(now - lastReadingMs_));
    if (run_) run_->silenceChanged(true, last.isValid() ? last : nowTime.addMSecs(-age));
    // Told once by the list, whoever else found it before.
    list_.instrumentSilent(true, last);
}

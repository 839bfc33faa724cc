#pragma once
// A clock the test owns: time stands still until the test moves it. step() handles the
// events already posted to the event loop, then advances the clock to the next timer armed
// on it and fires that timer; runWhile() steps as long as a condition holds. So a run of
// many intervals, a silence or a time-out takes no wall time, and every time stamp,
// interval and silence is exact.

#include "platform/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

class ManualClock final : public Clock {
public:
    explicit ManualClock(const QDateTime& start = QDateTime(QDate(2024, 5, 6), QTime(11, 26, 40))) : start_(start) {}
    ~ManualClock() override {
        for (Hand* h : hands_) h->clock = nullptr;
    }

    // Clock
    QDateTime now() const override { return start_.addMSecs(ms_); }
    std::int64_t monotonicMs() const override { return kBaseMs + ms_; }
    std::unique_ptr<ClockTimer> timer() override { return std::make_unique<Hand>(this); }

    // Handles what is posted, then fires the next armed timer (moving the clock to it).
    // False when no timer is armed.
    bool step() {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        Hand* h = next();
        if (!h) return false;
        ms_ = std::max(ms_, h->due + lateMs);
        h->active = false;
        if (h->expired) h->expired();
        return true;
    }
    // Steps while `cond` holds. When no timer is armed, whatever else the test runs on real
    // time (a real timer, a pty) gets up to `realMs` to happen. True when `cond` no longer holds.
    bool runWhile(const std::function<bool()>& cond, int realMs = 5000) {
        QElapsedTimer real;
        real.start();
        while (cond()) {
            if (step()) continue;
            if (real.elapsed() > realMs) return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        return true;
    }
    // Moves the clock on by ms, firing every timer that falls due on the way.
    void advance(std::int64_t ms) {
        const std::int64_t until = ms_ + ms;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        for (Hand* h = next(); h && h->due + lateMs <= until; h = next()) {
            ms_ = std::max(ms_, h->due + lateMs);
            h->active = false;
            if (h->expired) h->expired();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        ms_ = std::max(ms_, until);
    }

    // Runs f once the clock has advanced by ms (as QTimer::singleShot would on real time).
    void after(int ms, std::function<void()> f) {
        once_.push_back(timer());
        ClockTimer& t = *once_.back();
        t.expired = std::move(f);
        t.start(ms);
    }
    // Milliseconds since the clock was made.
    std::int64_t elapsedMs() const { return ms_; }
    // Sets the wall clock without moving the monotonic one (the user set the clock).
    void set(const QDateTime& now) { start_ = now.addMSecs(-ms_); }

    static constexpr std::int64_t kBaseMs = 1000000;
    // Every timer fires this late, as a busy machine's timers do.
    int lateMs = 0;

private:
    struct Hand final : ClockTimer {
        explicit Hand(ManualClock* c) : clock(c) { clock->hands_.push_back(this); }
        ~Hand() override {
            if (clock) clock->hands_.erase(std::remove(clock->hands_.begin(), clock->hands_.end(), this), clock->hands_.end());
        }
        void start(int ms) override {
            if (!clock) return;
            due = clock->ms_ + std::max(0, ms);
            order = ++clock->order_;
            active = true;
        }
        void stop() override { active = false; }
        bool isActive() const override { return active; }

        ManualClock* clock;
        std::int64_t due = 0;
        std::uint64_t order = 0;   // timers due at the same time fire in the order they were armed
        bool active = false;
    };

    Hand* next() const {
        Hand* best = nullptr;
        for (Hand* h : hands_)
            if (h->active && (!best || h->due < best->due || (h->due == best->due && h->order < best->order))) best = h;
        return best;
    }

    QDateTime start_;
    std::int64_t ms_ = 0;
    std::uint64_t order_ = 0;
    std::vector<Hand*> hands_;
    std::vector<std::unique_ptr<ClockTimer>> once_;
};

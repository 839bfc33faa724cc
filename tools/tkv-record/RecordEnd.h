#pragma once
// The end of tkv-record after its run: the program ends when each part that still has
// something to do has finished (the broker has what waits for it) and the live service has
// shown the ended run for its linger time, timed on the handed clock.

#include "platform/Clock.h"

#include <functional>
#include <memory>

class RecordEnd {
public:
    // `finished` is called once, when everything begun after over() is done.
    RecordEnd(Clock& clock, std::function<void()> finished);

    // The run is over. The program ends once ready() is called, the linger (if any) is
    // over and every part() given out has been called back.
    void over();
    // The live service shows the end for `ms` more.
    void linger(int ms);
    // A part that ends in its own time: call the function returned when it is done.
    std::function<void()> part();
    // Everything is begun.
    void ready();
    bool lingering() const { return lingerTimer_ && lingerTimer_->isActive(); }

private:
    void partDone();

    Clock& clock_;
    std::function<void()> finished_;
    std::unique_ptr<ClockTimer> lingerTimer_;
    int open_ = 0;
};

/*
 * Runs timers from a shared list of running timers kept in LayerState, polled by serviceTimers
 * against the system clock in milliseconds. start adds a timer with its due time, while stop and
 * destruction remove it. fire moves the due time on, counts, dispatches TIMER and, once
 * repeatCount is reached, stops the timer and dispatches TIMER_COMPLETE.
 */
#include "openfl/utils/Timer.hpp"

#include "lime/system/System.hpp"
#include "openfl/LayerState.hpp"
#include "openfl/events/TimerEvent.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace openfl::utils {

namespace {
std::vector<Timer*>& runningTimers() { return LayerState::instance().runningTimers; }
void forget(Timer* t) {
    auto& list = runningTimers();
    list.erase(std::remove(list.begin(), list.end(), t), list.end());
}
} // namespace

Timer::Timer(double delay, int repeatCount) : delay_(delay), repeatCount_(repeatCount) {}

// Removing the timer on destruction keeps the list from holding a dangling pointer.
Timer::~Timer() { forget(this); }

void Timer::start() {
    if (running_) return;
    running_ = true;
    // The delay is floored: a delay of 100.7 is due 100 ms from now.
    due_ = now() + std::floor(delay_);
    runningTimers().push_back(this);
}

void Timer::stop() {
    if (!running_) return;
    running_ = false;
    forget(this);
}

void Timer::reset() {
    stop();
    currentCount_ = 0;
}

void Timer::setDelay(double delay) {
    delay_ = delay;
    // Changing the delay of a running timer restarts its wait from now.
    if (running_) due_ = now() + std::floor(delay_);
}

double Timer::now() { return lime::system::System::getTimer(); }

int Timer::serviceTimers() {
    const double t = now();
    // A snapshot: a handler may start or stop timers; stopped ones no longer fire.
    std::vector<Timer*> due;
    for (Timer* timer : runningTimers())
        if (t >= timer->due_) due.push_back(timer);
    int fired = 0;
    for (Timer* timer : due) {
        auto& list = runningTimers();
        // Each timer fires at most once per call, even when several periods have passed.
        if (std::find(list.begin(), list.end(), timer) == list.end() || !timer->running_) continue;
        timer->fire();
        ++fired;
    }
    return fired;
}

void Timer::delayRunningTimers(double ms) {
    // Pushes every running timer's due time later by ms, keeping their spacing.
    for (Timer* timer : runningTimers()) timer->due_ += ms;
}

void Timer::fire() {
    // Moves on from the old due time rather than from now, so late service adds no drift; a delay
    // under 1 counts as 1, so due_ always moves.
    due_ += std::max(1.0, std::floor(delay_));
    ++currentCount_;
    events::TimerEvent tick(events::TimerEvent::TIMER);
    dispatchEvent(tick);
    // running_ is checked because a TIMER handler may already have stopped the timer, and then no
    // completion is sent; a repeatCount of 0 or less never completes.
    if (repeatCount_ > 0 && currentCount_ >= repeatCount_ && running_) {
        stop();
        events::TimerEvent done(events::TimerEvent::TIMER_COMPLETE);
        dispatchEvent(done);
    }
}

} // namespace openfl::utils

// openfl.utils.Timer: fires "timer" every `delay` milliseconds, serviced by the application's
// updates: each update fires a running timer whose due time has come exactly once and moves its
// due time on by one delay, however late the update. Main thread only.
#pragma once

#include "openfl/events/EventDispatcher.hpp"

namespace openfl::utils {

class Timer : public events::EventDispatcher {
public:
    // delay in milliseconds, taken as whole milliseconds when scheduling; repeatCount 0: no limit.
    explicit Timer(double delay, int repeatCount = 0);
    ~Timer() override;
    std::string className() const override { return "openfl.utils.Timer"; }

    // On a running timer start does nothing; on a stopped one the first firing is one delay away.
    void start();
    void stop();
    // Stops and sets currentCount to 0.
    void reset();

    bool running() const { return running_; }
    int currentCount() const { return currentCount_; }
    double delay() const { return delay_; }
    void setDelay(double delay);
    int repeatCount() const { return repeatCount_; }
    void setRepeatCount(int count) { repeatCount_ = count; }
    double nextFireTime() const { return due_; }

    // --- servicing, called by the application ---
    // The media layer's clock (lime::system::System::getTimer), in milliseconds.
    static double now();
    // Fires every running timer that is due at now(); returns how many fired.
    static int serviceTimers();
    // Moves every running timer's next firing later by ms (time spent inactive).
    static void delayRunningTimers(double ms);

private:
    void fire();
    double delay_;
    int repeatCount_;
    int currentCount_ = 0;
    bool running_ = false;
    double due_ = 0;
};

} // namespace openfl::utils

// Timer servicing against the fake module's virtual clock.
#include "openfl/utils/Timer.hpp"
#include "openfl/events/TimerEvent.hpp"
#include "support/FakeNative.hpp"

#include <gtest/gtest.h>

using openfl::events::Listener;
using openfl::events::TimerEvent;
using openfl::utils::Timer;

namespace {

class TimerServicing : public ::testing::Test {
protected:
    // Every test starts the fake clock at 1000 ms, so a 10 ms timer started at once is first due
    // at 1010.
    void SetUp() override { fake.setTime(1000); }
    // Counts the events its bound handler receives; one instance per timer or event kind being
    // watched.
    struct Ticks {
        int n = 0;
        void on(TimerEvent&) { ++n; }
    };
    void listen(Timer& t, Ticks& ticks) {
        t.addEventListener(TimerEvent::TIMER, Listener::bind(&ticks, &Ticks::on));
    }

    testsupport::FakeNative fake; // its clock is the timers' clock
};

// Virtual time runs 1000, then 1009 (not yet due), then 1010 (fires), then 2010. The last jump
// covers a hundred periods, but one service call still adds only one tick, so the count is 2 and
// not 102.
TEST_F(TimerServicing, FiresAtMostOncePerUpdateHoweverFarBehind) {
    Timer t(10);
    Ticks ticks;
    listen(t, ticks);
    t.start();
    fake.advance(9);
    Timer::serviceTimers();
    EXPECT_EQ(ticks.n, 0);
    fake.advance(1);
    Timer::serviceTimers();
    EXPECT_EQ(ticks.n, 1);
    fake.advance(1000); // a hundred periods late
    Timer::serviceTimers();
    EXPECT_EQ(ticks.n, 2);
    EXPECT_EQ(t.currentCount(), 2);
}

// Start at 1000 sets the due time to 1010. A second start at 1007 leaves 1010 alone. Stop then
// start counts a fresh period from 1007, giving 1017.
TEST_F(TimerServicing, StartOnARunningTimerKeepsItsSchedule) {
    Timer t(10);
    t.start();
    const double due = t.nextFireTime();
    fake.advance(7);
    t.start();
    EXPECT_DOUBLE_EQ(t.nextFireTime(), due);
    t.stop();
    t.start();
    EXPECT_DOUBLE_EQ(t.nextFireTime(), fake.now() + 10);
}

TEST_F(TimerServicing, DelayTakenAsWholeMilliseconds) {
    // The fraction of 10.9 is dropped, not rounded up, so the due time is now + 10.
    Timer t(10.9);
    t.start();
    EXPECT_DOUBLE_EQ(t.nextFireTime(), fake.now() + 10);
}

// Both timers are due at 1010. The count for b stays 0 only if a's handler runs first in the same
// service pass and its stop is honoured before b is reached.
TEST_F(TimerServicing, StoppedTimersDoNotFireAndStopInsideAHandlerHolds) {
    Timer a(10), b(10);
    struct Stopper {
        Timer* other;
        void on(TimerEvent&) { other->stop(); }
    } stopper{&b};
    Ticks bTicks;
    a.addEventListener(TimerEvent::TIMER, Listener::bind(&stopper, &Stopper::on));
    listen(b, bTicks);
    a.start();
    b.start();
    fake.advance(10);
    Timer::serviceTimers();
    EXPECT_EQ(bTicks.n, 0);
    EXPECT_FALSE(b.running());
}

TEST_F(TimerServicing, DelayRunningTimersMovesOnlyRunningOnes) {
    Timer running(10), stopped(10);
    Ticks ticks;
    listen(running, ticks);
    running.start();
    // Only the running timer moves, from 1010 to 1510. The service at 1010 therefore sees nothing,
    // and the one at 1510 sees one tick.
    Timer::delayRunningTimers(500);
    fake.advance(10);
    Timer::serviceTimers();
    EXPECT_EQ(ticks.n, 0);
    fake.advance(500);
    Timer::serviceTimers();
    EXPECT_EQ(ticks.n, 1);
    // A timer started after the delay gets a plain period from the current time: 1510 + 10.
    stopped.start();
    EXPECT_DOUBLE_EQ(stopped.nextFireTime(), fake.now() + 10);
}

TEST_F(TimerServicing, RepeatCountEndsWithTimerComplete) {
    // With a repeat count of 2, four periods pass but the timer fires only twice, sends one
    // completion event and stops.
    Timer t(10, 2);
    Ticks ticks, done;
    listen(t, ticks);
    t.addEventListener(TimerEvent::TIMER_COMPLETE, Listener::bind(&done, &Ticks::on));
    t.start();
    for (int i = 0; i < 4; ++i) {
        fake.advance(10);
        Timer::serviceTimers();
    }
    EXPECT_EQ(ticks.n, 2);
    EXPECT_EQ(done.n, 1);
    EXPECT_FALSE(t.running());
}

} // namespace

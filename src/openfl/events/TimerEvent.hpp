// openfl.events.TimerEvent: "timer" at each firing, "timerComplete" after the last one.
#pragma once

#include "openfl/events/Event.hpp"

namespace openfl::events {

// Adds only two type names to Event. Clone rebuilds the copy as a TimerEvent, so a listener bound
// to TimerEvent still passes its type check on the copy.
class TimerEvent : public Event {
public:
    static constexpr const char* TIMER = "timer";
    static constexpr const char* TIMER_COMPLETE = "timerComplete";
    explicit TimerEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}
    std::string className() const override { return "openfl.events.TimerEvent"; }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<TimerEvent>(type(), bubbles(), cancelable());
    }
};

} // namespace openfl::events

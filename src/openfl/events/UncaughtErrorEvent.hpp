// openfl.events.UncaughtErrorEvent: "uncaughtError", carrying an error that no code caught.
// Preventing its default action tells the stage not to throw the error on.
#pragma once

#include "openfl/events/Event.hpp"
#include "runtime/Dynamic.hpp"

namespace openfl::events {

class UncaughtErrorEvent : public Event {
public:
    static constexpr const char* UNCAUGHT_ERROR = "uncaughtError";

    explicit UncaughtErrorEvent(std::string type, bool bubbles = true, bool cancelable = true,
                                runtime::Dynamic error = {})
        : Event(std::move(type), bubbles, cancelable), error(std::move(error)) {}
    std::string className() const override { return "openfl.events.UncaughtErrorEvent"; }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<UncaughtErrorEvent>(type(), bubbles(), cancelable(), error);
    }

    runtime::Dynamic error;
};

} // namespace openfl::events

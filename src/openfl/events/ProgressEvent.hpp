// openfl.events.ProgressEvent: "progress" while something loads; amounts in bytes (or items).
#pragma once

#include "openfl/events/Event.hpp"

namespace openfl::events {

// Adds a loaded amount and a total amount to Event. Both are plain doubles, and nothing here
// requires bytesLoaded to stay at or below bytesTotal.
class ProgressEvent : public Event {
public:
    static constexpr const char* PROGRESS = "progress";

    explicit ProgressEvent(std::string type, bool bubbles = false, bool cancelable = false,
                           double bytesLoaded = 0, double bytesTotal = 0)
        : Event(std::move(type), bubbles, cancelable), bytesLoaded(bytesLoaded), bytesTotal(bytesTotal) {}
    std::string className() const override { return "openfl.events.ProgressEvent"; }
    std::shared_ptr<Event> clone() const override {
        // Copies both amounts along with the type and flags; the copy starts with fresh dispatch
        // state.
        return std::make_shared<ProgressEvent>(type(), bubbles(), cancelable(), bytesLoaded, bytesTotal);
    }

    double bytesLoaded;
    double bytesTotal;
};

} // namespace openfl::events

/*
 * Builds events from a type and two flags; a clone copies only those, so its phase, targets and
 * stop flags start fresh.
 */
#include "openfl/events/Event.hpp"

namespace openfl::events {

Event::Event(std::string type, bool bubbles, bool cancelable)
    : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}

std::shared_ptr<Event> Event::clone() const { return std::make_shared<Event>(type_, bubbles_, cancelable_); }

} // namespace openfl::events

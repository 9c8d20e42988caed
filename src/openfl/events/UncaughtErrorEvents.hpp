// openfl.events.UncaughtErrorEvents: where "uncaughtError" is dispatched for a loaded content
// (LoaderInfo.uncaughtErrorEvents).
#pragma once

#include "openfl/events/EventDispatcher.hpp"

namespace openfl::events {

class UncaughtErrorEvents : public EventDispatcher {
public:
    std::string className() const override { return "openfl.events.UncaughtErrorEvents"; }
};

} // namespace openfl::events

// openfl.display.LoaderInfo: what is known about loaded content: the amounts loaded so far and
// the dispatcher for its uncaught errors.
#pragma once

#include "openfl/events/EventDispatcher.hpp"
#include "openfl/events/UncaughtErrorEvents.hpp"

#include <memory>

namespace openfl::display {

class LoaderInfo : public events::EventDispatcher {
public:
    std::string className() const override { return "openfl.display.LoaderInfo"; }

    const std::shared_ptr<events::UncaughtErrorEvents>& uncaughtErrorEvents() const {
        return uncaughtErrorEvents_;
    }

    double bytesLoaded = 0;
    double bytesTotal = 0;

private:
    std::shared_ptr<events::UncaughtErrorEvents> uncaughtErrorEvents_ =
        std::make_shared<events::UncaughtErrorEvents>();
};

} // namespace openfl::display

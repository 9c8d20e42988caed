// openfl.events.FullScreenEvent: "fullScreen", sent by the stage when the window enters or
// leaves full screen.
#pragma once

#include "openfl/events/Event.hpp"

namespace openfl::events {

// Adds the full-screen state and an interactive flag to Event. Clone copies both, together with
// the type and flags, but none of the dispatch state.
class FullScreenEvent : public Event {
public:
    static constexpr const char* FULL_SCREEN = "fullScreen";

    explicit FullScreenEvent(std::string type, bool bubbles = false, bool cancelable = false,
                             bool fullScreen = false, bool interactive = false)
        : Event(std::move(type), bubbles, cancelable), fullScreen(fullScreen), interactive(interactive) {}
    std::string className() const override { return "openfl.events.FullScreenEvent"; }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<FullScreenEvent>(type(), bubbles(), cancelable(), fullScreen, interactive);
    }

    // True on entering full screen and false on leaving; Window::onFullscreen passes the window's
    // new state here.
    bool fullScreen;
    bool interactive;
};

} // namespace openfl::events
